/*
 * Turns an update manifest body into an UpdateInfo. parse requires a JSON array and picks the
 * first object whose product code matches. It reads that entry's version, or the built-in default,
 * and its download address, then compares the version with the running one. Both versions pass
 * through cleanVersion before the comparison. A download address starting with a slash is
 * completed with the site address, and JSON syntax errors propagate as library exceptions.
 */
#include "services/update_manifest.h"

#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

using Json = nlohmann::json;

// A part that is not a plain run of digits counts as 0, as does one too large to read.
qint64 versionPart(const QString& part) {
    // Only ASCII digits pass, so "+5", "-1" or " 7" give 0. toLongLong's ok flag then catches a
    // digit run too long for qint64.
    if (part.isEmpty() ||
        !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const qint64 value = part.toLongLong(&ok);
    return ok ? value : 0;
}

std::array<qint64, 3> versionParts(const QString& version) {
    const QStringList parts = version.split(u'.');
    std::array<qint64, 3> numbers{0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        numbers[size_t(i)] = versionPart(parts[i]);
    return numbers;
}

bool isAbsentOrNull(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null();
}

// A field read "as text": a string as it is, any other value in its JSON form.
QString textOf(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

const Json* productEntry(const Json& manifest) {
    for (const Json& entry : manifest) {
        if (!entry.is_object())
            continue;
        // An entry names its product under "product_code" or, when that key is absent or null,
        // under "code". A non-string code never matches, and the first matching entry wins.
        const char* codeKey = isAbsentOrNull(entry, "product_code") ? "code" : "product_code";
        const auto code = entry.find(codeKey);
        if (code != entry.end() && code->is_string() &&
            code->get<std::string>() == UpdateManifest::kProductCode)
            return &entry;
    }
    return nullptr;
}

// download_url is preferred over exe_url, and both over the default path. Only an address starting
// with "/" gets the site prefix; trailing slashes of the site are chopped first, so "S//" and "/p"
// join to "S/p".
QString downloadAddress(const Json& entry, const QString& siteUrl) {
    QString address = QString::fromUtf8(UpdateManifest::kDefaultDownloadPath);
    if (!isAbsentOrNull(entry, "download_url"))
        address = textOf(entry["download_url"]);
    else if (!isAbsentOrNull(entry, "exe_url"))
        address = textOf(entry["exe_url"]);
    if (address.startsWith(u'/')) {
        QString site = siteUrl.trimmed();
        while (site.endsWith(u'/'))
            site.chop(1);
        address = site + address;
    }
    return address;
}

} // namespace

namespace UpdateManifest {

QString cleanVersion(const QString& version) {
    QString cleaned = version;
    // Removes every lowercase v anywhere in the text, not only a leading one.
    cleaned.remove(u'v');
    return cleaned.trimmed();
}

// Parts compare as numbers, not text: "1.10.0" beats "1.9.9" because 10 > 9, and equal versions
// give false.
bool isVersionNewer(const QString& latest, const QString& current) {
    const auto a = versionParts(latest);
    const auto b = versionParts(current);
    for (size_t i = 0; i < 3; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i];
    }
    return false;
}

UpdateInfo emptyAnswer(const QString& currentVersion) {
    const QString current = cleanVersion(currentVersion);
    return UpdateInfo{false, current, current, QString(), QString()};
}

UpdateInfo parse(const QByteArray& body, const QString& currentVersion, const QString& siteUrl) {
    const Json manifest = Json::parse(body.begin(), body.end());
    if (!manifest.is_array())
        return emptyAnswer(currentVersion);
    const Json* entry = productEntry(manifest);
    if (!entry)
        return emptyAnswer(currentVersion);

    UpdateInfo info;
    info.currentVersion = cleanVersion(currentVersion);
    // A numeric version such as 2 is read through textOf as "2", which compares as {2,0,0}.
    info.latestVersion =
        cleanVersion(isAbsentOrNull(*entry, "version") ? QString::fromUtf8(kDefaultVersion)
                                                       : textOf((*entry)["version"]));
    info.hasUpdate = isVersionNewer(info.latestVersion, info.currentVersion);
    info.downloadUrl = downloadAddress(*entry, siteUrl);
    return info;
}

QString signatureUrlFor(const QString& downloadUrl) {
    QUrl url(downloadUrl);
    // Only the path grows, so a query stays after it: "/p.exe?x=1" becomes "/p.exe.sig?x=1".
    url.setPath(url.path() + QStringLiteral(".sig"));
    return url.toString();
}

} // namespace UpdateManifest
