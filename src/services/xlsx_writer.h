#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtPlugin>

// The spreadsheet writer (libxlsxwriter) lives in the plugin module kavrel_xlsx, loaded when
// the first workbook is written. Only this header is shared between the program and the
// module.

struct XlsxSheet {
    QString name;
    // Row by row; a cell holding a double is written as a number, any other as text.
    QList<QVariantList> rows;
};

class XlsxWriter {
public:
    virtual ~XlsxWriter() = default;
    // Writes a workbook of the one sheet to `path`, with its scratch files in `scratchFolder`.
    // Empty on success, else why not (Turkish).
    virtual QString writeWorkbook(const QString& path, const QString& scratchFolder,
                                  const XlsxSheet& sheet) = 0;
};

#define XlsxWriter_iid "org.kavrel.XlsxWriter/1"
Q_DECLARE_INTERFACE(XlsxWriter, XlsxWriter_iid)
