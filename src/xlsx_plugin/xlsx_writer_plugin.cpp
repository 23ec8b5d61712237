/*
 * Writes one sheet of rows into an .xlsx workbook through libxlsxwriter and returns an empty
 * string on success or a readable message on failure. writeWorkbook creates the workbook with a
 * scratch folder, adds one worksheet and passes it to writeRows. writeRows writes each cell
 * through cellText or as a number and stops at the first cell error. Once the workbook exists it
 * is always closed.
 */
#include "xlsx_plugin/xlsx_writer_plugin.h"

#include <QFile>

#include <xlsxwriter.h>

#include <string>

namespace {

// A spreadsheet cell holds at most 32,767 characters; longer texts are cut rather than
// failing the whole workbook.
std::string cellText(const QString& text) {
    constexpr qsizetype kMaxCell = 32'767;
    if (text.size() <= kMaxCell)
        return text.toStdString();
    qsizetype length = kMaxCell;
    // If the cut would split a surrogate pair, the high half is dropped too: a pair at index
    // 32,766 leaves 32,766 characters instead of a broken character.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length).toStdString();
}

QString failure(const char* what, lxw_error error) {
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                        QString::fromUtf8(lxw_strerror(error)));
}

QString writeRows(lxw_worksheet* sheet, const QList<QVariantList>& rows) {
    lxw_row_t rowIndex = 0;
    for (const QVariantList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            const QVariant& cell = row[column];
            // Only cells whose type is exactly Double become numbers; everything else, ints
            // included, is written as its toString text.
            const lxw_error error =
                cell.typeId() == QMetaType::Double
                    ? worksheet_write_number(sheet, rowIndex, lxw_col_t(column), cell.toDouble(),
                                             nullptr)
                    : worksheet_write_string(sheet, rowIndex, lxw_col_t(column),
                                             cellText(cell.toString()).c_str(), nullptr);
            if (error != LXW_NO_ERROR)
                return failure("Excel hücresi yazılamadı", error);
        }
        ++rowIndex;
    }
    return {};
}

} // namespace

QString XlsxWriterPlugin::writeWorkbook(const QString& path, const QString& scratchFolder,
                                        const XlsxSheet& sheet) {
    const QByteArray nativePath = QFile::encodeName(path);
    // Non-const because the options take a char pointer into this buffer, which must stay alive
    // until the workbook is closed.
    QByteArray tmpDir = QFile::encodeName(scratchFolder);
    lxw_workbook_options options{};
    options.tmpdir = tmpDir.data();
    lxw_workbook* workbook = workbook_new_opt(nativePath.constData(), &options);
    if (!workbook)
        return QStringLiteral("Excel çalışma kitabı oluşturulamadı");
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.toStdString().c_str());
    QString error = worksheet ? writeRows(worksheet, sheet.rows)
                              : QStringLiteral("Excel sayfası oluşturulamadı");
    // Closing frees the workbook whatever happened; its own failure counts only when the
    // rows went in.
    const lxw_error closed = workbook_close(workbook);
    if (error.isEmpty() && closed != LXW_NO_ERROR)
        error = failure("Excel dosyası oluşturulamadı", closed);
    return error;
}
