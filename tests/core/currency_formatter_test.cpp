/*
 * Checks CurrencyFormatter's Turkish notation (dot for thousands, comma for decimals, symbol after
 * the amount), its fixed-rate conversion to TRY, how CurrencyAmounts sums amounts per code, how
 * several currencies are joined, and rounding to each currency's minor unit. The cases show which
 * codes are recognised regardless of case and what happens to codes that are not.
 */
#include "core/utils/currency_formatter.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CurrencyFormatter, FormatsInTurkishNotationWithTheSymbol) {
    struct Case {
        std::optional<double> amount;
        const char* code;
        const char* expected;
    };
    // Known codes ignore case (usd gives $) and TL shows ₺, while an unknown code such as CHF or
    // chf is printed exactly as written. A missing amount prints as 0,00, and 0.004 rounds down to
    // 0,00.
    const QList<Case> cases{
        {1500.0, "TRY", "1.500,00 ₺"},   {20.5, "USD", "20,50 $"},
        {20.5, "usd", "20,50 $"},        {1234567.891, "EUR", "1.234.567,89 €"},
        {0.004, "GBP", "0,00 £"},        {std::nullopt, "TL", "0,00 ₺"},
        {99.0, "CHF", "99,00 CHF"},      {99.0, "chf", "99,00 chf"},
        {-1500.0, "TRY", "-1.500,00 ₺"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurrencyFormatter::format(c.amount, QString::fromUtf8(c.code)),
                  QString::fromUtf8(c.expected));
    }
}

// The rates these cases imply are 35 per USD, 38 per EUR and 44 per GBP. TL and the unrecognised
// CHF pass through at 1.
TEST(CurrencyFormatter, ConvertsWithFixedRates) {
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("usd"), 2), 70.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("EUR"), 2), 76.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("GBP"), 2), 88.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("TL"), 2), 2.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("CHF"), 2), 2.0);

    // Adding the same code twice merges into one entry: TRY 100 + 50 = 150, next to USD 10.
    CurrencyAmounts amounts;
    amounts.add(QStringLiteral("TRY"), 100);
    amounts.add(QStringLiteral("USD"), 10);
    amounts.add(QStringLiteral("TRY"), 50);
    EXPECT_EQ(amounts.entries().size(), 2);
    EXPECT_EQ(amounts.value(QStringLiteral("TRY")), 150.0);
    // Total: 150 + 10 × 35 = 500.
    EXPECT_EQ(CurrencyFormatter::calculateTotalInTRY(amounts), 500.0);
}

// Only positive amounts are listed, in the map's order (EUR before USD, whatever order they were
// added in). With nothing positive, including an empty set, the result is 0,00 ₺.
TEST(CurrencyFormatter, MultiCurrencyListsPositiveAmountsInMapOrder) {
    const auto make = [](QList<std::pair<const char*, double>> entries) {
        CurrencyAmounts amounts;
        for (const auto& [code, amount] : entries)
            amounts.add(QString::fromLatin1(code), amount);
        return amounts;
    };
    EXPECT_EQ(CurrencyFormatter::formatMultiCurrency({}), QStringLiteral("0,00 ₺"));
    EXPECT_EQ(CurrencyFormatter::formatMultiCurrency(make({{"TRY", 0}, {"USD", 0}})),
              QStringLiteral("0,00 ₺"));
    EXPECT_EQ(CurrencyFormatter::formatMultiCurrency(make({{"TRY", 1500}, {"USD", 20}})),
              QStringLiteral("1.500,00 ₺ + 20,00 $"));
    EXPECT_EQ(CurrencyFormatter::formatMultiCurrency(make({{"EUR", 5}, {"TRY", -3}, {"USD", 1}})),
              QStringLiteral("5,00 € + 1,00 $"));
}

// Minor units: two decimals by default and for unknown codes, none for JPY, three for KWD. Values
// that sit a tiny step above the half, such as 2.675000001, must round up, and binary noise such
// as 0.1 + 0.2 must land on 0.3.
TEST(CurrencyFormatter, RoundsToTheMinorUnitOfTheCurrency) {
    struct Case {
        const char* code;
        double amount;
        double rounded;
    };
    const Case cases[] = {
        {"TRY", 245008.55000000002, 245008.55},
        {"TRY", 0.1 + 0.2, 0.3},
        {"usd", 1000.0 / 3, 333.33},
        {"EUR", 2.675000001, 2.68},
        {"TRY", -0.001, 0.0},
        {"JPY", 1000.0 / 3, 333.0},
        {"KWD", 1000.0 / 3, 333.333},
        {"XYZ", 1.005000001, 1.01},
    };
    for (const Case& c : cases) {
        const double rounded =
            CurrencyFormatter::roundToMinorUnit(c.amount, QString::fromLatin1(c.code));
        EXPECT_EQ(rounded, c.rounded) << c.code << ' ' << c.amount;
        // Checked separately because -0.0 == 0.0 holds, so the equality above cannot tell negative
        // zero from zero; -0.001 must round to a plain zero.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0.0) << "negative zero";
    }
}
