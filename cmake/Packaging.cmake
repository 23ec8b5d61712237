# `cpack -G DEB` in the build folder: a Debian package installing under /usr.
set(CPACK_PACKAGE_NAME kavrel)
set(CPACK_PACKAGE_VENDOR "Tessar")
set(CPACK_PACKAGE_CONTACT "Kavrel <destek@kavrel.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Payment plans, instalments and subscriptions with reminders")
set(CPACK_PACKAGE_DESCRIPTION
    "Kavrel keeps one person's plan of payments (one-time debts, instalment plans and
subscriptions), generates their dated instalments and reminds before each due date, also
while the window is closed (a systemd user timer). The interface is Turkish.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kavrel.app")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; what is loaded at run time by name is listed by hand: the Qt
# platform plug-ins, Qt's Turkish texts, the icon and emoji fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libqt6svg6, fonts-material-design-icons-iconfont, fonts-noto-core, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session")

include(CPack)
