/*
 * Checks the yearly payment report in both formats: the CSV byte for byte, and the xlsx workbook
 * by unpacking it and searching the XML of its members. The fixture stores an archived item in
 * another currency and a three-instalment item that runs into 2026. It also points the documents
 * folder at a temporary directory. Each test exports through the service and checks the fixture's
 * recorded dialogs, shown files and log. A standalone test covers how toCsv writes cells that a
 * spreadsheet would evaluate.
 */
#include "backup_fixture.h"

#include "core/utils/app_paths.h"
#include "core/utils/errors.h"
#include "services/payment_reports.h"
#include "support/record_builders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

// The members of a zip archive by name (stored or deflated), read through its central
// directory; enough to look inside a workbook.
QMap<QString, QByteArray> unzip(const QByteArray& zip) {
    // Both readers take a little-endian field at a byte offset in the archive; the offsets used
    // below are those of the zip format's end record, central directory entries and local headers.
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    QMap<QString, QByteArray> members;
    // The end-of-central-directory record is searched from the back; without it the map stays
    // empty, so every later member lookup finds nothing.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return members;
    // The end record holds the offset of the first central directory entry at +16 and the entry
    // count at +10.
    qsizetype entry = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const quint16 method = u16(entry + 10);
        const quint32 packed = u32(entry + 20);
        const quint32 size = u32(entry + 24);
        const quint16 nameLength = u16(entry + 28);
        const QString name = QString::fromUtf8(zip.constData() + entry + 46, nameLength);
        const qsizetype local = u32(entry + 42);
        // The data follows the local header's fixed 30 bytes plus its own name and extra field,
        // whose lengths may differ from those in the central entry.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        // Sized to the unpacked length so inflate can write straight into it; a stored member
        // replaces it with the raw bytes instead.
        QByteArray content(qsizetype(size), '\0');
        if (method == 0) {
            content = zip.mid(data, packed);
        } else {
            z_stream stream{};
            // Negative window bits select raw deflate, the form zip uses for a deflated member,
            // with no zlib header.
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(content.data());
            stream.avail_out = size;
            // One Z_FINISH call suffices because the whole input and the full-sized output buffer
            // are given at once.
            inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
        }
        members.insert(name, content);
        // The next entry starts after the fixed 46 bytes, the name, the extra field and the
        // comment; for xl/workbook.xml (15 bytes) with neither of the others, that is 61 bytes on.
        entry += 46 + nameLength + u16(entry + 30) + u16(entry + 32);
    }
    return members;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives empty bytes, so a comparison fails instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Reports : public BackupFixture {
protected:
    void SetUp() override {
        BackupFixture::SetUp();
        // A cancelled save dialog writes into this folder; TearDown clears the override again.
        AppPaths::setDataDirOverride(documents.path());

        // Oldest first in the store, so it is reported last.
        PaymentItem archived = makeItem(QStringLiteral("b"), 1, QDate(2025, 7, 15));
        archived.title = QStringLiteral("Eski plan");
        archived.categoryId = QStringLiteral("cat_silinmis");
        archived.isArchived = true;
        archived.currency = QStringLiteral("USD");
        // This value has no short decimal form, so the CSV must carry all 17 significant digits
        // for it to read back as the same double.
        archived.installments[0].amount = 33.333333333333336;
        store().insertPaymentItem(archived);

        // Moves the clock so that the two items are stored at different moments.
        clock.advanceSecs(60);
        PaymentItem item = makeItem(QStringLiteral("a"), 3, QDate(2025, 11, 30));
        item.title = QStringLiteral("Kasko \"Altın\", yıllık");
        item.subCategory = QStringLiteral("Kasko");
        item.notes = QStringLiteral("kalem notu");
        item.installments[0].amount = 1500;
        item.installments[0].isPaid = true;
        // Paid late in the evening of 1 February in Istanbul, still 31 January in UTC.
        item.installments[0].paidDate = DateTime::parse(u"2025-01-31T22:30:00.000Z");
        item.installments[1].amount = 1500.25;
        item.installments[1].notes = QStringLiteral("taksit notu");
        store().insertPaymentItem(item); // the third instalment falls in 2026
    }
    void TearDown() override {
        AppPaths::setDataDirOverride({});
        BackupFixture::TearDown();
    }

    QTemporaryDir documents;
};

TEST_F(Reports, csvBytes) {
    const QString path = QDir(documents.path()).filePath(QStringLiteral("rapor.csv"));
    dialogs.setNextFileName(path);
    // With a name from the dialog, the export returns that path and shows the file once.
    EXPECT_EQ(service.exportToCsv(2025), path);
    EXPECT_EQ(dialogs.requests().constFirst().title, QStringLiteral("CSV Raporunu Kaydet"));
    EXPECT_EQ(dialogs.requests().constFirst().proposedName,
              QStringLiteral("Odeme_Raporu_2025_20250310.csv"));
    EXPECT_EQ(dialogs.requests().constFirst().extensions, QStringList{"csv"});
    EXPECT_EQ(files.shown, QStringList{path});

    // Every cell is quoted and inner quotes are doubled. Rows are joined by CRLF with none after
    // the last. The unknown category is written as its id, and an empty sub-category as - while
    // empty notes stay empty. An instalment's own notes replace the item's, 1500 gains a .0, and
    // the 2026 instalment is left out.
    const QByteArray expected =
        "\"Kalem Adı\",\"Kategori\",\"Alt Kategori\",\"Taksit No\",\"Tutar\",\"Para Birimi\","
        "\"Son Ödeme Tarihi\",\"Durum\",\"Ödendiği Tarih\",\"Notlar\"\r\n"
        "\"Kasko \"\"Altın\"\", yıllık\",\"Araç\",\"Kasko\",\"1/3\",\"1500.0\",\"TRY\","
        "\"30.11.2025\",\"Ödendi\",\"01.02.2025\",\"kalem notu\"\r\n"
        "\"Kasko \"\"Altın\"\", yıllık\",\"Araç\",\"Kasko\",\"2/3\",\"1500.25\",\"TRY\","
        "\"30.12.2025\",\"Ödenmedi\",\"-\",\"taksit notu\"\r\n"
        "\"Eski plan\",\"cat_silinmis\",\"-\",\"1/1\",\"33.333333333333336\",\"USD\","
        "\"15.07.2025\",\"Ödenmedi\",\"-\",\"\"";
    EXPECT_EQ(readAll(path), expected);
}

// A cell starting with =, +, -, @, a tab or a carriage return gains a leading apostrophe, unless
// it reads as a number or is the lone - marker.
TEST(ReportCsv, CellsThatASpreadsheetWouldRunAreWrittenAsText) {
    struct Case {
        QString cell;
        QString written; // between the enclosing quotation marks
    };
    const std::vector<Case> cases = {
        {QStringLiteral("=HYPERLINK(\"http://x\",\"a\")"),
         QStringLiteral("'=HYPERLINK(\"\"http://x\"\",\"\"a\"\")")},
        {QStringLiteral("+cmd|' /C calc'!A0"), QStringLiteral("'+cmd|' /C calc'!A0")},
        {QStringLiteral("-2+3+cmd|' /C calc'!A0"), QStringLiteral("'-2+3+cmd|' /C calc'!A0")},
        {QStringLiteral("@SUM(A1:A9)"), QStringLiteral("'@SUM(A1:A9)")},
        {QStringLiteral("\t=1+1"), QStringLiteral("'\t=1+1")},
        {QStringLiteral("\r=1+1"), QStringLiteral("'\r=1+1")},
        // Numbers stay numbers, the "none" marker stays, and a formula later in the text is
        // no formula.
        {QStringLiteral("-150.0"), QStringLiteral("-150.0")},
        {QStringLiteral("1500.25"), QStringLiteral("1500.25")},
        {QStringLiteral("-1.5e-7"), QStringLiteral("-1.5e-7")},
        {QStringLiteral("-"), QStringLiteral("-")},
        {QStringLiteral("Kira =A1"), QStringLiteral("Kira =A1")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        payment_reports::Row row;
        row.cells = QStringList{c.cell};
        const QByteArray csv = payment_reports::toCsv({row});
        // toCsv writes a title row first, so the data row is what follows the last CRLF that opens
        // a quoted cell; the +2 skips that CRLF.
        const QByteArray last = csv.mid(csv.lastIndexOf("\r\n\"") + 2);
        EXPECT_EQ(last, (u'"' + c.written + u'"').toUtf8());
    }
}

TEST_F(Reports, yearWithoutInstalmentsHasTitlesOnly) {
    const QString path = QDir(documents.path()).filePath(QStringLiteral("bos.csv"));
    service.writeCsvReport(2030, path);
    const QByteArray text = readAll(path);
    EXPECT_TRUE(text.startsWith("\"Kalem Adı\""));
    // Rows are joined, not ended, by CRLF, so the title row alone has no line break.
    EXPECT_FALSE(text.contains("\r\n"));
}

TEST_F(Reports, cancelledDialogWritesIntoTheDocumentsFolder) {
    // With no name from the dialog, the export falls back to the proposed name inside the
    // documents folder, and both files are still shown.
    const QString csv = service.exportToCsv(2026);
    EXPECT_EQ(csv,
              QDir(documents.path()).filePath(QStringLiteral("Odeme_Raporu_2026_20250310.csv")));
    EXPECT_TRUE(QFile::exists(csv));
    const QString xlsx = service.exportToExcel(2026);
    EXPECT_EQ(xlsx,
              QDir(documents.path()).filePath(QStringLiteral("Odeme_Raporu_2026_20250310.xlsx")));
    EXPECT_EQ(files.shown, (QStringList{csv, xlsx}));
}

TEST_F(Reports, workbookHasOneNamedSheetWithNumericAmounts) {
    const QString path = QDir(documents.path()).filePath(QStringLiteral("rapor.xlsx"));
    dialogs.setNextFileName(path);
    EXPECT_EQ(service.exportToExcel(2025), path);
    EXPECT_EQ(dialogs.requests().constFirst().title, QStringLiteral("Excel Raporunu Kaydet"));
    EXPECT_EQ(dialogs.requests().constFirst().extensions, QStringList{"xlsx"});

    const QMap<QString, QByteArray> members = unzip(readAll(path));
    const QByteArray workbook = members.value(QStringLiteral("xl/workbook.xml"));
    EXPECT_EQ(workbook.count("<sheet "), 1);
    EXPECT_TRUE(workbook.contains("<sheet name=\"Ödeme Raporu 2025\""));
    EXPECT_FALSE(members.contains(QStringLiteral("xl/worksheets/sheet2.xml")));

    const QByteArray sheet = members.value(QStringLiteral("xl/worksheets/sheet1.xml"));
    // Amounts are numeric value cells, written as 1500 without the .0 the CSV adds; text cells are
    // indexes into the shared strings (t="s").
    EXPECT_TRUE(sheet.contains("<c r=\"E2\"><v>1500</v></c>"));
    EXPECT_TRUE(sheet.contains("<c r=\"E3\"><v>1500.25</v></c>"));
    EXPECT_TRUE(sheet.contains("<c r=\"A1\" t=\"s\">"));
    EXPECT_TRUE(sheet.contains("<c r=\"I4\" t=\"s\">"));
    EXPECT_FALSE(sheet.contains("r=\"A5\""));
    const QByteArray strings = members.value(QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains("Son Ödeme Tarihi"));
    // Either form is accepted, since a quotation mark in XML text may be written escaped or as is.
    EXPECT_TRUE(strings.contains("Kasko &quot;Altın&quot;, yıllık") ||
                strings.contains("Kasko \"Altın\", yıllık"));
}

TEST_F(Reports, failedReportIsReportedAndKeepsTheEarlierFile) {
    const QString path = QDir(documents.path()).filePath(QStringLiteral("rapor.csv"));
    service.writeCsvReport(2025, path);
    const QByteArray before = readAll(path);
    // A folder that does not exist makes the write fail after the dialog has answered.
    dialogs.setNextFileName(QDir(documents.path()).filePath(QStringLiteral("yok/rapor.csv")));
    EXPECT_THROW(service.exportToCsv(2025), KavrelError);
    EXPECT_TRUE(logged(QStringLiteral("Export to CSV error: ")));
    // The earlier report is untouched, and no partial or extra file is left in the folder.
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files), QStringList{"rapor.csv"});
}

} // namespace
