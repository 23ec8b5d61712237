// kavrelctl's document commands as a separate process over a temporary data folder.

#include "support/kavrelctl_run.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

class BackupCommands : public ::testing::Test {
protected:
    // Every run uses the test's data folder and a fixed current time through KAVREL_NOW, so the
    // output depends only on the data.
    CliRun run(const QStringList& args) {
        return runKavrelctl(
            args, {{QStringLiteral("KAVREL_DATA_DIR"), m_data.path()},
                   {QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-15T10:00:00")}});
    }

    // Writes an input file for restore into a folder apart from the data and returns its path.
    QString file(const QString& name, const QByteArray& content) {
        const QString path = m_files.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    QTemporaryDir m_data;
    QTemporaryDir m_files;
};

// The list is written plan by plan; it must still be exactly what dumping the whole array
// with two spaces gives.
TEST_F(BackupCommands, ListJsonIsTheIndentedArrayByteForByte) {
    // seed fills the data, which should give the six plans checked below.
    ASSERT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    const CliRun listed = run({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const std::string text = listed.outBytes.toStdString();
    const auto parsed = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(parsed.size(), 6u);
    // ordered_json keeps key order, so dumping with an indent of 2 and adding the final newline
    // must reproduce the output exactly.
    EXPECT_EQ(parsed.dump(2) + "\n", text);
    EXPECT_TRUE(parsed[0].contains("installments") && parsed[0].contains("reminders"));

    const CliRun exported = run({QStringLiteral("export-data")});
    ASSERT_EQ(exported.exitCode, 0);
    const auto document = nlohmann::ordered_json::parse(exported.outBytes.toStdString());
    EXPECT_EQ(document.dump(2) + "\n", exported.outBytes.toStdString());
    // The export document's paymentItems must equal the list output, item for item.
    EXPECT_EQ(document["paymentItems"], parsed);
}

TEST_F(BackupCommands, RestoreRefusesWithAReasonAndEmptiesOnlyWhenAllowed) {
    ASSERT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    const QByteArray before = run({QStringLiteral("list"), QStringLiteral("--json")}).outBytes;
    // A refused restore exits 1, gives the reason on standard error and leaves the list output
    // byte for byte as it was.
    const auto refused = [&](const QString& path, const QString& reason) {
        const CliRun result = run({QStringLiteral("restore"), path});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(reason)) << result.err.toStdString();
        EXPECT_EQ(run({QStringLiteral("list"), QStringLiteral("--json")}).outBytes, before);
    };
    refused(file(QStringLiteral("bos.json"), "{}"), QStringLiteral("ödeme listesi bulunamadı"));
    refused(file(QStringLiteral("tur.json"), R"({"paymentItems": {"a": 1}})"),
            QStringLiteral("bir liste değil"));
    // An installment count of two billion goes over a limit and is refused.
    refused(file(QStringLiteral("sayi.json"),
                 R"({"paymentItems": [{"id": "z", "title": "Z", "installmentCount": 2000000000}]})"),
            QStringLiteral("sınırı aşıldı"));
    const QString empty = file(QStringLiteral("liste.json"), R"({"paymentItems": []})");
    // An empty list is refused unless --allow-empty is given, and with it the data is emptied.
    refused(empty, QStringLiteral("--allow-empty"));

    const CliRun allowed = run({QStringLiteral("restore"), QStringLiteral("--allow-empty"), empty});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
    // The output is the number of plans restored, here 0.
    EXPECT_EQ(allowed.outBytes.trimmed(), QByteArray("0"));
    EXPECT_EQ(run({QStringLiteral("list"), QStringLiteral("--json")}).outBytes, QByteArray("[]\n"));
}

} // namespace
