# Where `cmake --install` puts the programs and the desktop integration (Linux): the menu
# entry, the icon, the AppStream metainfo, the reminder timer's systemd user units, the manual
# pages, the bash completion and the package's copyright and changelog.
include(GNUInstallDirs)

install(TARGETS kavrel kavrelctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The plugin modules (credential store, spreadsheet writer, cryptography, analytics charts),
# loaded on first use from beside the program (Windows) or from
# <prefix>/${KAVREL_PLUGIN_INSTALL_DIR}, the folder the program looks in next to its own.
# A Qt without Charts (the Windows SDK) builds no chart module.
get_property(kavrel_modules GLOBAL PROPERTY KAVREL_MODULES)
if(WIN32)
    install(TARGETS ${kavrel_modules} LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
    install(TARGETS ${kavrel_modules} LIBRARY DESTINATION ${KAVREL_PLUGIN_INSTALL_DIR})
endif()

if(UNIX AND NOT APPLE)
    set(kavrel_packaging ${PROJECT_SOURCE_DIR}/packaging)
    install(FILES ${kavrel_packaging}/linux/com.tessar.kavrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${kavrel_packaging}/linux/com.tessar.kavrel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${kavrel_packaging}/icons/com.tessar.kavrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 24 32 48 64 128 256 512)
        install(FILES ${kavrel_packaging}/icons/hicolor/${size}x${size}/apps/com.tessar.kavrel.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    # The user manager reads <prefix>/lib/systemd/user for /usr and /usr/local alike.
    install(FILES ${kavrel_packaging}/systemd/kavrel-remind.service
                  ${kavrel_packaging}/systemd/kavrel-remind.timer
        DESTINATION lib/systemd/user)
    install(FILES ${kavrel_packaging}/completion/kavrelctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

    # Manual pages and the Debian changelog go in compressed, without a time stamp in the gzip
    # header, so the package is the same for the same sources.
    set(compressed)
    foreach(source man/kavrel.1 man/kavrelctl.1 debian/changelog)
        get_filename_component(name ${source} NAME)
        if(name STREQUAL "changelog")
            set(name changelog.Debian)
        endif()
        set(output ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
            COMMAND gzip -9 -n -c ${kavrel_packaging}/${source} > ${output}
            DEPENDS ${kavrel_packaging}/${source} VERBATIM)
        list(APPEND compressed ${output})
    endforeach()
    add_custom_target(kavrel_packaging_files ALL DEPENDS ${compressed})
    install(FILES ${CMAKE_BINARY_DIR}/packaging/kavrel.1.gz
                  ${CMAKE_BINARY_DIR}/packaging/kavrelctl.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
                  ${kavrel_packaging}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${kavrel_packaging}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kavrel)

    if(KAVREL_BUILD_TESTS)
        # Missing tools fail the test, not the configuration (scripts/install-deps.sh has them).
        find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
        find_program(APPSTREAMCLI appstreamcli)
        add_test(NAME install_tree_is_valid
            COMMAND ${CMAKE_COMMAND}
                -DBUILD_DIR=${CMAKE_BINARY_DIR}
                -DDESTDIR=${CMAKE_BINARY_DIR}/install-check
                -DDESKTOP_FILE_VALIDATE=${DESKTOP_FILE_VALIDATE}
                -DAPPSTREAMCLI=${APPSTREAMCLI}
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstallTree.cmake)

        # The .deb at lintian's default level; skipped where lintian is not installed.
        find_program(LINTIAN lintian)
        add_test(NAME package_is_lintian_clean
            COMMAND ${CMAKE_COMMAND}
                -DBUILD_DIR=${CMAKE_BINARY_DIR}
                -DOUT_DIR=${CMAKE_BINARY_DIR}/package-check
                -DCPACK=${CMAKE_CPACK_COMMAND}
                -DLINTIAN=${LINTIAN}
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckPackage.cmake)
        set_tests_properties(package_is_lintian_clean PROPERTIES TIMEOUT 600
            SKIP_REGULAR_EXPRESSION "lintian is not installed")
    endif()
endif()
