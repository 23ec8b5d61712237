#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"
#include "data/models/payment_period.h"
#include "data/repositories/item_category.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// Texts shared by the payment screens.
namespace PaymentDisplay {

QLocale turkish();
// A date with a Qt pattern in Turkish ("dd MMMM yyyy, dddd" gives "05 Mart 2025, Çarşamba").
QString date(QDate date, const QString& pattern);
// An instant or a chosen date-time in local time, "dd.MM.yyyy HH:mm".
QString localDateTime(const DateTime& value);
// "Tek Seferlik", "Aylık", ...
QString periodName(PaymentPeriod period);
using ::categoryOf;

} // namespace PaymentDisplay
