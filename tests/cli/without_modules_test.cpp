// kavrelctl alone, without the plugin modules beside it, as after a partial copy of the program.

#include "support/kavrelctl_run.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Copies only the kavrelctl binary into an empty folder, so no plugin module lies next to it, and
// sets KAVREL_PLUGIN_DIR to an empty value.
TEST(WithoutModules, WhatNeedsNoModuleWorksAndAWorkbookSaysWhichIsMissing) {
    QTemporaryDir programFolder, data, files;
    const QString program = programFolder.filePath(QFileInfo(kavrelctlPath()).fileName());
    ASSERT_TRUE(QFile::copy(kavrelctlPath(), program));
    const QMap<QString, QString> env{
        {QStringLiteral("KAVREL_DATA_DIR"), data.path()},
        {QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-15T10:00:00")},
        {QStringLiteral("KAVREL_PLUGIN_DIR"), QString()},
    };
    const auto run = [&](const QStringList& args) { return runKavrelctlAt(program, args, env); };

    // seed fills the temporary data directory with records, so the exports below have a year 2025
    // to write.
    ASSERT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    const QString csv = files.filePath(QStringLiteral("rapor.csv"));
    const CliRun csvRun = run({QStringLiteral("export"), QStringLiteral("--year"),
                               QStringLiteral("2025"), QStringLiteral("--csv"), csv});
    // CSV export must still work without any module.
    EXPECT_EQ(csvRun.exitCode, 0) << csvRun.err.toStdString();
    EXPECT_TRUE(QFile::exists(csv));

    const QString xlsx = files.filePath(QStringLiteral("rapor.xlsx"));
    const CliRun xlsxRun = run({QStringLiteral("export"), QStringLiteral("--year"),
                                QStringLiteral("2025"), QStringLiteral("--xlsx"), xlsx});
    // The xlsx export must fail, name the missing kavrel_xlsx module on stderr, and leave no
    // output file behind.
    EXPECT_NE(xlsxRun.exitCode, 0);
    EXPECT_TRUE(xlsxRun.err.contains(QStringLiteral("Excel modülü (kavrel_xlsx) yüklenemedi")))
        << xlsxRun.err.toStdString();
    EXPECT_FALSE(QFile::exists(xlsx));
}

} // namespace
