#pragma once

#include "services/update_info.h"

#include <QByteArray>
#include <QString>

// Reading the maker's update manifest: a JSON array with one object per product.
namespace UpdateManifest {

inline constexpr const char* kProductCode = "orvanta-pro";
inline constexpr const char* kDefaultVersion = "1.3.2";
inline constexpr const char* kDefaultDownloadPath = "/indir/Tessar_Orvanta_Pro_Kurulum.exe";

// Every "v" removed, blanks trimmed.
QString cleanVersion(const QString& version);

// Compares the first three dot-separated parts as whole numbers (a part that is not a plain
// number counts as 0, missing parts as 0); true only when `latest` is strictly larger.
bool isVersionNewer(const QString& latest, const QString& current);

// The answer that means "nothing found": no update, latest = current, no address.
UpdateInfo emptyAnswer(const QString& currentVersion);

// The product's entry of `body` turned into an answer against `currentVersion`; the empty
// answer when the body is not a JSON array or holds no entry of the product. A relative
// download path is completed with `siteUrl`. Throws std::exception on a body that is not JSON.
UpdateInfo parse(const QByteArray& body, const QString& currentVersion, const QString& siteUrl);

// The detached signature's address for a package address: the package address + ".sig".
QString signatureUrlFor(const QString& downloadUrl);

} // namespace UpdateManifest
