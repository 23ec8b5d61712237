/*
 * Maps each PaymentPeriod to the text name stored in rows and back; any text it does not know
 * reads back as customInstallments.
 */
#include "data/models/payment_period.h"

QString paymentPeriodName(PaymentPeriod period) {
    switch (period) {
    case PaymentPeriod::oneTime:
        return QStringLiteral("oneTime");
    case PaymentPeriod::monthly:
        return QStringLiteral("monthly");
    case PaymentPeriod::yearly:
        return QStringLiteral("yearly");
    case PaymentPeriod::everyTwoYears:
        return QStringLiteral("everyTwoYears");
    case PaymentPeriod::customInstallments:
        // Falls out of the switch so that the final return covers this value and also any value
        // outside the enumerators, while the switch still lists them all.
        break;
    }
    return QStringLiteral("customInstallments");
}

PaymentPeriod paymentPeriodFromName(const QString& name) {
    if (name == u"oneTime")
        return PaymentPeriod::oneTime;
    if (name == u"monthly")
        return PaymentPeriod::monthly;
    if (name == u"yearly")
        return PaymentPeriod::yearly;
    if (name == u"everyTwoYears")
        return PaymentPeriod::everyTwoYears;
    return PaymentPeriod::customInstallments;
}
