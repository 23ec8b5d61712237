# Installs the build into a scratch folder and checks the tree as a desktop would read it.
# Run by CTest (install_tree_is_valid) after the programs are built.
foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
    if(NOT EXISTS "${${tool}}")
        message(FATAL_ERROR "${tool} not found: run scripts/install-deps.sh "
                            "(desktop-file-utils, appstream)")
    endif()
endforeach()
file(REMOVE_RECURSE ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${DESTDIR}/usr
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(share ${DESTDIR}/usr/share)
foreach(path
        ${DESTDIR}/usr/bin/kavrel
        ${DESTDIR}/usr/bin/kavrelctl
        ${share}/applications/com.tessar.kavrel.desktop
        ${share}/metainfo/com.tessar.kavrel.metainfo.xml
        ${share}/icons/hicolor/scalable/apps/com.tessar.kavrel.svg
        ${share}/icons/hicolor/48x48/apps/com.tessar.kavrel.png
        ${share}/icons/hicolor/256x256/apps/com.tessar.kavrel.png
        ${DESTDIR}/usr/lib/systemd/user/kavrel-remind.service
        ${DESTDIR}/usr/lib/systemd/user/kavrel-remind.timer
        ${share}/man/man1/kavrel.1.gz
        ${share}/man/man1/kavrelctl.1.gz
        ${share}/bash-completion/completions/kavrelctl
        ${share}/doc/kavrel/copyright
        ${share}/doc/kavrel/changelog.Debian.gz)
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "missing from the install tree: ${path}")
    endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${share}/applications/com.tessar.kavrel.desktop
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
        ${share}/metainfo/com.tessar.kavrel.metainfo.xml
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()
message(STATUS "install tree valid: ${DESTDIR}")
