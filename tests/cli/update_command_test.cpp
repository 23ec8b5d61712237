// kavrelctl update --check runs as a separate process against a local update site.

#include "support/kavrelctl_run.h"
#include "support/update_site_test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CliRun runUpdateCheck(const QString& manifestUrl, const QString& siteUrl,
                      const QStringList& extra) {
    QTemporaryDir dataDir;
    return runKavrelctl(QStringList{QStringLiteral("update"), QStringLiteral("--check")} + extra,
                        {{QStringLiteral("KAVREL_DATA_DIR"), dataDir.path()},
                         {QStringLiteral("KAVREL_UPDATE_MANIFEST_URL"), manifestUrl},
                         {QStringLiteral("KAVREL_UPDATE_SITE_URL"), siteUrl}});
}

TEST(UpdateCommandTest, ReportsTheVersionsAndTheDownloadAddress) {
    UpdateSiteTestServer site;
    site.put("/linux.json", QByteArray(R"([{"product_code":"orvanta-pro","version":"v1.4.0",)"
                                       R"("download_url":"/indir/kavrel_1.4.0_amd64.deb"}])"));

    const CliRun newer = runUpdateCheck(site.url("/linux.json"), site.url(), {});
    EXPECT_EQ(newer.exitCode, 0) << newer.err.toStdString();
    EXPECT_EQ(newer.out, QStringLiteral("Mevcut sürüm: 1.3.5\nSon sürüm: 1.4.0\nİndirme adresi: ") +
                             site.url("/indir/kavrel_1.4.0_amd64.deb") +
                             QStringLiteral("\nYeni sürüm var.\n"));

    const CliRun json = runUpdateCheck(site.url("/linux.json"), site.url(), {"--json"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"hasUpdate\": true"))) << json.out.toStdString();

    // A failed check is the empty answer with its reason on stderr, still exit 0.
    const CliRun missing = runUpdateCheck(site.url("/none.json"), site.url(), {});
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_EQ(missing.out, QStringLiteral("Mevcut sürüm: 1.3.5\nSon sürüm: 1.3.5\nİndirme adresi: "
                                          "\nProgram güncel.\n"));
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Güncelleme kontrol hatası: HTTP 404")))
        << missing.err.toStdString();
}

} // namespace
