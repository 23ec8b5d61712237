#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Amounts per currency code, in the order the codes were first added (the multi-currency
// text lists them in that order).
class CurrencyAmounts {
public:
    using Entry = std::pair<QString, double>;

    // Adds to the code's amount; a new code goes to the end.
    void add(const QString& code, double amount);
    // The code's running amount; a new code goes to the end at 0.
    double& amountFor(const QString& code);
    std::optional<double> value(const QString& code) const;
    const QList<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool operator==(const CurrencyAmounts&) const = default;

private:
    QList<Entry> m_entries;
};

// Money as text and in lira. Rates are fixed; codes are upper-cased before lookup.
namespace CurrencyFormatter {

// Lira per unit of the currency; 1.0 for codes without a rate.
double rateToTRY(const QString& code);
// "₺", "$", "€", "£", or the code itself (as given) for other currencies.
QString symbol(const QString& code);

// "1.500,00 ₺": two decimals in Turkish notation, a space, the symbol; "0,00 ₺" when absent.
QString format(std::optional<double> amount, const QString& code);
double convertToTRY(const QString& code, double amount);
double calculateTotalInTRY(const CurrencyAmounts& amounts);
// The positive amounts, each formatted, joined with " + "; "0,00 ₺" when there are none.
QString formatMultiCurrency(const CurrencyAmounts& amounts);

// Digits of the currency's minor unit (ISO 4217): 0 for JPY, KRW and the like, 3 for BHD, KWD
// and the like, 2 for every other code.
int minorUnitDigits(const QString& code);
// The amount rounded to the currency's minor unit (half away from zero), for output that is
// read as numbers; stored amounts stay unrounded.
double roundToMinorUnit(double amount, const QString& code);

} // namespace CurrencyFormatter
