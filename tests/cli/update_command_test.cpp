// kavrelctl update --check runs as a separate process against a local update site.

#include "support/kavrelctl_run.h"
#include "support/update_site_test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each run gets a new empty data directory, so stored settings cannot affect the result. The
// directory is removed when this function returns, which is after the process result has been
// collected.
CliRun runUpdateCheck(const QString& manifestUrl, const QString& siteUrl,
                      const QStringList& extra) {
    QTemporaryDir dataDir;
    return runKavrelctl(QStringList{QStringLiteral("update"), QStringLiteral("--check")} + extra,
                        {{QStringLiteral("KAVREL_DATA_DIR"), dataDir.path()},
                         {QStringLiteral("KAVREL_UPDATE_MANIFEST_URL"), manifestUrl},
                         {QStringLiteral("KAVREL_UPDATE_SITE_URL"), siteUrl}});
}

// The manifest lists version "v1.4.0" and a download path relative to the site. The expected
// output shows the leading "v" dropped, the path resolved against the site URL, and 1.3.5 as the
// running version.
TEST(UpdateCommandTest, ReportsTheVersionsAndTheDownloadAddress) {
    UpdateSiteTestServer site;
    site.put("/linux.json", QByteArray(R"([{"product_code":"orvanta-pro","version":"v1.4.0",)"
                                       R"("download_url":"/indir/kavrel_1.4.0_amd64.deb"}])"));

    const CliRun newer = runUpdateCheck(site.url("/linux.json"), site.url(), {});
    EXPECT_EQ(newer.exitCode, 0) << newer.err.toStdString();
    EXPECT_EQ(newer.out, QStringLiteral("Mevcut sürüm: 1.3.5\nSon sürüm: 1.4.0\nİndirme adresi: ") +
                             site.url("/indir/kavrel_1.4.0_amd64.deb") +
                             QStringLiteral("\nYeni sürüm var.\n"));

    // The same check with --json must report hasUpdate true in its JSON output.
    const CliRun json = runUpdateCheck(site.url("/linux.json"), site.url(), {"--json"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"hasUpdate\": true"))) << json.out.toStdString();

    // A manifest that lists the running version 1.3.5 must end with "Program güncel.".
    site.put("/current.json", QByteArray(R"([{"product_code":"orvanta-pro","version":"1.3.5"}])"));
    const CliRun current = runUpdateCheck(site.url("/current.json"), site.url(), {});
    EXPECT_EQ(current.exitCode, 0);
    EXPECT_TRUE(current.out.endsWith(QStringLiteral("Program güncel.\n")));
}

// A check that fails never reads as "up to date": exit 1, the reason on stderr, nothing on
// stdout, with and without --json.
TEST(UpdateCommandTest, AFailedCheckExitsOneWithTheReason) {
    UpdateSiteTestServer site;
    // This is truncated JSON, so fetching it succeeds but parsing it fails.
    site.put("/broken.json", QByteArray("[{\"product_code\": "));
    struct Case {
        QString manifest;
        const char* reason;
    };
    // The failures covered are a path the server never received (404), unparsable content, a
    // connection that is refused, and an empty manifest URL. The last one must name the
    // environment variable to set.
    const Case cases[] = {
        {site.url("/none.json"), "Güncelleme denetlenemedi: HTTP 404"},
        {site.url("/broken.json"), "Güncelleme denetlenemedi: "},
        // Nothing listens on the discard port: what an offline machine gets.
        {QStringLiteral("http://127.0.0.1:9/linux.json"), "Güncelleme denetlenemedi: "},
        {QStringLiteral(""), "Güncelleme denetlenemedi: güncelleme adresi ayarlı değil "
                             "(KAVREL_UPDATE_MANIFEST_URL)"},
    };
    for (const Case& c : cases) {
        // Each failure is checked in both output modes, because the JSON mode must not print
        // anything on stdout either.
        for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
            const CliRun result = runUpdateCheck(c.manifest, site.url(), extra);
            EXPECT_EQ(result.exitCode, 1) << c.manifest.toStdString();
            EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
            EXPECT_TRUE(result.err.startsWith(QString::fromUtf8(c.reason)))
                << c.manifest.toStdString() << ": " << result.err.toStdString();
        }
    }
}

} // namespace
