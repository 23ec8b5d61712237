# Where `cmake --install` puts the programs and the desktop integration (Linux): the menu
# entry, the icon, the AppStream metainfo and the reminder timer's systemd user units.
include(GNUInstallDirs)

install(TARGETS kavrel kavrelctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The analytics chart module, loaded on first use from beside the program (Windows) or from
# <prefix>/lib/kavrel, the folder the program looks in next to its own.
if(WIN32)
    install(TARGETS kavrel_charts LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
    install(TARGETS kavrel_charts LIBRARY DESTINATION lib/kavrel)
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
    endif()
endif()
