#pragma once

#include <QString>

enum class PaymentPeriod { oneTime, monthly, yearly, everyTwoYears, customInstallments };

QString paymentPeriodName(PaymentPeriod period);
// "oneTime", "monthly", "yearly", "everyTwoYears" give their value; any other text is
// customInstallments.
PaymentPeriod paymentPeriodFromName(const QString& name);
