/*
 * Converts a Reminder to and from a row map. Unlike the other record readers, fromMap is strict
 * about identity and schedule: the three ids and scheduledDate must be present as text and the
 * date must parse, or FormatError is thrown. The flags and updatedAt stay lenient.
 */
#include "data/models/reminder.h"

#include "core/utils/errors.h"

using namespace row;

RowMap Reminder::toMap() const {
    RowMap map = objectWithRoom(8);
    map["id"] = toStd(id);
    map["installmentId"] = toStd(installmentId);
    map["paymentItemId"] = toStd(paymentItemId);
    map["daysBefore"] = daysBefore;
    map["scheduledDate"] = toStd(scheduledDate.toIso());
    map["isTriggered"] = isTriggered ? 1 : 0;
    map["isCancelled"] = isCancelled ? 1 : 0;
    map["updatedAt"] = toStd(updatedAt.toUtc().toIso());
    return map;
}

Reminder Reminder::fromMap(const RowMap& map) {
    Reminder r;
    r.id = requiredText(map, "id");
    r.installmentId = requiredText(map, "installmentId");
    r.paymentItemId = requiredText(map, "paymentItemId");
    r.daysBefore = integer(map, "daysBefore", 0);
    const QString scheduled = requiredText(map, "scheduledDate");
    const auto date = DateTime::parse(scheduled);
    // A text that is present but does not parse is an error here, whereas optionalDate would only
    // give nullopt.
    if (!date)
        throw FormatError(QStringLiteral("'scheduledDate' geçerli bir tarih değil: ") + scheduled);
    r.scheduledDate = *date;
    r.isTriggered = flagOneOrTrue(map, "isTriggered");
    r.isCancelled = flagOneOrTrue(map, "isCancelled");
    // Like the other records, a missing stamp becomes the current UTC time.
    r.updatedAt = dateOrNowUtc(map, "updatedAt");
    return r;
}

Reminder Reminder::copyWith(DateTime newUpdatedAt) const {
    Reminder copy = *this;
    copy.updatedAt = newUpdatedAt;
    return copy;
}
