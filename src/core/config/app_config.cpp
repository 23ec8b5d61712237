/*
 * Resolves each configuration value by preferring an environment variable over the build-time
 * default from app_config_defaults.h. Every getter reads the environment again on each call, so
 * there is no caching and no shared state. appVersion is the only value with no run-time override.
 */
#include "core/config/app_config.h"

#include "app_config_defaults.h"

#include <QtGlobal>

namespace {

// A variable that is set wins even when its text is empty, because the test is whether it is set,
// not whether it has content; only an unset variable falls back to the build default.
QString fromEnvironment(const char* name, const char* fallback) {
    if (qEnvironmentVariableIsSet(name))
        return qEnvironmentVariable(name);
    // The build defaults are narrow string literals, decoded here as UTF-8.
    return QString::fromUtf8(fallback);
}

} // namespace

namespace AppConfig {

QString cloudServerUrl() {
    return fromEnvironment("KAVREL_CLOUD_URL", KAVREL_DEFAULT_CLOUD_URL);
}
QString updateManifestUrl() {
    return fromEnvironment("KAVREL_UPDATE_MANIFEST_URL", KAVREL_DEFAULT_UPDATE_MANIFEST_URL);
}
QString updateSiteUrl() {
    return fromEnvironment("KAVREL_UPDATE_SITE_URL", KAVREL_DEFAULT_UPDATE_SITE_URL);
}
QString updatePublicKey() {
    return fromEnvironment("KAVREL_UPDATE_PUBLIC_KEY", KAVREL_DEFAULT_UPDATE_PUBLIC_KEY);
}
QString updatePublisherName() {
    return fromEnvironment("KAVREL_UPDATE_PUBLISHER_NAME", KAVREL_DEFAULT_UPDATE_PUBLISHER_NAME);
}
QString defaultAdminEmail() {
    return fromEnvironment("KAVREL_ADMIN_EMAIL", KAVREL_DEFAULT_ADMIN_EMAIL);
}
QString websiteUrl() {
    return fromEnvironment("KAVREL_WEBSITE_URL", KAVREL_DEFAULT_WEBSITE_URL);
}
QString pinSalt() {
    return fromEnvironment("KAVREL_PIN_SALT", KAVREL_DEFAULT_PIN_SALT);
}
QString notificationAppId() {
    return fromEnvironment("KAVREL_NOTIFICATION_APP_ID", KAVREL_DEFAULT_NOTIFICATION_APP_ID);
}
QString notificationActivatorId() {
    return fromEnvironment("KAVREL_NOTIFICATION_ACTIVATOR_ID",
                           KAVREL_DEFAULT_NOTIFICATION_ACTIVATOR_ID);
}
// Fixed at build time: no environment variable can change the reported version.
QString appVersion() {
    return QStringLiteral(KAVREL_VERSION);
}

} // namespace AppConfig
