# Build-time defaults of AppConfig; each has an environment override read at run time.
set(KAVREL_CLOUD_URL "https://pb.kavrel.app" CACHE STRING "PocketBase server address")
# Each system reads its own manifest: the Linux one's "download_url" names the .deb package,
# the Windows one's the signed installer.
if(WIN32)
    set(kavrel_manifest "https://kavrel.app/guncelleme/windows.json")
else()
    set(kavrel_manifest "https://kavrel.app/guncelleme/linux.json")
endif()
set(KAVREL_UPDATE_MANIFEST_URL "${kavrel_manifest}" CACHE STRING
    "Update manifest address (empty disables the check)")
set(KAVREL_UPDATE_SITE_URL "https://kavrel.app" CACHE STRING "Update site address (scheme and host)")
set(kavrel_publisher_key "8d2386f108ce5354bcfa9a3e00b2a69073b5e88d553ad55497f342827ac44022")
set(KAVREL_UPDATE_PUBLIC_KEY "${kavrel_publisher_key}"
    CACHE STRING "Ed25519 public key of the update publisher (hex), checked on Linux")
# Windows checks the installer's Authenticode signature: its signer must bear this name (the
# company of the version resource, packaging/windows/kavrel.rc.in).
set(KAVREL_UPDATE_PUBLISHER_NAME "Tessar" CACHE STRING
    "Authenticode signer name of the update publisher, checked on Windows")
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
