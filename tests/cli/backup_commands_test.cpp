// kavrelctl's document commands as a separate process over a temporary data folder.

#include "support/kavrelctl_run.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

class BackupCommands : public ::testing::Test {
protected:
    CliRun run(const QStringList& args) {
        return runKavrelctl(
            args, {{QStringLiteral("KAVREL_DATA_DIR"), m_data.path()},
                   {QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-15T10:00:00")}});
    }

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

// Both are written plan by plan; each must still be exactly what dumping its whole tree with
// two spaces gives. The list is in the shape for scripts, the document in the stored shape:
// the same plans, the same keys in the same order.
TEST_F(BackupCommands, ListJsonAndTheDocumentAreTheIndentedTreesByteForByte) {
    ASSERT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    const CliRun listed = run({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const std::string text = listed.outBytes.toStdString();
    const auto parsed = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(parsed.size(), 6u);
    EXPECT_EQ(parsed.dump(2) + "\n", text);

    const CliRun exported = run({QStringLiteral("export-data")});
    ASSERT_EQ(exported.exitCode, 0);
    const auto document = nlohmann::ordered_json::parse(exported.outBytes.toStdString());
    EXPECT_EQ(document.dump(2) + "\n", exported.outBytes.toStdString());
    const auto& stored = document["paymentItems"];
    ASSERT_EQ(stored.size(), parsed.size());
    const auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> names;
        for (const auto& [name, value] : object.items())
            names.push_back(name);
        return names;
    };
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i]["id"], stored[i]["id"]);
        EXPECT_EQ(keys(parsed[i]), keys(stored[i]));
        EXPECT_EQ(keys(parsed[i]["installments"][0]), keys(stored[i]["installments"][0]));
        EXPECT_EQ(keys(parsed[i]["reminders"][0]), keys(stored[i]["reminders"][0]));
        EXPECT_EQ(parsed[i]["isArchived"], stored[i]["isArchived"] == 1);
    }
}

TEST_F(BackupCommands, RestoreRefusesWithAReasonAndEmptiesOnlyWhenAllowed) {
    ASSERT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    const QByteArray before = run({QStringLiteral("list"), QStringLiteral("--json")}).outBytes;
    const auto refused = [&](const QString& path, const QString& reason) {
        const CliRun result = run({QStringLiteral("restore"), path});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(reason)) << result.err.toStdString();
        EXPECT_EQ(run({QStringLiteral("list"), QStringLiteral("--json")}).outBytes, before);
    };
    refused(file(QStringLiteral("bos.json"), "{}"), QStringLiteral("ödeme listesi bulunamadı"));
    refused(file(QStringLiteral("tur.json"), R"({"paymentItems": {"a": 1}})"),
            QStringLiteral("bir liste değil"));
    refused(file(QStringLiteral("sayi.json"),
                 R"({"paymentItems": [{"id": "z", "installmentCount": 2000000000}]})"),
            QStringLiteral("sınırı aşıldı"));
    const QString empty = file(QStringLiteral("liste.json"), R"({"paymentItems": []})");
    refused(empty, QStringLiteral("--allow-empty"));

    const CliRun allowed = run({QStringLiteral("restore"), QStringLiteral("--allow-empty"), empty});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
    EXPECT_EQ(allowed.outBytes.trimmed(), QByteArray("0"));
    EXPECT_EQ(run({QStringLiteral("list"), QStringLiteral("--json")}).outBytes, QByteArray("[]\n"));
}

} // namespace
