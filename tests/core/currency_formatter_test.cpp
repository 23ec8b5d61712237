#include "core/utils/currency_formatter.h"
#include "core/utils/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CurrencyFormatter, FormatsInTurkishNotationWithTheSymbol) {
    struct Case {
        std::optional<double> amount;
        const char* code;
        const char* expected;
    };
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

TEST(CurrencyFormatter, ConvertsWithFixedRates) {
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("usd"), 2), 70.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("EUR"), 2), 76.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("GBP"), 2), 88.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("TL"), 2), 2.0);
    EXPECT_EQ(CurrencyFormatter::convertToTRY(QStringLiteral("CHF"), 2), 2.0);

    CurrencyAmounts amounts;
    amounts.add(QStringLiteral("TRY"), 100);
    amounts.add(QStringLiteral("USD"), 10);
    amounts.add(QStringLiteral("TRY"), 50);
    EXPECT_EQ(amounts.entries().size(), 2);
    EXPECT_EQ(amounts.value(QStringLiteral("TRY")), 150.0);
    EXPECT_EQ(CurrencyFormatter::calculateTotalInTRY(amounts), 500.0);
}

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
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0.0) << "negative zero";
    }
}

// Every kind of figure the screens show, through the one formatter: money in full (totals
// strip, cards, detail, form preview, history, dialogs, analytics rows), money in short (chart
// axes and labels), percentages (analytics, ring labels, download progress).
TEST(CurrencyFormatter, EveryScreensFiguresInOneTurkishForm) {
    const auto lira = [](double v) { return CurrencyFormatter::format(v, QStringLiteral("TRY")); };
    const auto money = [](double v, const char* code) {
        return CurrencyFormatter::format(v, QString::fromLatin1(code));
    };
    const auto axis = [](double v) {
        return CurrencyFormatter::formatCompact(v, QStringLiteral("TRY"));
    };
    struct Case {
        const char* where;
        QString shown;
        const char* expected;
    };
    const Case cases[] = {
        {"totals strip, converted sum", u'~' + lira(55318915.125), "~55.318.915,13 ₺"},
        {"dashboard card", lira(2250), "2.250,00 ₺"},
        {"detail total", lira(7503), "7.503,00 ₺"},
        {"form preview row", lira(1250.5), "1.250,50 ₺"},
        {"history row in dollars", money(1250.5, "USD"), "1.250,50 $"},
        {"stop dialog in euros", money(1e6, "EUR"), "1.000.000,00 €"},
        {"analytics top five, converted", "(~" + lira(3500) + u')', "(~3.500,00 ₺)"},
        {"unknown currency keeps its code", money(12, "CHF"), "12,00 CHF"},
        {"chart axis, zero", axis(0), "0 ₺"},
        {"chart axis, below a thousand", axis(999.9), "999 ₺"},
        {"chart axis, whole thousands", axis(2000), "2 B ₺"},
        {"chart axis, thousands", axis(1500), "1,5 B ₺"},
        {"chart axis, millions", axis(28364012.5), "28,4 Mn ₺"},
        {"chart axis, billions", axis(1.25e9), "1,3 Mr ₺"},
        {"chart axis, rounds up a unit", axis(999950), "1 Mn ₺"},
        {"chart axis, just below", axis(999940), "999,9 B ₺"},
        {"bar label", NumberFormat::compact(3500), "3,5 B"},
        {"bar label, zero shows nothing", NumberFormat::compact(0), ""},
        {"bar label, thousands grouped", NumberFormat::compact(12340), "12,3 B"},
        {"paid ratio", NumberFormat::percent(7.94, 1), "%7,9"},
        {"paid ratio, none", NumberFormat::percent(0, 1), "%0,0"},
        {"ring label", NumberFormat::percent(42.6, 0), "%43"},
        {"download progress", NumberFormat::percent(100, 0), "%100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.expected)) << c.where;
}
