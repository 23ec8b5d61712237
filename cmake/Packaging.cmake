# `cpack -G DEB` in the build folder: a Debian package installing under /usr.
set(CPACK_PACKAGE_NAME kavrel)
set(CPACK_PACKAGE_VENDOR "Tessar")
set(CPACK_PACKAGE_CONTACT "Kavrel <destek@kavrel.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Payment plans, instalments and subscriptions with reminders")
# Lines of the extended description stay within 80 columns (lintian).
set(CPACK_PACKAGE_DESCRIPTION
    "Kavrel keeps one person's plan of payments (one-time debts, instalment plans
and subscriptions), generates their dated instalments and reminds before each
due date, also while the window is closed (a systemd user timer). It shows the
year's totals, a calendar, analytics and the paid history, writes JSON backups
and CSV/XLSX reports, and syncs through a self-hosted PocketBase server.
kavrelctl does the same from the command line. The interface is Turkish.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kavrel.app")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of the upstream version (kavrel_1.3.5-1_amd64.deb); its changelog is
# packaging/debian/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; what is loaded at run time by name is listed by hand: the Qt
# platform plug-ins, Qt's Turkish texts, the emoji font of the program's texts. The icon font
# is built in. Noto Sans is the text font of choice, but DejaVu Sans (or the desktop's
# default) serves as well; xdg-open shows a saved file's folder when no file manager offers
# to select it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libqt6svg6, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, dbus-user-session, xdg-utils")

include(CPack)
