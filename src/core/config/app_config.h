#pragma once

#include <QString>

// Values fixed at build time (CMake cache) that the environment may override at run time.
namespace AppConfig {

QString cloudServerUrl();          // KAVREL_CLOUD_URL
QString updateManifestUrl();       // KAVREL_UPDATE_MANIFEST_URL; empty disables the update check
QString updateSiteUrl();           // KAVREL_UPDATE_SITE_URL
QString updatePublicKey();         // KAVREL_UPDATE_PUBLIC_KEY (Ed25519, hex; Linux)
QString updatePublisherName();     // KAVREL_UPDATE_PUBLISHER_NAME (Authenticode signer; Windows)
QString defaultAdminEmail();       // KAVREL_ADMIN_EMAIL
QString websiteUrl();              // KAVREL_WEBSITE_URL
QString pinSalt();                 // KAVREL_PIN_SALT
QString notificationAppId();       // KAVREL_NOTIFICATION_APP_ID
QString notificationActivatorId(); // KAVREL_NOTIFICATION_ACTIVATOR_ID
QString appVersion();

} // namespace AppConfig
