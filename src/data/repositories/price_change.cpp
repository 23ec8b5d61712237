/*
 * Moves a plan to a new instalment amount from a chosen date on. repriced picks the unpaid,
 * not-cancelled instalments due on or after that date; affectedCount counts them, and applied
 * checks its inputs and rewrites them.
 */
#include "data/repositories/price_change.h"

#include "core/utils/errors.h"

#include <cmath>

namespace PriceChange {

namespace {

// Compares the local calendar day, so an instalment due on the effective day itself is repriced.
bool repriced(const Installment& installment, QDate effective) {
    return !installment.isPaid && !installment.isCancelled &&
           installment.dueDate.localDate() >= effective;
}

} // namespace

std::optional<QDate> defaultEffectiveDate(const PaymentItem& item) {
    const std::optional<Installment> next = item.nextPendingInstallment();
    if (!next)
        return std::nullopt;
    return next->dueDate.localDate();
}

int affectedCount(const PaymentItem& item, QDate effective) {
    int count = 0;
    for (const Installment& installment : item.installments)
        count += repriced(installment, effective) ? 1 : 0;
    return count;
}

PaymentItem applied(const PaymentItem& item, double newAmount, QDate effective,
                    const DateTime& now) {
    // isfinite also rejects NaN, which would pass the `<= 0` test on its own.
    if (!std::isfinite(newAmount) || newAmount <= 0)
        throw KavrelError(QStringLiteral("Yeni taksit tutarı sıfırdan büyük olmalı."));
    if (!effective.isValid())
        throw KavrelError(QStringLiteral("Geçerlilik tarihi geçersiz."));
    if (affectedCount(item, effective) == 0)
        throw KavrelError(QStringLiteral("Bu tarihten itibaren ödenmemiş taksit yok; "
                                         "değişecek bir taksit bulunamadı."));

    PaymentItem result = item;
    double previousSum = 0;
    double difference = 0;
    for (Installment& installment : result.installments) {
        // Sums every instalment, paid and cancelled included; this sum is used only when the plan
        // has no stored total.
        previousSum += installment.amount;
        if (!repriced(installment, effective))
            continue;
        difference += newAmount - installment.amount;
        installment.amount = newAmount;
        installment.updatedAt = now;
    }
    // Example: total 1200 and three open instalments at 100 moved to 120 give a difference of 60
    // and a new total of 1260.
    result.totalAmount = item.totalAmount.value_or(previousSum) + difference;
    result.updatedAt = now;
    return result;
}

} // namespace PriceChange
