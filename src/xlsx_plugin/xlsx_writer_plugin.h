/*
 * Plugin entry exposing the XlsxWriter interface to Qt's plugin loader, with its one method
 * implemented over libxlsxwriter.
 */
#pragma once

#include "services/xlsx_writer.h"

#include <QObject>

// The module's entry: workbooks through libxlsxwriter.
class XlsxWriterPlugin : public QObject, public XlsxWriter {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID XlsxWriter_iid)
    Q_INTERFACES(XlsxWriter)

public:
    QString writeWorkbook(const QString& path, const QString& scratchFolder,
                          const XlsxSheet& sheet) override;
};
