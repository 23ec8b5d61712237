/*
 * Converts an Installment to and from the flat row map used for storage and exchange, and counts
 * calendar days to its due date. toMap writes booleans as 0 or 1 and absent optionals as JSON
 * null. fromMap reads them back leniently through the row helpers: a missing or null field gets a
 * default, while a present field of the wrong numeric type throws FormatError.
 */
#include "data/models/installment.h"

#include "core/utils/clock.h"

using namespace row;

RowMap Installment::toMap() const {
    // Room for exactly the sixteen keys written below, so the ordered map never regrows and copies
    // its members while filling.
    RowMap map = objectWithRoom(16);
    map["id"] = toStd(id);
    map["paymentItemId"] = toStd(paymentItemId);
    map["installmentNumber"] = installmentNumber;
    map["totalInstallments"] = totalInstallments;
    map["amount"] = amount;
    map["dueDate"] = toStd(dueDate.toIso());
    map["isPaid"] = isPaid ? 1 : 0;
    map["paidDate"] = dateOrNull(paidDate);
    map["isCancelled"] = isCancelled ? 1 : 0;
    map["cancelledDate"] = dateOrNull(cancelledDate);
    map["customAlertDate"] = dateOrNull(customAlertDate);
    map["isVoiceAlertEnabled"] = isVoiceAlertEnabled ? 1 : 0;
    map["alertEmail"] = textOrNull(alertEmail);
    map["isEmailAlertEnabled"] = isEmailAlertEnabled ? 1 : 0;
    map["notes"] = textOrNull(notes);
    // Only updatedAt is converted to UTC; dueDate and the optional dates are written in whatever
    // zone they carry.
    map["updatedAt"] = toStd(updatedAt.toUtc().toIso());
    return map;
}

Installment Installment::fromMap(const RowMap& map) {
    Installment i;
    i.id = anyText(map, "id");
    i.paymentItemId = anyText(map, "paymentItemId");
    i.installmentNumber = integer(map, "installmentNumber", 1);
    i.totalInstallments = integer(map, "totalInstallments", 1);
    i.amount = optionalNumber(map, "amount").value_or(0.0);
    // A missing, non-text or unparsable due date falls back to the current time rather than
    // failing the read.
    if (const auto due = optionalDate(map, "dueDate"))
        i.dueDate = *due;
    else
        i.dueDate = Clock::now();
    i.isPaid = flagOneOrTrue(map, "isPaid");
    i.paidDate = optionalDate(map, "paidDate");
    i.isCancelled = flagOneOrTrue(map, "isCancelled");
    i.cancelledDate = optionalDate(map, "cancelledDate");
    i.customAlertDate = optionalDate(map, "customAlertDate");
    i.isVoiceAlertEnabled = flagOneOrTrue(map, "isVoiceAlertEnabled");
    i.alertEmail = optionalAnyText(map, "alertEmail");
    i.isEmailAlertEnabled = flagOneOrTrue(map, "isEmailAlertEnabled");
    i.notes = optionalAnyText(map, "notes");
    i.updatedAt = dateOrNowUtc(map, "updatedAt");
    return i;
}

Installment Installment::copyWith(DateTime newUpdatedAt) const {
    Installment copy = *this;
    copy.updatedAt = newUpdatedAt;
    return copy;
}

int Installment::daysRemaining() const {
    return daysRemainingFrom(Clock::today());
}

// For example, today 10 March and a due date of 7 March in local time give -3.
int Installment::daysRemainingFrom(QDate today) const {
    // Calendar days, so a daylight-saving change never shifts the count.
    return int(today.daysTo(dueDate.localDate()));
}
