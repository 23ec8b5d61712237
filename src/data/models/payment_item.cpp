/*
 * Converts a PaymentItem to and from row maps, either as the flat row without its lists or as the
 * document form with installments and reminders nested, and answers questions about the state of
 * its installments. fromMap takes the lists from its arguments when they are given and otherwise
 * parses them from the map, where they may be arrays or JSON text. Each nested element goes
 * through Installment::fromMap or Reminder::fromMap, and any FormatError it throws is rethrown
 * with the list key in front. copyWith replaces updatedAt and only the other fields that are
 * passed.
 */
#include "data/models/payment_item.h"

#include "core/utils/clock.h"
#include "core/utils/errors.h"

#include <algorithm>

using namespace row;

namespace {

// A record list needs only a few levels (array, object, value), so text nested deeper than this is
// refused while it is being parsed.
constexpr int kMaxNestedListDepth = 8;

// A boolean as given, else true exactly for the number 1 (a text "1" is not true).
bool itemFlag(const RowMap& map, const char* key) {
    const RowMap* value = find(map, key);
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    return isNumberOne(*value);
}

// A missing or null key gives an empty list, and so does JSON text that fails to parse. A value
// that is not an array, or an element that is not an object, throws FormatError.
template <typename Record> QList<Record> nestedList(const RowMap& map, const char* key) {
    const RowMap* value = find(map, key);
    if (!value)
        return {};
    // Holds the value parsed from text, so list can point into it for the rest of the function.
    RowMap parsed;
    const RowMap* list = value;
    if (value->is_string()) {
        // A list held as JSON text: as shallow as ours, so no nesting can exhaust the stack of
        // the readers and copies that follow.
        const auto shallow = [](int depth, RowMap::parse_event_t, RowMap&) {
            // The parser calls this with the current depth on each event, so throwing here stops
            // the parse before deeper levels are built.
            if (depth > kMaxNestedListDepth)
                throw FormatError(QStringLiteral("Liste metni %1 düzeyden derin iç içe geçmiş")
                                      .arg(kMaxNestedListDepth));
            return true;
        };
        try {
            parsed = RowMap::parse(value->get_ref<const std::string&>(), shallow);
        } catch (const nlohmann::json::exception&) {
            return {};
        }
        list = &parsed;
    }
    if (!list->is_array())
        throw FormatError(QStringLiteral("'%1' bir liste olmalı").arg(QString::fromLatin1(key)));
    QList<Record> records;
    records.reserve(qsizetype(list->size()));
    for (const RowMap& element : *list) {
        if (!element.is_object())
            throw FormatError(
                QStringLiteral("'%1' öğeleri nesne olmalı").arg(QString::fromLatin1(key)));
        try {
            records.append(Record::fromMap(element));
        } catch (const FormatError& error) {
            // Puts the key in front of the message, so an element error "x" under "installments"
            // becomes "installments: x".
            throw FormatError(QString::fromLatin1(key) + QStringLiteral(": ") + error.message());
        }
    }
    return records;
}

} // namespace

RowMap PaymentItem::toMap() const {
    RowMap map = RowMap::object();
    map["id"] = toStd(id);
    map["title"] = toStd(title);
    map["categoryId"] = toStd(categoryId);
    map["subCategory"] = textOrNull(subCategory);
    // An absent total is written as JSON null, not as 0.
    map["totalAmount"] = totalAmount ? RowMap(*totalAmount) : RowMap(nullptr);
    map["currency"] = toStd(currency);
    map["period"] = toStd(paymentPeriodName(period));
    map["installmentCount"] = installmentCount;
    // Integer lists are stored as comma-joined text: {3, 6, 9} becomes "3,6,9", and fromMap splits
    // it back with intList.
    map["installmentMonths"] = toStd(joinInts(installmentMonths));
    map["dueDayOfMonth"] = dueDayOfMonth;
    map["isAutoRenew"] = isAutoRenew ? 1 : 0;
    map["startDate"] = dateOrNull(startDate);
    map["endDate"] = dateOrNull(endDate);
    map["notes"] = textOrNull(notes);
    map["colorHex"] = textOrNull(colorHex);
    map["iconKey"] = textOrNull(iconKey);
    map["reminderThresholds"] = toStd(joinInts(reminderThresholds));
    map["isArchived"] = isArchived ? 1 : 0;
    map["isStopped"] = isStopped ? 1 : 0;
    map["stoppedDate"] = dateOrNull(stoppedDate);
    map["createdAt"] = toStd(createdAt.toUtc().toIso());
    map["updatedAt"] = toStd(updatedAt.toUtc().toIso());
    return map;
}

RowMap PaymentItem::toDocumentMap() const {
    RowMap map = toMap();
    // Room for the two list keys added below, so appending them does not regrow the ordered map,
    // which would copy every member.
    map.get_ref<RowMap::object_t&>().reserve(map.size() + 2);
    // Binds to the new member, so each installment map is pushed into the document in place.
    RowMap& installmentMaps = map["installments"] = RowMap::array();
    for (const Installment& installment : installments)
        installmentMaps.push_back(installment.toMap());
    RowMap& reminderMaps = map["reminders"] = RowMap::array();
    for (const Reminder& reminder : reminders)
        reminderMaps.push_back(reminder.toMap());
    return map;
}

PaymentItem PaymentItem::fromMap(const RowMap& map, QList<Installment> installments,
                                 QList<Reminder> reminders) {
    PaymentItem item;
    item.id = anyText(map, "id");
    item.title = anyText(map, "title");
    item.categoryId = anyText(map, "categoryId");
    item.subCategory = optionalAnyText(map, "subCategory");
    item.totalAmount = optionalNumber(map, "totalAmount");
    item.currency = anyText(map, "currency", QStringLiteral("TRY"));
    // Any unknown or misspelled period name reads as customInstallments.
    item.period = paymentPeriodFromName(anyText(map, "period", QStringLiteral("oneTime")));
    item.installmentCount = integer(map, "installmentCount", 1);
    const auto months = optionalText(map, "installmentMonths");
    // Missing or empty text gives an empty list; a piece that does not parse reads as 1, so "3,x"
    // gives {3, 1}.
    item.installmentMonths = months && !months->isEmpty() ? intList(*months, 1) : QList<int>{};
    item.dueDayOfMonth = integer(map, "dueDayOfMonth", 1);
    item.isAutoRenew = itemFlag(map, "isAutoRenew");
    item.startDate = optionalDate(map, "startDate");
    item.endDate = optionalDate(map, "endDate");
    item.notes = optionalAnyText(map, "notes");
    item.colorHex = optionalAnyText(map, "colorHex");
    item.iconKey = optionalAnyText(map, "iconKey");
    const auto thresholds = optionalText(map, "reminderThresholds");
    // Missing or empty text gives the defaults {30, 7, 1, 0}; a piece that does not parse reads as
    // 0.
    item.reminderThresholds =
        thresholds && !thresholds->isEmpty() ? intList(*thresholds, 0) : QList<int>{30, 7, 1, 0};
    item.isArchived = itemFlag(map, "isArchived");
    item.isStopped = itemFlag(map, "isStopped");
    item.stoppedDate = optionalDate(map, "stoppedDate");
    // Both stamps are converted to UTC, or set to the current UTC time when missing or unparsable.
    item.createdAt = dateOrNowUtc(map, "createdAt");
    item.updatedAt = dateOrNowUtc(map, "updatedAt");
    // A non-empty argument wins. Passing an empty list cannot mean "no installments": the map's
    // own "installments" value is read instead.
    item.installments = !installments.isEmpty() ? std::move(installments)
                                                : nestedList<Installment>(map, "installments");
    item.reminders =
        !reminders.isEmpty() ? std::move(reminders) : nestedList<Reminder>(map, "reminders");
    return item;
}

PaymentItem PaymentItem::copyWith(DateTime newUpdatedAt,
                                  std::optional<QList<Installment>> newInstallments,
                                  std::optional<QList<Reminder>> newReminders,
                                  std::optional<bool> newIsArchived) const {
    // Every other field is copied unchanged, including the lists when no replacements are given.
    PaymentItem copy = *this;
    copy.updatedAt = newUpdatedAt;
    if (newInstallments)
        copy.installments = std::move(*newInstallments);
    if (newReminders)
        copy.reminders = std::move(*newReminders);
    if (newIsArchived)
        copy.isArchived = *newIsArchived;
    return copy;
}

// Picks the earliest due date among installments that are neither paid nor cancelled. Because the
// test is a strict <, a tie keeps the one listed first. Returns a copy, or nullopt when nothing is
// pending.
std::optional<Installment> PaymentItem::nextPendingInstallment() const {
    const Installment* next = nullptr;
    for (const Installment& i : installments) {
        if (i.isPaid || i.isCancelled)
            continue;
        if (!next || i.dueDate < next->dueDate)
            next = &i;
    }
    return next ? std::optional<Installment>(*next) : std::nullopt;
}

int PaymentItem::paidInstallmentCount() const {
    return int(std::count_if(installments.begin(), installments.end(),
                             [](const Installment& i) { return i.isPaid; }));
}

int PaymentItem::cancelledInstallmentCount() const {
    return int(std::count_if(installments.begin(), installments.end(),
                             [](const Installment& i) { return i.isCancelled; }));
}

// A plan with no installments is never fully paid, but a plan whose installments are all cancelled
// is: two cancelled installments give true.
bool PaymentItem::isFullyPaid() const {
    if (installments.isEmpty())
        return false;
    return std::all_of(installments.begin(), installments.end(),
                       [](const Installment& i) { return i.isCancelled || i.isPaid; });
}
