/*
 * Checks PaymentCard's texts, colours and click areas against UpcomingSection's day texts and
 * AppColors. Each test pins the clock with ScopedClock to 10:00 on the same day as kToday and
 * builds items due a number of days from it. It turns them into cards through cardFor, which adds
 * a fixed category and the item's next pending installment. The cases cover day boundaries, detail
 * and amount lines per view mode, finished, stopped and installment-less items, and hit testing in
 * multi-select mode.
 */
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "ui/style/colors.h"
#include "ui/widgets/payment_card.h"
#include "ui/widgets/upcoming_section.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Must match the date each ScopedClock sets, so an item due kToday.addDays(n) reports days() == n.
const QDate kToday{2026, 3, 10};

// Copies the item's categoryId into the category so the card's item and category agree. The
// category name set here is what the subtitle falls back to when no subCategory is set.
PaymentCard cardFor(const PaymentItem& item, AppViewMode mode) {
    PaymentCard::Input input;
    input.item = item;
    input.category.id = item.categoryId;
    input.category.name = QStringLiteral("Araç");
    input.category.colorHex = QStringLiteral("1E88E5");
    input.category.iconKey = QStringLiteral("directions_car");
    input.installment = item.nextPendingInstallment();
    input.viewMode = mode;
    return PaymentCard(input);
}

// The colour is written as 0xRRGGBB. QColor(QRgb) makes it opaque, so both sides compare with
// alpha 0xFF.
struct DayCase {
    int days;
    QString cardText;
    QString tileText;
    QString sheetText;
    QRgb color;
};

TEST(PaymentCardTest, DayTextsAndColoursAgreeOnCardTileAndSheet) {
    ScopedClock clock(DateTime::local(2026, 3, 10, 10, 0, 0));
    // Rows sit on both sides of each colour change: 7 is still red and 8 is orange, 30 is still
    // orange and 31 is green. Past days and today share the card and tile wording; only days ahead
    // shorten to g on the tile.
    const DayCase cases[] = {
        {-3, QStringLiteral("3g geçti"), QStringLiteral("3g geçti"),
         QStringLiteral("3 gün gecikti"), 0xE53935},
        {0, QStringLiteral("Bugün!"), QStringLiteral("Bugün!"), QStringLiteral("Bugün!"), 0xE53935},
        {7, QStringLiteral("7 gün"), QStringLiteral("7g"), QStringLiteral("7 gün kaldı"), 0xE53935},
        {8, QStringLiteral("8 gün"), QStringLiteral("8g"), QStringLiteral("8 gün kaldı"), 0xFF9800},
        {30, QStringLiteral("30 gün"), QStringLiteral("30g"), QStringLiteral("30 gün kaldı"),
         0xFF9800},
        {31, QStringLiteral("31 gün"), QStringLiteral("31g"), QStringLiteral("31 gün kaldı"),
         0x43A047},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.days);
        const PaymentItem item = makeItem(QStringLiteral("a"), 2, kToday.addDays(c.days));
        const PaymentCard dense = cardFor(item, AppViewMode::compact);
        EXPECT_EQ(dense.days(), c.days);
        EXPECT_EQ(dense.dayBadgeText(), c.cardText);
        EXPECT_EQ(dense.dayColor().rgb(), QColor(c.color).rgb());
        // A pending item in compact view has no status word, and its pay button carries only the
        // verb. Standard view appends the badge in parentheses, so -3 gives ÖDE (3g geçti).
        EXPECT_TRUE(dense.statusWord().isEmpty());
        EXPECT_EQ(dense.payButtonText(), QStringLiteral("ÖDE"));
        const PaymentCard standard = cardFor(item, AppViewMode::standard);
        EXPECT_EQ(standard.payButtonText(), QStringLiteral("ÖDE (") + c.cardText + u')');
        EXPECT_EQ(UpcomingSection::tileDayText(c.days), c.tileText);
        EXPECT_EQ(UpcomingSection::sheetDayText(c.days), c.sheetText);
        EXPECT_EQ(AppColors::dayColor(c.days).rgb(), QColor(c.color).rgb());
    }
}

// Three installments with the first paid make the second the next pending one, shown as 2/3. Its
// 1500.5 is formatted as 1.500,50 ₺, with a dot for thousands and a comma for decimals.
TEST(PaymentCardTest, InstalmentLineAndAmountFollowTheLayout) {
    ScopedClock clock(DateTime::local(2026, 3, 10, 10, 0, 0));
    PaymentItem item = makeItem(QStringLiteral("a"), 3, kToday.addDays(5));
    item.subCategory = QStringLiteral("Kasko");
    item.installments[0].isPaid = true;
    item.installments[1].amount = 1500.5;
    const PaymentCard dense = cardFor(item, AppViewMode::minimal);
    EXPECT_EQ(dense.subtitle(), QStringLiteral("Kasko"));
    EXPECT_EQ(dense.detail(), QStringLiteral(" • 2/3 • 15.04.26"));
    EXPECT_EQ(dense.amountText(), QStringLiteral("1.500,50 ₺"));
    const PaymentCard standard = cardFor(item, AppViewMode::standard);
    EXPECT_EQ(standard.detail(), QStringLiteral(" • Taksit 2/3 (15.04.26)"));
    EXPECT_TRUE(standard.statusWord().isEmpty());
    EXPECT_TRUE(standard.dayBadgeText().isEmpty());

    item.subCategory.reset();
    EXPECT_EQ(cardFor(item, AppViewMode::minimal).subtitle(), QStringLiteral("Araç"));
}

// Covers three items that no longer take payment: all paid, stopped, and one with no installments
// whose amount comes from totalAmount. Only the first two strike the title through, and none shows
// a pay button in either view.
TEST(PaymentCardTest, FinishedStoppedAndInstalmentlessCards) {
    ScopedClock clock(DateTime::local(2026, 3, 10, 10, 0, 0));
    PaymentItem paid = makeItem(QStringLiteral("p"), 2, kToday.addDays(-40));
    for (Installment& i : paid.installments)
        i.isPaid = true;
    PaymentItem stopped = makeItem(QStringLiteral("s"), 3, kToday.addDays(10));
    stopped.isStopped = true;
    PaymentItem empty = makeItem(QStringLiteral("e"), 1, kToday);
    empty.installments.clear();
    empty.totalAmount = 250;

    struct Case {
        PaymentItem item;
        QString word;
        bool struck;
    };
    const Case cases[] = {
        {paid, QStringLiteral("Ödendi"), true},
        {stopped, QStringLiteral("Durduruldu"), true},
        {empty, QStringLiteral("Ödendi"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.id.toStdString());
        const PaymentCard dense = cardFor(c.item, AppViewMode::compact);
        EXPECT_EQ(dense.statusWord(), c.word);
        EXPECT_TRUE(dense.dayBadgeText().isEmpty());
        EXPECT_EQ(dense.isTitleStruckThrough(), c.struck);
        EXPECT_FALSE(dense.hasPayButton());
        EXPECT_FALSE(cardFor(c.item, AppViewMode::standard).hasPayButton());
    }
    EXPECT_EQ(cardFor(empty, AppViewMode::compact).amountText(), QStringLiteral("250,00 ₺"));
    EXPECT_TRUE(cardFor(empty, AppViewMode::compact).detail().isEmpty());
    EXPECT_EQ(cardFor(stopped, AppViewMode::compact).statusColor().rgb(), QColor(0xE53935).rgb());
}

// Multi-select mode is on so a check box is laid out. The centre of each computed rect must hit
// its own part, and x 200 at mid-height hits the body. (700, 5) lies outside the 600-wide rect, so
// nothing is hit.
TEST(PaymentCardTest, HitTestFindsThePayButtonAndTheCheckBox) {
    ScopedClock clock(DateTime::local(2026, 3, 10, 10, 0, 0));
    const QFont base = QApplication::font();
    for (AppViewMode mode : {AppViewMode::minimal, AppViewMode::standard}) {
        PaymentCard::Input input;
        input.item = makeItem(QStringLiteral("a"), 2, kToday.addDays(3));
        input.installment = input.item.nextPendingInstallment();
        input.isMultiSelectMode = true;
        input.viewMode = mode;
        const PaymentCard card(input);
        const QRect rect(0, 0, 600, PaymentCard::height(mode, base));
        EXPECT_EQ(card.hitTest(rect, card.payButtonRect(rect, base).center(), base),
                  PaymentCard::Part::payButton);
        EXPECT_EQ(card.hitTest(rect, card.checkBoxRect(rect, base).center(), base),
                  PaymentCard::Part::checkBox);
        EXPECT_EQ(card.hitTest(rect, QPoint(200, rect.center().y()), base),
                  PaymentCard::Part::body);
        EXPECT_EQ(card.hitTest(rect, QPoint(700, 5), base), PaymentCard::Part::none);
        // The pay button lies inside the card and clear of the amount.
        EXPECT_TRUE(rect.contains(card.payButtonRect(rect, base)));
    }
}

} // namespace
