# Build-time defaults of AppConfig; each has an environment override read at run time.
set(KAVREL_CLOUD_URL "https://pb.kavrel.app" CACHE STRING "PocketBase server address")
# The Linux build reads its own manifest, whose "download_url" names the .deb package.
set(KAVREL_UPDATE_MANIFEST_URL "https://kavrel.app/guncelleme/linux.json" CACHE STRING
    "Update manifest address (empty disables the check)")
set(KAVREL_UPDATE_SITE_URL "https://kavrel.app" CACHE STRING "Update site address (scheme and host)")
set(kavrel_publisher_key "8d2386f108ce5354bcfa9a3e00b2a69073b5e88d553ad55497f342827ac44022")
set(KAVREL_UPDATE_PUBLIC_KEY "${kavrel_publisher_key}"
    CACHE STRING "Ed25519 public key of the update publisher (hex); Windows: the signer's name")
# Build folders configured before these defaults existed keep their cached values; an empty
# key verifies nothing and the old site address doubled "/indir" in relative download paths.
if(KAVREL_UPDATE_PUBLIC_KEY STREQUAL "")
    set(KAVREL_UPDATE_PUBLIC_KEY "${kavrel_publisher_key}" CACHE STRING "" FORCE)
endif()
if(KAVREL_UPDATE_SITE_URL STREQUAL "https://kavrel.app/indir")
    set(KAVREL_UPDATE_SITE_URL "https://kavrel.app" CACHE STRING "" FORCE)
endif()
set(KAVREL_ADMIN_EMAIL "destek@kavrel.app" CACHE STRING "Default administrator e-mail")
set(KAVREL_WEBSITE_URL "https://kavrel.app" CACHE STRING "Maker web site")
set(KAVREL_PIN_SALT "PlovaKrenduz_Vimbr_Taske_4719" CACHE STRING "Default PIN-hash salt")
set(KAVREL_NOTIFICATION_APP_ID "com.tessar.kavrel" CACHE STRING "Notification application id")
set(KAVREL_NOTIFICATION_ACTIVATOR_ID "kavrel-notification-activator" CACHE STRING "Notification activator id")
# The chart module's folder below the install prefix, where the program looks for it: the
# multiarch library folder on Debian, so that the package needs no ldconfig call for a module
# that nothing links against.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(KAVREL_PLUGIN_INSTALL_DIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/kavrel")
else()
    set(KAVREL_PLUGIN_INSTALL_DIR "lib/kavrel")
endif()
