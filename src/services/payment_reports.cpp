/*
 * Builds the yearly instalment report as rows of ten text cells plus a numeric amount, then
 * serialises them as CSV or XLSX. buildRows resolves category names, keeps the year's instalments
 * sorted by due date and fills the cells; toCsv and toXlsx each put columnTitles first as the
 * header row. CSV quotes every field after neutralising cells a spreadsheet would run as formulas,
 * while XLSX writes the amount column as a number and leaves encoding to a plugin writer working
 * through a temporary file. Both file names share one pattern and differ only in extension.
 */
#include "services/payment_reports.h"

#include "core/utils/errors.h"
#include "core/utils/number_text.h"
#include "core/utils/plugin_module.h"
#include "services/xlsx_writer.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace payment_reports {

namespace {

// Stands for a missing sub-category or paid date; neutralised leaves it as it is even though it
// begins with '-'.
const QString kNone = QStringLiteral("-");

QString dateText(const DateTime& value) {
    // Formatted from the local calendar date, matching the local-year filter in buildRows.
    return value.localDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// A plain decimal number, as the amount column writes it: a spreadsheet reads it as a number
// whatever its sign.
bool isPlainNumber(const QString& text) {
    // Accepts e.g. "-12.5" or "1e6" but not ".5" or "1,5"; a match skips neutralising, so negative
    // amounts keep their leading minus.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

// Spreadsheets run a cell that begins with one of these as a formula (=HYPERLINK(...),
// +cmd|..., @SUM(...)); a leading apostrophe makes it text. Numbers and the "-" that stands
// for "none" stay as they are.
QString neutralised(const QString& cell) {
    // Empty cells return here, before cell.front() would be called on them.
    if (cell.isEmpty() || cell == kNone || isPlainNumber(cell))
        return cell;
    switch (cell.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        // E.g. "=SUM(A1)" becomes "'=SUM(A1)", while "-5" never gets here because isPlainNumber
        // matched it.
        return u'\'' + cell;
    default:
        return cell;
    }
}

QString quoted(const QString& field) {
    QString text = neutralised(field);
    // Inner quotes are doubled after neutralising, e.g. say "hi" becomes "say ""hi""" once wrapped
    // in the outer quotes.
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// The year is the report's and the stamp is today's date as yyyyMMdd, so the two can differ.
QString reportFileName(int year, QDate today, const char* extension) {
    return QStringLiteral("Odeme_Raporu_%1_%2.%3")
        .arg(year)
        .arg(today.toString(QStringLiteral("yyyyMMdd")), QString::fromLatin1(extension));
}

} // namespace

const QStringList& columnTitles() {
    static const QStringList titles{
        QStringLiteral("Kalem Adı"),
        QStringLiteral("Kategori"),
        QStringLiteral("Alt Kategori"),
        QStringLiteral("Taksit No"),
        QStringLiteral("Tutar"),
        QStringLiteral("Para Birimi"),
        QStringLiteral("Son Ödeme Tarihi"),
        QStringLiteral("Durum"),
        QStringLiteral("Ödendiği Tarih"),
        QStringLiteral("Notlar"),
    };
    return titles;
}

QList<Row> buildRows(const QList<Category>& categories, const QList<PaymentItem>& items, int year) {
    QHash<QString, QString> categoryNames;
    // The first category with a given id wins; later duplicates are ignored.
    for (const Category& category : categories)
        if (!categoryNames.contains(category.id))
            categoryNames.insert(category.id, category.name);

    QList<Row> rows;
    for (const PaymentItem& item : items) {
        // An id with no matching category puts the id itself in the column.
        const QString categoryName = categoryNames.value(item.categoryId, item.categoryId);
        // Pointers into item.installments, which outlives this loop, avoid copying each
        // instalment.
        QList<const Installment*> installments;
        for (const Installment& installment : item.installments)
            if (installment.dueDate.localDate().year() == year)
                installments.append(&installment);
        // Stable, so instalments with equal due dates keep their stored order.
        std::stable_sort(
            installments.begin(), installments.end(),
            [](const Installment* a, const Installment* b) { return a->dueDate < b->dueDate; });
        for (const Installment* installment : installments) {
            QString notes;
            // A non-empty instalment note wins; otherwise the item's note is used, so an empty
            // instalment note does not hide the item's.
            if (installment->notes && !installment->notes->isEmpty())
                notes = *installment->notes;
            else if (item.notes)
                notes = *item.notes;
            Row row;
            // The numeric amount is kept beside its text so the workbook can write a number.
            row.amount = installment->amount;
            // The order must match columnTitles; kAmountColumn (4) points at the amount text here.
            row.cells = {
                item.title,
                categoryName,
                item.subCategory && !item.subCategory->isEmpty() ? *item.subCategory : kNone,
                QStringLiteral("%1/%2")
                    .arg(installment->installmentNumber)
                    .arg(installment->totalInstallments),
                doubleToText(installment->amount),
                item.currency,
                dateText(installment->dueDate),
                installment->isPaid ? QStringLiteral("Ödendi") : QStringLiteral("Ödenmedi"),
                installment->paidDate ? dateText(*installment->paidDate) : kNone,
                notes,
            };
            rows.append(std::move(row));
        }
    }
    return rows;
}

QByteArray toCsv(const QList<Row>& rows) {
    QStringList lines;
    lines.reserve(rows.size() + 1);
    const auto line = [](const QStringList& cells) {
        QStringList fields;
        fields.reserve(cells.size());
        for (const QString& cell : cells)
            fields.append(quoted(cell));
        return fields.join(u',');
    };
    lines.append(line(columnTitles()));
    for (const Row& row : rows)
        lines.append(line(row.cells));
    // Lines are joined rather than terminated, so nothing follows the last row; with no rows the
    // output is just the header line.
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

QByteArray toXlsx(const QList<Row>& rows, int year) {
    // Loaded on the first call and kept for the process; a failed load stays null, so every later
    // call throws too.
    static XlsxWriter* const writer = PluginModule::load<XlsxWriter>(QStringLiteral("kavrel_xlsx"));
    if (!writer)
        throw KavrelError(QStringLiteral("Excel modülü (kavrel_xlsx) yüklenemedi"));

    XlsxSheet sheet;
    sheet.name = QStringLiteral("Ödeme Raporu ") + QString::number(year);
    sheet.rows.reserve(rows.size() + 1);
    QVariantList titles;
    for (const QString& title : columnTitles())
        titles.append(title);
    sheet.rows.append(std::move(titles));
    for (const Row& row : rows) {
        QVariantList cells;
        cells.reserve(row.cells.size());
        // The amount column becomes a double and so a numeric cell; every other column stays text,
        // without the CSV's formula neutralising.
        for (qsizetype column = 0; column < row.cells.size(); ++column)
            cells.append(column == kAmountColumn ? QVariant(row.amount)
                                                 : QVariant(row.cells[column]));
        sheet.rows.append(std::move(cells));
    }

    // The writer needs a file; encode into a private temporary folder and read the bytes.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw KavrelError(QStringLiteral("Geçici klasör oluşturulamadı: ") + dir.errorString());
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    const QString error = writer->writeWorkbook(path, dir.path(), sheet);
    if (!error.isEmpty())
        throw KavrelError(error);

    QFile file(path);
    QByteArray bytes;
    // A file that cannot be opened and one that reads as empty both end in the same error.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty())
        throw KavrelError(QStringLiteral("Excel dosyası baytları oluşturulamadı"));
    return bytes;
}

QString csvFileName(int year, QDate today) {
    return reportFileName(year, today, "csv");
}

QString xlsxFileName(int year, QDate today) {
    return reportFileName(year, today, "xlsx");
}

} // namespace payment_reports
