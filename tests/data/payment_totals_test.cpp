/*
 * Checks the PaymentTotals functions and PaymentTotalsCache against small hand-built plans, with
 * today fixed at 15 March 2025. Each plan comes from makeItem and is then edited to mark
 * instalments paid or cancelled, to move them or to reprice them, so every expected total or entry
 * can be traced by hand. In these expectations, dollar amounts enter lira totals at 35 per dollar.
 * The strip test derives its expectation from the full card list cut by group rank. The cache test
 * applies one-plan changes in sequence and compares the cache with a full recomputation after each
 * change.
 */
#include "data/repositories/payment_totals.h"
#include "data/repositories/payment_totals_cache.h"
#include "support/record_builders.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Fixed reference day, so that overdue checks and daysRemaining values do not depend on the real
// clock.
const QDate kToday(2025, 3, 15);

// Builds a bare category. The id is read as Latin-1, while the name is read as UTF-8 because names
// such as "Araç" carry Turkish letters.
Category category(const char* id, const char* name) {
    Category c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromUtf8(name);
    return c;
}

// One item per state: paid, open ahead, open overdue, cancelled (all 2025), and an
// overdue one of 2024; plus a USD item.
QList<PaymentItem> stateFixture() {
    // Five monthly instalments from 10 January 2025, at 100 each unless overridden below. Indexes
    // 2 to 4 get new due dates, so their original March to May dates do not matter.
    PaymentItem lira = makeItem(QStringLiteral("lira"), 5, {2025, 1, 10});
    lira.installments[0].isPaid = true;                          // 10 Jan 2025: paid
    lira.installments[1].isCancelled = true;                     // 10 Feb 2025: cancelled
    lira.installments[1].amount = 1000;                          // would show up if counted
    lira.installments[2].dueDate = DateTime::local(2025, 3, 14); // overdue by a day
    lira.installments[3].dueDate = DateTime::local(2025, 3, 15); // due today: not overdue
    lira.installments[4].dueDate = DateTime::local(2024, 12, 1); // overdue, last year
    PaymentItem dollars = makeItem(QStringLiteral("usd"), 2, {2025, 2, 1});
    dollars.currency = QStringLiteral("usd");
    dollars.installments[0].amount = 10; // 1 Feb: overdue
    dollars.installments[1].amount = 20; // 1 Mar: overdue
    dollars.installments[1].isPaid = true;
    return {lira, dollars};
}

TEST(PaymentTotals, EachStateCountsInItsTotals) {
    const QList<PaymentItem> items = stateFixture();
    // Lira: paid 100, open 100 + 100 (overdue + today), cancelled 1000; dollars 10 open, 20 paid.
    EXPECT_DOUBLE_EQ(PaymentTotals::paidTotalInTRY(items, 2025), 100 + 20 * 35.0);
    // Pending: lira indexes 2 and 3 (200) plus the open dollar instalment (10 × 35). Cancelled and
    // paid instalments are left out.
    EXPECT_DOUBLE_EQ(PaymentTotals::pendingTotalInTRY(items, 2025), 200 + 10 * 35.0);
    // Overdue in 2025 covers lira index 2 (14 March) and the dollar instalment of 1 February,
    // giving 100 + 350 over 2 instalments. Index 3, due on kToday itself, is excluded.
    EXPECT_EQ(PaymentTotals::overdueStatsInTRY(items, 2025, kToday),
              (std::pair<double, int>{100 + 10 * 35.0, 2}));
    // The year argument scopes overdue stats: only the December 2024 lira instalment counts for
    // 2024.
    EXPECT_EQ(PaymentTotals::overdueStatsInTRY(items, 2024, kToday),
              (std::pair<double, int>{100, 1}));

    // Per-currency sums mix paid and open amounts but skip cancelled ones: TRY 100 + 200 = 300,
    // USD 10 + 20 = 30. The item's currency code "usd" is expected back as "USD".
    const CurrencyAmounts perCurrency = PaymentTotals::multiCurrencyTotals(items, 2025);
    ASSERT_EQ(perCurrency.entries().size(), 2);
    EXPECT_EQ(perCurrency.entries()[0], (CurrencyAmounts::Entry{QStringLiteral("TRY"), 300.0}));
    EXPECT_EQ(perCurrency.entries()[1], (CurrencyAmounts::Entry{QStringLiteral("USD"), 30.0}));
    EXPECT_DOUBLE_EQ(PaymentTotals::estimatedTotalInTRY(items, 2025), 300 + 30 * 35.0);
    // No instalment falls in 2023, so the estimate is exactly zero, not an empty or failing
    // result.
    EXPECT_EQ(PaymentTotals::estimatedTotalInTRY(items, 2023), 0.0);
}

// An item whose categoryId matches no category is charged to the first category in the list. With
// no categories at all, everything goes to a single "Diğer" bucket.
TEST(PaymentTotals, CategoryTotalsFallBackToFirstCategoryOrDiger) {
    PaymentItem own = makeItem(QStringLiteral("a"), 2, {2025, 1, 1});
    own.categoryId = QStringLiteral("cat_daire");
    PaymentItem orphan = makeItem(QStringLiteral("b"), 1, {2025, 1, 1});
    orphan.categoryId = QStringLiteral("deleted");
    orphan.installments[0].amount = 7;
    const QList<Category> categories{category("cat_arac", "Araç"),
                                     category("cat_daire", "Daire / Gayrimenkul")};

    // Expected totals: cat_daire gets the two 100 instalments of `own`, and cat_arac, listed
    // first, gets the 7 of the orphan. The 7 comes before the 200, so the result is not ordered
    // largest first.
    const auto totals = PaymentTotals::categoryExpenseTotals({own, orphan}, categories, 2025);
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0].category.id, QStringLiteral("cat_arac"));
    EXPECT_EQ(totals[0].amount, 7.0);
    EXPECT_EQ(totals[1].amount, 200.0);

    // With an empty category list, both items land in one fallback bucket: 200 + 7 = 207.
    const auto withoutCategories = PaymentTotals::categoryExpenseTotals({own, orphan}, {}, 2025);
    ASSERT_EQ(withoutCategories.size(), 1);
    EXPECT_EQ(withoutCategories[0].category.name, QStringLiteral("Diğer"));
    EXPECT_EQ(withoutCategories[0].amount, 207.0);
    EXPECT_TRUE(PaymentTotals::categoryExpenseTotals({}, {}, 2025).isEmpty());
}

TEST(PaymentTotals, UpcomingListsOpenInstalmentsOverdueFirstWithFiltersAndSearch) {
    // Three instalments from 20 March: i1 is 5 days ahead, i2 is paid and dropped, and i3 on 20
    // May is 66 days ahead (16 + 30 + 20).
    PaymentItem car = makeItem(QStringLiteral("car"), 3, {2025, 3, 20});
    car.title = QStringLiteral("Kasko");
    car.notes = QStringLiteral("Poliçe 42");
    car.installments[1].isPaid = true;
    // Two instalments from 1 March: i1 is 14 days overdue (-14), and i2 is cancelled and dropped.
    // The unknown category "gone" exercises the fallback.
    PaymentItem home = makeItem(QStringLiteral("home"), 2, {2025, 3, 1});
    home.categoryId = QStringLiteral("gone");
    home.title = QStringLiteral("Aidat");
    home.installments[1].isCancelled = true;
    const QList<Category> categories{category("cat_arac", "Araç")};

    const auto all =
        PaymentTotals::upcomingInstallmentCards({car, home}, categories, {}, {}, kToday);
    QStringList order;
    for (const UpcomingEntry& e : all)
        order.append(e.installment.id + QLatin1Char('=') + QString::number(e.daysRemaining));
    // Overdue entries come first, then the rest by days remaining. Paid and cancelled instalments
    // do not appear.
    EXPECT_EQ(order, (QStringList{"home-i1=-14", "car-i1=5", "car-i3=66"}));
    // Unlike categoryExpenseTotals, an unknown category here falls back to id "other" named
    // "Diğer", not to the first listed category.
    EXPECT_EQ(all[0].category.name, QStringLiteral("Diğer"));
    EXPECT_EQ(all[0].category.id, QStringLiteral("other"));
    EXPECT_EQ(all[1].category.name, QStringLiteral("Araç"));
    EXPECT_EQ(all[1].item->id, QStringLiteral("car"));

    // An empty optional means no category filter. The search is matched against title, notes and
    // the resolved category name.
    struct Case {
        std::optional<QString> category;
        QString search;
        int expected;
    };
    const QList<Case> cases{
        {QStringLiteral("cat_arac"), {}, 2},
        {QStringLiteral("none"), {}, 0},
        {{}, QStringLiteral("  poliçe "), 2}, // notes count here, trimmed
        {{}, QStringLiteral("diğer"), 1},     // fallback category's name
        {{}, QStringLiteral("araç"), 2},
        {QStringLiteral("cat_arac"), QStringLiteral("aidat"), 0},
        // Turkish capitals in the notes, the category name and the title.
        {{}, QStringLiteral("POLİÇE"), 2},
        {{}, QStringLiteral("ARAÇ"), 2},
        {{}, QStringLiteral("AİDAT"), 1},
        {{}, QStringLiteral("AIDAT"), 0}, // "AIDAT" folds to "aıdat"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaymentTotals::upcomingInstallmentCards({car, home}, categories, c.category,
                                                          c.search, kToday)
                      .size(),
                  c.expected)
            << c.search.toStdString();
    }
}

// The strip is the whole list cut to its first groups: the same entries in the same order,
// ties of days broken by the items' order and then the instalments', and the whole list's
// counts, under a filter too.
TEST(PaymentTotals, UpcomingStripIsTheWholeListCutToItsFirstGroups) {
    // Builds seven plans with colliding due days, mixed paid and cancelled instalments, and two
    // categories. This lets the test check that the strip keeps the full list's order and
    // tie-breaking.
    QList<PaymentItem> items;
    // Titles repeat or differ only by case and spaces. The expected group order is built with
    // upcomingGroupKey itself, so the check holds however that key folds titles.
    const QStringList titles{"Kira", " kira ", "Aidat", "Kasko", "Aidat", "Su", "Elektrik"};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        PaymentItem item =
            makeItem(QStringLiteral("p%1").arg(i), 4, kToday.addDays(int((i * 37) % 11) - 5));
        item.title = titles[i];
        item.categoryId = i % 2 ? QStringLiteral("cat_arac") : QStringLiteral("cat_ev");
        // Same days within an item and across items, paid and cancelled ones between.
        item.installments[2].dueDate = item.installments[0].dueDate;
        item.installments[1].isPaid = i % 3 == 0;
        item.installments[3].isCancelled = i % 2 == 0;
        items.append(item);
    }
    // Settling every instalment of p6 leaves it with no entry, so it must add no group to the
    // strip.
    items[6].installments[0].isPaid = true;
    items[6].installments[1].isPaid = true;
    items[6].installments[2].isPaid = true;
    items[6].installments[3].isPaid = true; // nothing open: no group
    const QList<Category> categories{category("cat_arac", "Araç"), category("cat_ev", "Ev")};

    for (const std::optional<QString>& filter :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("cat_arac"))}) {
        const QList<UpcomingEntry> whole =
            PaymentTotals::upcomingInstallmentCards(items, categories, filter, {}, kToday);
        // Ranks group keys by their first appearance in the full list. This ranking defines which
        // entries a strip of `shown` groups must contain.
        QStringList groupOrder;
        for (const UpcomingEntry& e : whole) {
            const QString key = PaymentTotals::upcomingGroupKey(*e.item);
            if (!groupOrder.contains(key))
                groupOrder.append(key);
        }
        // Zero groups must give an empty strip, and 100 must give the whole list, since there are
        // fewer groups than that.
        for (int shown : {0, 1, 2, 3, 100}) {
            SCOPED_TRACE(QStringLiteral("%1 groups of %2")
                             .arg(shown)
                             .arg(filter.value_or(QStringLiteral("all")))
                             .toStdString());
            const UpcomingStrip strip =
                PaymentTotals::upcomingStrip(items, categories, filter, {}, kToday, shown);
            QStringList expected;
            for (const UpcomingEntry& e : whole) {
                // Every key is in groupOrder, so indexOf is never −1 here. An entry is kept
                // exactly when its group ranks below `shown`.
                if (groupOrder.indexOf(PaymentTotals::upcomingGroupKey(*e.item)) < shown)
                    expected.append(e.installment.id + u'/' + e.category.id + u'/' +
                                    QString::number(e.daysRemaining));
            }
            QStringList got;
            for (const UpcomingEntry& e : strip.entries)
                got.append(e.installment.id + u'/' + e.category.id + u'/' +
                           QString::number(e.daysRemaining));
            EXPECT_EQ(got, expected);
            // The counts describe the whole filtered list, not the cut. They stay the same for
            // every `shown`.
            EXPECT_EQ(strip.entryCount, whole.size());
            EXPECT_EQ(strip.groupCount, groupOrder.size());
        }
    }
}

// What the cache answers after each kind of single-plan change equals the whole computation
// over the changed list: totals, and the strip entry for entry.
TEST(PaymentTotals, CacheUpdatedPerPlanAnswersAsTheWholeComputation) {
    const QList<Category> categories{category("cat_arac", "Araç"), category("cat_ev", "Ev")};
    QList<PaymentItem> items;
    for (int i = 0; i < 8; ++i) {
        // Eight plans of five monthly instalments, first due kToday − 30 + 9i days, so p0 starts
        // 30 days back and p7 starts 33 days ahead. Each plan mixes overdue and upcoming
        // instalments.
        PaymentItem item = makeItem(QStringLiteral("p%1").arg(i), 5, kToday.addDays(i * 9 - 30));
        // The i % 5 titles pair p0 with p5, p1 with p6 and p2 with p7, so changes can split or
        // join groups.
        item.title = QStringLiteral("Plan %1").arg(i % 5); // some groups of two plans
        item.categoryId = i % 3 ? QStringLiteral("cat_arac") : QStringLiteral("cat_ev");
        // p4 alone is in dollars, so byCurrency and the conversion are both exercised. Its
        // "nothing open" change later removes all its open instalments.
        item.currency = i == 4 ? QStringLiteral("USD") : QStringLiteral("TRY");
        items.append(item);
    }
    const auto paid = [](PaymentItem& item) { item.installments[2].isPaid = true; };
    const auto overdueUnpaid = [](PaymentItem& item) { item.installments[0].isPaid = false; };
    // "plan 1 " differs from p6's "Plan 1" only by case and a trailing space, which tests whether
    // regrouping is handled on update.
    const auto otherGroup = [](PaymentItem& item) { item.title = QStringLiteral("plan 1 "); };
    const auto otherCategory = [](PaymentItem& item) { item.categoryId = QStringLiteral("gone"); };
    const auto allSettled = [](PaymentItem& item) {
        for (Installment& installment : item.installments)
            installment.isCancelled = true;
    };
    struct Change {
        const char* what;
        std::function<void(QList<PaymentItem>&)> apply;
        QString id;
    };
    // The changes are applied cumulatively to the same list, so later indexes address a list
    // already changed. "removed" and "added first" shift the positions of every following plan.
    const std::vector<Change> changes{
        {"paid", [&](auto& list) { paid(list[3]); }, QStringLiteral("p3")},
        {"unpaid", [&](auto& list) { overdueUnpaid(list[0]); }, QStringLiteral("p0")},
        {"regrouped", [&](auto& list) { otherGroup(list[6]); }, QStringLiteral("p6")},
        {"unknown category", [&](auto& list) { otherCategory(list[5]); }, QStringLiteral("p5")},
        {"nothing open", [&](auto& list) { allSettled(list[4]); }, QStringLiteral("p4")},
        {"removed", [](auto& list) { list.removeAt(2); }, QStringLiteral("p2")},
        {"added first",
         [](auto& list) {
             PaymentItem added = makeItem(QStringLiteral("new"), 3, kToday.addDays(-60));
             added.title = QStringLiteral("Plan 2");
             list.prepend(added);
         },
         QStringLiteral("new")},
    };
    const auto entries = [](const UpcomingStrip& strip) {
        QStringList out;
        for (const UpcomingEntry& e : strip.entries)
            out.append(e.installment.id + u'/' + e.category.id + u'/' +
                       QString::number(e.daysRemaining));
        return out;
    };
    for (const std::optional<QString>& filter :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("cat_arac"))}) {
        // The search " plan " matches every title after trimming and case folding, including the
        // added "Plan 2". The search therefore narrows nothing but is still applied on every
        // update.
        const PaymentTotalsCache::Scope scope{categories, filter, QStringLiteral(" plan "), kToday};
        // A fresh copy of the items per filter, so the second filter pass replays the changes from
        // the original plans.
        QList<PaymentItem> list = items;
        PaymentTotalsCache cache;
        cache.rebuild(list, scope);
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + " " +
                         filter.value_or(QStringLiteral("all")).toStdString());
            change.apply(list);
            // Only the changed plan's id is passed. For "removed" that id is no longer in the
            // list, so the cache must drop what it held for it.
            ASSERT_TRUE(cache.update(list, scope, {change.id}));
            // The reference totals come from a full recomputation over the changed list for
            // kToday's year, 2025.
            const YearTotals whole = PaymentTotals::yearTotals(list, kToday.year(), kToday);
            const YearTotals kept = cache.yearTotals(list);
            EXPECT_EQ(kept.paidInTRY, whole.paidInTRY);
            EXPECT_EQ(kept.pendingInTRY, whole.pendingInTRY);
            EXPECT_EQ(kept.overdueInTRY, whole.overdueInTRY);
            EXPECT_EQ(kept.overdueCount, whole.overdueCount);
            EXPECT_EQ(kept.byCurrency, whole.byCurrency);
            // Several strip sizes, including one larger than the number of groups, check the cut
            // on top of the cached entries.
            for (int shown : {1, 3, 24}) {
                const UpcomingStrip expected = PaymentTotals::upcomingStrip(
                    list, categories, filter, scope.searchQuery, kToday, shown);
                const UpcomingStrip got = cache.upcomingStrip(list, shown);
                EXPECT_EQ(entries(got), entries(expected));
                EXPECT_EQ(got.entryCount, expected.entryCount);
                EXPECT_EQ(got.groupCount, expected.groupCount);
            }
        }
        // Another day or filter is no update: every plan's figures change.
        PaymentTotalsCache::Scope tomorrow = scope;
        tomorrow.today = kToday.addDays(1);
        // A different day changes every plan's overdue state and days remaining, so a per-plan
        // update must refuse. The empty id set is never used.
        EXPECT_FALSE(cache.update(list, tomorrow, {}));
    }
}

} // namespace
