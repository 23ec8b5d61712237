/*
 * Keeps running totals per currency code in the order the codes were first added, and turns them
 * into Turkish money text or lira totals at fixed rates. CurrencyAmounts is a small list searched
 * from the front; add and amountFor create a missing code at zero, while value only reads.
 * formatMultiCurrency and calculateTotalInTRY walk the list in that order. The minor-unit helpers
 * round amounts to the digit counts listed per code.
 */
#include "core/utils/currency_formatter.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

void CurrencyAmounts::add(const QString& code, double amount) {
    amountFor(code) += amount;
}

// Codes match exactly here, so "usd" and "USD" are separate entries even though the formatter
// functions upper-case both. The returned reference points into the list, and appending a later
// code may move the list's storage.
double& CurrencyAmounts::amountFor(const QString& code) {
    for (Entry& entry : m_entries) {
        if (entry.first == code)
            return entry.second;
    }
    m_entries.append({code, 0.0});
    return m_entries.last().second;
}

std::optional<double> CurrencyAmounts::value(const QString& code) const {
    for (const Entry& entry : m_entries) {
        if (entry.first == code)
            return entry.second;
    }
    return std::nullopt;
}

namespace CurrencyFormatter {

double rateToTRY(const QString& code) {
    const QString upper = code.toUpper();
    if (upper == u"USD")
        return 35.0;
    if (upper == u"EUR")
        return 38.0;
    if (upper == u"GBP")
        return 44.0;
    // An unknown code counts one to one, so its amount enters lira totals unconverted.
    return 1.0; // TRY, TL and every code without a rate
}

QString symbol(const QString& code) {
    const QString upper = code.toUpper();
    if (upper == u"TRY" || upper == u"TL")
        return QStringLiteral("₺");
    if (upper == u"USD")
        return QStringLiteral("$");
    if (upper == u"EUR")
        return QStringLiteral("€");
    if (upper == u"GBP")
        return QStringLiteral("£");
    // An unknown code is returned as given, not upper-cased.
    return code;
}

QString format(std::optional<double> amount, const QString& code) {
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // An absent amount prints "0,00" directly; 1500.5 prints "1.500,50", with Turkish grouping
    // dots and a decimal comma.
    const QString number = amount ? turkish.toString(*amount, 'f', 2) : QStringLiteral("0,00");
    return number + QLatin1Char(' ') + symbol(code);
}

double convertToTRY(const QString& code, double amount) {
    return amount * rateToTRY(code);
}

double calculateTotalInTRY(const CurrencyAmounts& amounts) {
    double total = 0;
    for (const auto& [code, amount] : amounts)
        total += convertToTRY(code, amount);
    return total;
}

QString formatMultiCurrency(const CurrencyAmounts& amounts) {
    QStringList parts;
    for (const auto& [code, amount] : amounts) {
        // Zero and negative amounts are left out of the text, though calculateTotalInTRY still
        // counts them.
        if (amount > 0)
            parts.append(format(amount, code));
    }
    return parts.isEmpty() ? QStringLiteral("0,00 ₺") : parts.join(QStringLiteral(" + "));
}

int minorUnitDigits(const QString& code) {
    static const QStringList none{
        QStringLiteral("BIF"), QStringLiteral("CLP"), QStringLiteral("DJF"), QStringLiteral("GNF"),
        QStringLiteral("ISK"), QStringLiteral("JPY"), QStringLiteral("KMF"), QStringLiteral("KRW"),
        QStringLiteral("PYG"), QStringLiteral("RWF"), QStringLiteral("UGX"), QStringLiteral("VND"),
        QStringLiteral("VUV"), QStringLiteral("XAF"), QStringLiteral("XOF"), QStringLiteral("XPF")};
    static const QStringList three{
        QStringLiteral("BHD"), QStringLiteral("IQD"), QStringLiteral("JOD"), QStringLiteral("KWD"),
        QStringLiteral("LYD"), QStringLiteral("OMR"), QStringLiteral("TND")};
    // Unlike rateToTRY and symbol, this also trims blanks, so " jpy " gives 0.
    const QString upper = code.trimmed().toUpper();
    if (none.contains(upper))
        return 0;
    if (three.contains(upper))
        return 3;
    return 2;
}

double roundToMinorUnit(double amount, const QString& code) {
    if (!std::isfinite(amount))
        return amount;
    // Example: 2.5 JPY scales by 1 and rounds to 3; -0.004 TRY scales to -0.4, rounds to -0 and
    // leaves as 0 after the addition below.
    const double scale = std::pow(10.0, minorUnitDigits(code));
    // + 0.0 turns a rounded -0 into 0.
    return std::round(amount * scale) / scale + 0.0;
}

} // namespace CurrencyFormatter
