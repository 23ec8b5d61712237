#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The yearly instalment report: one row per instalment due in the year, as CSV text or as
// an XLSX workbook.
namespace payment_reports {

struct Row {
    QStringList cells; // the ten columns as texts ("Tutar" in its shortest round-trip form)
    double amount = 0; // "Tutar" as a number, for the workbook
};

constexpr int kAmountColumn = 4;

const QStringList& columnTitles();

// Items in the order given (the store's), their instalments by due date; only instalments
// whose local due date falls in `year`.
QList<Row> buildRows(const QList<Category>& categories, const QList<PaymentItem>& items, int year);

// Title row and rows, every field quoted, "\r\n" between rows and none after the last.
QByteArray toCsv(const QList<Row>& rows);

// A workbook with the single sheet "Ödeme Raporu <year>". Throws KavrelError on failure.
QByteArray toXlsx(const QList<Row>& rows, int year);

QString csvFileName(int year, QDate today);  // "Odeme_Raporu_<year>_<yyyyMMdd>.csv"
QString xlsxFileName(int year, QDate today); // the same with ".xlsx"

} // namespace payment_reports
