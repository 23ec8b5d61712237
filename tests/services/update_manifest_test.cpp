/*
 * Checks the update rules that need no network: version comparison, turning a manifest body into
 * UpdateInfo, the signature address beside a package, and which addresses and redirects
 * DownloadPolicy refuses. Each test walks a table of rows and tags every failed expectation with
 * its row, so one run reports every mismatch. parse always gets a current version with a leading v
 * and a site address ending in a slash. Every row expects the v stripped, and rows with a relative
 * path expect one slash at the join.
 */
#include "services/download_guard.h"
#include "services/update_manifest.h"
#include "services/update_service.h"

#include <gtest/gtest.h>

namespace {

const QString kSite = QStringLiteral("https://site.example");

struct VersionCase {
    const char* latest;
    const char* current;
    bool newer;
};

TEST(UpdateVersions, ComparesTheFirstThreeNumericParts) {
    const VersionCase cases[] = {
        {"1.4", "1.3.5", true},      {"1.4.0", "1.3.5", true},
        {"1.3.5", "1.3.5", false},   {"1.3.10", "1.3.5", true},
        {"1.3.5.1", "1.3.5", false}, {"2.0-beta", "1.3.5", true},
        {"1.3.4", "1.3.5", false},   {"1.2.99", "1.3.0", false},
        {"", "1.3.5", false},        {"abc", "0.0.0", false},
        {"1", "0.9.9", true},        {"1.3.5", "1.4", false},
        {"1.3.x", "1.3.0", false},   {"10.0.0", "9.9.9", true},
        {"1.-1.0", "1.0.0", false},  {"99999999999999999999.0", "1.0.0", false},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(UpdateService::isVersionNewer(QString::fromUtf8(c.latest),
                                                QString::fromUtf8(c.current)),
                  c.newer)
            << c.latest << " vs " << c.current;
    }
}

struct ManifestCase {
    const char* name;
    const char* manifest;
    bool hasUpdate;
    const char* latest;
    const char* download;
};

TEST(UpdateManifestParse, FindsTheProductAndBuildsTheAnswer) {
    // product_code is matched first, and code is used only when product_code is null or absent. A
    // non-matching product_code skips the entry even if code matches. The first matching object
    // wins, non-objects are passed over, and a top-level object is not searched. Without a match,
    // latest stays the current version and no URL is set. With a match but neither download_url
    // nor exe_url, a fixed default path under the site is used.
    const ManifestCase cases[] = {
        {"leading v, newer",
         R"([{"product_code":"orvanta-pro","version":"v1.4","download_url":"/files/setup.exe"}])",
         true, "1.4", "https://site.example/files/setup.exe"},
        {"same version with v and blanks",
         R"([{"product_code":"orvanta-pro","version":" v1.3.5 "}])", false, "1.3.5",
         "https://site.example/indir/Tessar_Orvanta_Pro_Kurulum.exe"},
        {"code instead of product_code",
         R"([{"code":"orvanta-pro","version":"1.3.10","download_url":"https://cdn.example/k.deb"}])",
         true, "1.3.10", "https://cdn.example/k.deb"},
        {"null product_code falls back to code",
         R"([{"product_code":null,"code":"orvanta-pro","version":"2.0-beta"}])", true, "2.0-beta",
         "https://site.example/indir/Tessar_Orvanta_Pro_Kurulum.exe"},
        {"other product_code skipped despite code",
         R"([{"product_code":"other","code":"orvanta-pro","version":"9.0"}])", false, "1.3.5", ""},
        {"first matching entry wins, non-objects skipped",
         R"([1,"x",null,{"product_code":"a","version":"9"},{"product_code":"orvanta-pro","version":"1.4.1"},{"product_code":"orvanta-pro","version":"5.0"}])",
         true, "1.4.1", "https://site.example/indir/Tessar_Orvanta_Pro_Kurulum.exe"},
        {"object instead of array", R"({"product_code":"orvanta-pro","version":"9.0"})", false,
         "1.3.5", ""},
        {"no matching entry", R"([{"product_code":"orvanta","version":"9.0"}])", false, "1.3.5",
         ""},
        {"empty array", "[]", false, "1.3.5", ""},
        {"version absent", R"([{"product_code":"orvanta-pro"}])", false, "1.3.2",
         "https://site.example/indir/Tessar_Orvanta_Pro_Kurulum.exe"},
        {"version as a number", R"([{"product_code":"orvanta-pro","version":2}])", true, "2",
         "https://site.example/indir/Tessar_Orvanta_Pro_Kurulum.exe"},
        {"exe_url when download_url is null",
         R"([{"product_code":"orvanta-pro","version":"1.5","download_url":null,"exe_url":"/x/setup.exe"}])",
         true, "1.5", "https://site.example/x/setup.exe"},
        {"1.3.5.1 is not newer",
         R"([{"product_code":"orvanta-pro","version":"1.3.5.1","description":"yeni"}])", false,
         "1.3.5.1", "https://site.example/indir/Tessar_Orvanta_Pro_Kurulum.exe"},
    };
    for (const ManifestCase& c : cases) {
        const UpdateInfo info =
            UpdateManifest::parse(QByteArray(c.manifest), QStringLiteral("v1.3.5"), kSite + u'/');
        EXPECT_EQ(info.hasUpdate, c.hasUpdate) << c.name;
        EXPECT_EQ(info.currentVersion, QStringLiteral("1.3.5")) << c.name;
        EXPECT_EQ(info.latestVersion, QString::fromUtf8(c.latest)) << c.name;
        EXPECT_EQ(info.downloadUrl, QString::fromUtf8(c.download)) << c.name;
    }
}

// A missing product returns an answer without an update, but a body that is not JSON throws. So
// does JSON holding invalid UTF-8 inside a string.
TEST(UpdateManifestParse, ABodyThatIsNotJsonThrows) {
    EXPECT_ANY_THROW(UpdateManifest::parse("<html>", QStringLiteral("1.3.5"), kSite));
    // Not UTF-8 inside a string.
    EXPECT_ANY_THROW(
        UpdateManifest::parse("[{\"code\":\"\xff\"}]", QStringLiteral("1.3.5"), kSite));
}

// The suffix goes on the path before the query, so k.deb?x=1 becomes k.deb.sig?x=1 rather than
// k.deb?x=1.sig.
TEST(UpdateManifestParse, TheSignatureLivesBesideThePackage) {
    EXPECT_EQ(UpdateManifest::signatureUrlFor(QStringLiteral("https://a.example/p/k.deb?x=1")),
              QStringLiteral("https://a.example/p/k.deb.sig?x=1"));
}

struct RedirectCase {
    const char* from;
    const char* to;
    bool allowed;
};

// https is accepted anywhere. Plain http is accepted only on loopback, by address or by the name
// localhost. Other schemes and a relative URL are refused.
TEST(SafeRequestRules, HttpsOffLoopbackAndNoRedirectDowngradeOrToLoopback) {
    EXPECT_FALSE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("https://a.example/m.json"))));
    EXPECT_FALSE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("http://127.0.0.1:8080/m"))));
    EXPECT_FALSE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("http://[::1]/m"))));
    EXPECT_FALSE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("http://localhost/m"))));
    EXPECT_TRUE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("http://a.example/m.json"))));
    EXPECT_TRUE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("ftp://a.example/m.json"))));
    EXPECT_TRUE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_TRUE(DownloadPolicy::refuseAddress(QUrl(QStringLiteral("/relative"))));

    // A redirect from a public https host may not downgrade to http or enter loopback, even over
    // https or at 127.0.0.2. From loopback, it may stay on loopback or go to https, but not to
    // plain http elsewhere.
    const RedirectCase cases[] = {
        {"https://a.example/k", "https://cdn.example/k", true},
        {"https://a.example/k", "http://cdn.example/k", false},
        {"https://a.example/k", "http://127.0.0.1/k", false},
        {"https://a.example/k", "https://localhost/k", false},
        {"https://a.example/k", "https://127.0.0.2/k", false},
        {"http://127.0.0.1:1/k", "http://127.0.0.1:2/k", true},
        {"http://127.0.0.1:1/k", "http://a.example/k", false},
        {"http://127.0.0.1:1/k", "https://a.example/k", true},
    };
    for (const RedirectCase& c : cases) {
        // refuseRedirect answers whether to refuse, so it is negated to compare with allowed.
        EXPECT_EQ(!DownloadPolicy::refuseRedirect(QUrl(QString::fromUtf8(c.from)),
                                                  QUrl(QString::fromUtf8(c.to))),
                  c.allowed)
            << c.from << " -> " << c.to;
    }
}

} // namespace
