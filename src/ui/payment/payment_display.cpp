/*
 * Formats values for the payment screens with a Turkish locale that is built anew on each call:
 * dates by the caller's pattern, date-times after conversion to local time, and payment periods as
 * fixed Turkish labels.
 */
#include "ui/payment/payment_display.h"

namespace PaymentDisplay {

QLocale turkish() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

QString date(QDate value, const QString& pattern) {
    return turkish().toString(value, pattern);
}

QString localDateTime(const DateTime& value) {
    // The value is converted to local time, then rebuilt as a plain QDateTime from its date and
    // time parts, so QLocale prints the local wall-clock reading.
    const DateTime local = value.toLocal();
    return turkish().toString(QDateTime(local.date(), local.time()),
                              QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString periodName(PaymentPeriod period) {
    switch (period) {
    case PaymentPeriod::oneTime:
        return QStringLiteral("Tek Seferlik");
    case PaymentPeriod::monthly:
        return QStringLiteral("Aylık");
    case PaymentPeriod::yearly:
        return QStringLiteral("Yıllık");
    case PaymentPeriod::everyTwoYears:
        return QStringLiteral("İki Yılda Bir (Araç Muayene vb.)");
    case PaymentPeriod::customInstallments:
        // customInstallments breaks out of the switch to the label after it. A value outside the
        // enum also gets that label.
        break;
    }
    return QStringLiteral("Özel Taksitli");
}

} // namespace PaymentDisplay
