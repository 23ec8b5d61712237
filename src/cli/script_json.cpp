/*
 * Turns the program's models into RowMap JSON values for the --json output of the command-line
 * tool. item builds a plan's object and nests an array of instalment objects and an array of
 * reminder objects inside it. Optional texts and missing dates become JSON null. Amounts are
 * rounded to the minor unit of their currency. Every date is written as local wall-clock time
 * followed by a numeric UTC offset.
 */
#include "cli/script_json.h"

#include "core/utils/currency_formatter.h"

#include <cstdio>

namespace script_json {

namespace {

// An empty optional becomes JSON null, so a missing note is written as null rather than as an
// empty string.
RowMap text(const std::optional<QString>& value) {
    return value ? RowMap(row::toStd(*value)) : RowMap(nullptr);
}

RowMap integers(const QList<int>& values) {
    RowMap array = RowMap::array();
    for (int value : values)
        array.push_back(value);
    return array;
}

} // namespace

// Produces text such as 2025-03-01T14:00:00+03:00, or null when there is no value. To find the
// offset, the local wall-clock time is read as if it were UTC, and the real instant is subtracted
// from it. For example, 14:00 local at the instant 11:00 UTC gives 3 hours, which is 180 minutes,
// written as +03:00. An offset of -300 has a magnitude of 300 and is written as -05:00.
RowMap dateTime(const std::optional<DateTime>& value) {
    if (!value)
        return nullptr;
    const DateTime local = value->toLocal();
    // The local wall clock read as if it were UTC, minus the instant: the zone's offset then.
    const qint64 offsetMinutes = (DateTime::utc(local.date(), local.microsOfDay()).toEpochMicros() -
                                  value->toEpochMicros()) /
                                 60'000'000LL;
    // The sign is written separately, so the hours and minutes are formatted from the absolute
    // value.
    const int magnitude = int(offsetMinutes < 0 ? -offsetMinutes : offsetMinutes);
    char text[64];
    const QDate date = local.date();
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year(),
                  date.month(), date.day(), local.hour(), local.minute(), local.second(),
                  offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return std::string(text);
}

// Amounts go out as numbers rounded for the currency, not as formatted text.
RowMap amount(double value, const QString& currency) {
    return CurrencyFormatter::roundToMinorUnit(value, currency);
}

RowMap installment(const Installment& i, const QString& currency) {
    // Room is reserved for exactly the sixteen keys set below. Each date field goes through
    // dateTime, and each optional text field through text.
    RowMap map = row::objectWithRoom(16);
    map["id"] = row::toStd(i.id);
    map["paymentItemId"] = row::toStd(i.paymentItemId);
    map["installmentNumber"] = i.installmentNumber;
    map["totalInstallments"] = i.totalInstallments;
    map["amount"] = amount(i.amount, currency);
    map["dueDate"] = dateTime(i.dueDate);
    map["isPaid"] = i.isPaid;
    map["paidDate"] = dateTime(i.paidDate);
    map["isCancelled"] = i.isCancelled;
    map["cancelledDate"] = dateTime(i.cancelledDate);
    map["customAlertDate"] = dateTime(i.customAlertDate);
    map["isVoiceAlertEnabled"] = i.isVoiceAlertEnabled;
    map["alertEmail"] = text(i.alertEmail);
    map["isEmailAlertEnabled"] = i.isEmailAlertEnabled;
    map["notes"] = text(i.notes);
    map["updatedAt"] = dateTime(i.updatedAt);
    return map;
}

RowMap reminder(const Reminder& r) {
    // Room is reserved for exactly the eight keys set below.
    RowMap map = row::objectWithRoom(8);
    map["id"] = row::toStd(r.id);
    map["installmentId"] = row::toStd(r.installmentId);
    map["paymentItemId"] = row::toStd(r.paymentItemId);
    map["daysBefore"] = r.daysBefore;
    map["scheduledDate"] = dateTime(r.scheduledDate);
    map["isTriggered"] = r.isTriggered;
    map["isCancelled"] = r.isCancelled;
    map["updatedAt"] = dateTime(r.updatedAt);
    return map;
}

RowMap item(const PaymentItem& item) {
    RowMap map = row::objectWithRoom(25);
    map["id"] = row::toStd(item.id);
    map["title"] = row::toStd(item.title);
    map["categoryId"] = row::toStd(item.categoryId);
    map["subCategory"] = text(item.subCategory);
    // A plan without a total amount gets null here instead of a number.
    map["totalAmount"] = item.totalAmount ? amount(*item.totalAmount, item.currency) : nullptr;
    map["currency"] = row::toStd(item.currency);
    map["period"] = row::toStd(paymentPeriodName(item.period));
    map["installmentCount"] = item.installmentCount;
    map["installmentMonths"] = integers(item.installmentMonths);
    map["dueDayOfMonth"] = item.dueDayOfMonth;
    map["isAutoRenew"] = item.isAutoRenew;
    map["startDate"] = dateTime(item.startDate);
    map["endDate"] = dateTime(item.endDate);
    map["notes"] = text(item.notes);
    map["colorHex"] = text(item.colorHex);
    map["iconKey"] = text(item.iconKey);
    map["reminderThresholds"] = integers(item.reminderThresholds);
    map["isArchived"] = item.isArchived;
    map["isStopped"] = item.isStopped;
    map["stoppedDate"] = dateTime(item.stoppedDate);
    map["createdAt"] = dateTime(item.createdAt);
    map["updatedAt"] = dateTime(item.updatedAt);
    // The reference is bound to the array just stored in the map, so each push_back fills the
    // map's own array. Every instalment is rounded with the plan's currency.
    RowMap& installments = map["installments"] = RowMap::array();
    for (const Installment& i : item.installments)
        installments.push_back(installment(i, item.currency));
    RowMap& reminders = map["reminders"] = RowMap::array();
    for (const Reminder& r : item.reminders)
        reminders.push_back(reminder(r));
    return map;
}

RowMap category(const Category& category) {
    // Room is reserved for the eight keys set below. The subcategory names are written as a plain
    // array of strings.
    RowMap map = row::objectWithRoom(8);
    map["id"] = row::toStd(category.id);
    map["name"] = row::toStd(category.name);
    map["iconKey"] = row::toStd(category.iconKey);
    map["colorHex"] = row::toStd(category.colorHex);
    map["isDefault"] = category.isDefault;
    RowMap& subcategories = map["subcategories"] = RowMap::array();
    for (const QString& name : category.subcategories)
        subcategories.push_back(row::toStd(name));
    map["isArchived"] = category.isArchived;
    map["updatedAt"] = dateTime(category.updatedAt);
    return map;
}

} // namespace script_json
