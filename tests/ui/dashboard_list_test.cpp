/*
 * Covers the dashboard's payment list section, totals strip and multi-select header over a
 * database whose clock stands on 10 March 2026. Most tests seed three items in two categories with
 * seedThree and open the body, then steer filters through the repository or the status chips and
 * click at points the list view computes for cards and buttons. The totals strip is checked to
 * ignore filters except in its count badge, and bulk actions run through the body's multi-select
 * state and a confirmation the test can replace.
 */
#include "ui/dashboard/multi_select_header.h"
#include "ui/dashboard/payment_list_model.h"
#include "ui/dashboard/totals_strip.h"
#include "ui/style/snack.h"

#include "dashboard_fixture.h"
#include "support/waits.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// A label's text with the no-break spaces that keep amounts together read as spaces.
QString shown(const QLabel* label) {
    // The replacement lets expected strings be typed with ordinary spaces.
    return label->text().replace(QChar(0x00A0), u' ');
}

class DashboardListTest : public DashboardFixture {
protected:
    // Two categories: a car loan with an overdue instalment, a fully paid flat fee, a
    // subscription due in five days.
    void seedThree() {
        // Worked dates from 10 March 2026: the car loan falls on 18 February, 18 March, 18 April
        // and 18 May, the February one overdue; the flat fee's two instalments fall on 9 January
        // and 9 February, both paid; the subscription starts on 15 March.
        store({plan(QStringLiteral("car"), QStringLiteral("Kredi"), QStringLiteral("cat_arac"), 4,
                    kToday.addDays(-20)),
               plan(QStringLiteral("flat"), QStringLiteral("Aidat"), QStringLiteral("cat_daire"), 2,
                    kToday.addDays(-60), 2),
               plan(QStringLiteral("sub"), QStringLiteral("Netflix"), QStringLiteral("cat_arac"), 3,
                    kToday.addDays(5))});
    }
    QString snackText() {
        QLabel* bar = Snack::current(body.get());
        return bar ? bar->text() : QString();
    }
};

TEST_F(DashboardListTest, HeadersCountsAndEmptyTextsFollowTheFilters) {
    seedThree();
    open();
    struct Case {
        StatusFilter filter;
        std::optional<QString> category;
        QString title;
        int count;
        QString empty;
    };
    // Expected counts from seedThree: pending holds car and sub, paid holds only the fully paid
    // flat, cat_arac has nothing paid, cat_daire nothing pending, and no seeded item is in cat_ai.
    const Case cases[] = {
        {StatusFilter::all, std::nullopt, QStringLiteral("Tüm Ödeme Kalemleri"), 3, {}},
        {StatusFilter::pending, std::nullopt, QStringLiteral("Bekleyen Ödeme Kalemleri"), 2, {}},
        {StatusFilter::paid, std::nullopt, QStringLiteral("Tamamlanan / Ödenen Kalemler"), 1, {}},
        {StatusFilter::paid, QStringLiteral("cat_arac"),
         QStringLiteral("Tamamlanan / Ödenen Kalemler"), 0,
         QStringLiteral("Tamamlanan ödeme bulunamadı.")},
        {StatusFilter::pending, QStringLiteral("cat_daire"),
         QStringLiteral("Bekleyen Ödeme Kalemleri"), 0,
         QStringLiteral("Bekleyen ödeme bulunamadı.")},
        {StatusFilter::all, QStringLiteral("cat_ai"),
         QStringLiteral("Filtrelenmiş Ödeme Kalemleri"), 0,
         QStringLiteral("Henüz kayıtlı bir ödeme kalemi yok.")},
    };
    for (const Case& c : cases) {
        // The trace names each case by title and category so a failure points at its row.
        SCOPED_TRACE(c.title.toStdString() + " " + c.category.value_or(QString()).toStdString());
        repository.setSelectedCategory(c.category);
        list().chip(c.filter)->click();
        settle();
        EXPECT_EQ(list().titleLabel()->text(), c.title);
        EXPECT_EQ(list().countLabel()->text(), QStringLiteral("%1 kalem").arg(c.count));
        // The expand button shows only while the list has items, and the empty state only when it
        // has none.
        EXPECT_EQ(list().expandButton()->isVisible(), c.count > 0);
        EXPECT_EQ(list().emptyState()->isVisible(), c.count == 0);
        if (c.count == 0) {
            EXPECT_EQ(list().emptyText()->text(), c.empty);
        }
    }
    // "Tümü" resets the status filter but keeps the category.
    list().chip(StatusFilter::all)->click();
    settle();
    EXPECT_EQ(body->state().statusFilter(), StatusFilter::all);
    EXPECT_EQ(repository.selectedCategory(), QStringLiteral("cat_ai"));
}

TEST_F(DashboardListTest, TotalsIgnoreFiltersWhileTheBadgeFollowsThem) {
    seedThree();
    open();
    TotalsStrip& totals = *body->totals();
    const auto figures = [&] {
        return QStringList{shown(totals.plannedLabel()), shown(totals.paidLabel()),
                           shown(totals.pendingLabel()), shown(totals.overdueLabel())};
    };
    // Worked totals for 2026: car 4 × 100 + flat 2 × 100 + sub 3 × 100 = 900 planned; flat's 200
    // is paid, leaving 700; the one overdue instalment is car's of 18 February, 100.
    const QStringList expected{
        QStringLiteral("2026 Toplam Planlanan: ~900,00 ₺"), QStringLiteral("Ödenen: ~200,00 ₺"),
        QStringLiteral("Kalan: ~700,00 ₺"), QStringLiteral("Geciken: ~100,00 ₺ (1)")};
    EXPECT_EQ(figures(), expected);
    EXPECT_TRUE(totals.isOverdueHighlighted());
    EXPECT_EQ(totals.countBadge()->text(), QStringLiteral("3 Kalem"));

    // Each step narrows only the count badge: cat_arac leaves car and sub, the search "net" leaves
    // Netflix, the paid chip leaves none, and the four figures stay as before.
    repository.setSelectedCategory(QStringLiteral("cat_arac"));
    settle();
    EXPECT_EQ(totals.countBadge()->text(), QStringLiteral("2 Kalem"));
    repository.setSearchQuery(QStringLiteral("net"));
    settle();
    EXPECT_EQ(totals.countBadge()->text(), QStringLiteral("1 Kalem"));
    list().chip(StatusFilter::paid)->click();
    settle();
    EXPECT_EQ(totals.countBadge()->text(), QStringLiteral("0 Kalem"));
    EXPECT_EQ(figures(), expected);
}

TEST_F(DashboardListTest, NoOverdueInstalmentGivesTheGreyBox) {
    store({plan(QStringLiteral("a"), QStringLiteral("Kira"), QStringLiteral("cat_daire"), 2,
                kToday.addDays(3))});
    open();
    // With nothing overdue the figure has no tilde and no count, and the box is not highlighted.
    EXPECT_EQ(shown(body->totals()->overdueLabel()), QStringLiteral("Geciken: 0 ₺"));
    EXPECT_FALSE(body->totals()->isOverdueHighlighted());
}

TEST_F(DashboardListTest, ExpandControlCyclesOverTwoGroups) {
    seedThree();
    open();
    QToolButton* control = list().expandButton();
    EXPECT_EQ(control->text(), QStringLiteral("Tümünü Aç"));
    // Model rows are group headers plus the cards of expanded groups, so with both groups
    // collapsed only the two headers remain.
    EXPECT_EQ(list().model()->rowCount(), 2); // two collapsed groups

    // A click on one header expands only that group, and the control's text already switches to
    // its second label.
    click(view().pointOfGroupHeader(QStringLiteral("cat_daire")));
    EXPECT_EQ(body->state().expandedCategoryIds(), QSet<QString>{QStringLiteral("cat_daire")});
    EXPECT_EQ(control->text(), QStringLiteral("Kapat"));

    // From one open group the control opens all: 2 headers + 3 cards = 5 rows; the next press
    // closes all.
    control->click();
    settle();
    EXPECT_EQ(body->state().expandedCategoryIds().size(), 2);
    EXPECT_EQ(list().model()->rowCount(), 5);
    EXPECT_EQ(control->text(), QStringLiteral("Kapat"));
    // The view is sized to its whole content, so it never scrolls by itself.
    EXPECT_EQ(view().height(), view().contentHeight());

    control->click();
    settle();
    EXPECT_TRUE(body->state().expandedCategoryIds().isEmpty());
    EXPECT_EQ(control->text(), QStringLiteral("Tümünü Aç"));
    EXPECT_EQ(list().model()->rowCount(), 2);
}

// Both items point at a category id that does not exist; the group is named after the id and given
// grey.
TEST_F(DashboardListTest, GroupsSumPerCurrencyAndNameMissingCategories) {
    PaymentItem lira = plan(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("gone"), 2,
                            kToday.addDays(3));
    PaymentItem dollars = plan(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("gone"), 1,
                               kToday.addDays(4));
    dollars.currency = QStringLiteral("USD");
    store({lira, dollars});
    open();
    // Groups are computed straight from the repository's filtered items, without going through the
    // view.
    const auto groups =
        PaymentListModel::groupItems(repository.filteredItems(), repository.categories());
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].category.name, QStringLiteral("gone"));
    EXPECT_EQ(groups[0].category.colorHex, QStringLiteral("9E9E9E"));
    // 200 lira and 100 dollars: in lira at the fixed rate, not 300 of either.
    EXPECT_EQ(groups[0].sumText(), QStringLiteral("Toplam: ~3.700,00 ₺"));

    // A group in one foreign currency keeps it.
    PaymentGroup dollarsOnly;
    // A hand-built group of two 100-dollar items sums to 200 dollars.
    dollarsOnly.items = {dollars, dollars};
    EXPECT_EQ(dollarsOnly.sumText(), QStringLiteral("Toplam: ~200,00 $"));
}

TEST_F(DashboardListTest, PayButtonMarksTheNextInstalmentPaid) {
    seedThree();
    open();
    expandAll();
    // Expanding first gives the sub card, and so its pay button, a position in the view.
    click(view().pointOfPayButton(QStringLiteral("sub")));
    const auto item = repository.findItem(QStringLiteral("sub"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->installments[0].isPaid);
    EXPECT_FALSE(item->installments[1].isPaid);
    // The card now shows the following instalment.
    const int row = list().model()->rowOfItem(QStringLiteral("sub"));
    ASSERT_GE(row, 0);
    // Instalment numbers start at 1, so the card now shows number 2.
    EXPECT_EQ(list().model()->row(row).installment->installmentNumber, 2);
}

TEST_F(DashboardListTest, PayingTwiceOnOneSpotPaysOnceAndOffersUndo) {
    seedThree();
    open();
    expandAll();
    const QPoint spot = view().pointOfPayButton(QStringLiteral("sub"));
    // Counts paid instalments over every item, so a second payment anywhere would show.
    const auto paidCount = [this] {
        int paid = 0;
        for (const PaymentItem& item : repository.items()) {
            for (const Installment& installment : item.installments)
                paid += installment.isPaid;
        }
        return paid;
    };
    const int before = paidCount();
    // The list re-sorts under the pointer; the clicks that follow on the same spot pay nothing.
    for (int n = 0; n < 3; ++n)
        click(spot);
    // Three clicks on one spot pay exactly one instalment.
    EXPECT_EQ(paidCount(), before + 1);
    EXPECT_EQ(snackText(), QStringLiteral("\"Netflix\" ödendi olarak işaretlendi."));

    // "Geri Al" undoes it through the repository.
    QLabel* bar = Snack::current(body.get());
    ASSERT_NE(bar, nullptr);
    auto* undo = bar->findChild<QPushButton*>(QStringLiteral("snackAction"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), QStringLiteral("Geri Al"));
    undo->click();
    settle();
    EXPECT_EQ(paidCount(), before);
    EXPECT_FALSE(repository.findItem(QStringLiteral("sub"))->installments[0].isPaid);

    // Once the pointer has moved away, the pay button works again.
    QTest::mouseMove(view().viewport(), spot + QPoint(0, 40));
    // Moving the pointer off the spot and onto the button's current position arms it again.
    QTest::mouseMove(view().viewport(), view().pointOfPayButton(QStringLiteral("sub")));
    click(view().pointOfPayButton(QStringLiteral("sub")));
    EXPECT_TRUE(repository.findItem(QStringLiteral("sub"))->installments[0].isPaid);
}

TEST_F(DashboardListTest, LongPressThenTapLeavesMultiSelect) {
    seedThree();
    open();
    expandAll();
    // opened records openItemRequested, which a tap must not emit while multi-select is on.
    QSignalSpy opened(body.get(), &DashboardBody::openItemRequested);
    QSignalSpy mode(body.get(), &DashboardBody::multiSelectModeChanged);
    const QPoint car = view().pointOfCard(QStringLiteral("car"));

    // A real long press: held until the press turns into a selection.
    QTest::mousePress(view().viewport(), Qt::LeftButton, {}, car);
    // The button is held until the state enters multi-select and only then released; the release
    // must not also act as a tap.
    ASSERT_TRUE(waits::until([&] { return body->state().isMultiSelectMode(); }));
    QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, car);
    settle();
    EXPECT_TRUE(body->state().isMultiSelectMode());
    EXPECT_EQ(body->state().selectedItemIds(), QStringList{QStringLiteral("car")});
    EXPECT_TRUE(opened.isEmpty());
    // The long press changes the mode exactly once.
    ASSERT_EQ(mode.size(), 1);
    EXPECT_EQ(body->multiSelectHeader()->titleLabel()->text(), QStringLiteral("1 Seçildi"));

    // Tapping the only selected card deselects it, and an empty selection leaves multi-select.
    click(view().pointOfCard(QStringLiteral("car")));
    EXPECT_FALSE(body->state().isMultiSelectMode());
    EXPECT_TRUE(body->state().selectedItemIds().isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    // Right-click and Ctrl+click are long presses too; the check box toggles like a tap.
    rightClick(view().pointOfCard(QStringLiteral("sub")));
    // Selection order is kept: sub from the right-click first, then flat from Ctrl+click.
    click(view().pointOfCard(QStringLiteral("flat")), Qt::ControlModifier);
    EXPECT_EQ(body->state().selectedItemIds(),
              (QStringList{QStringLiteral("sub"), QStringLiteral("flat")}));
    click(view().pointOfCheckBox(QStringLiteral("sub")));
    EXPECT_EQ(body->state().selectedItemIds(), QStringList{QStringLiteral("flat")});

    // Outside multi-select a tap opens the item.
    body->multiSelectHeader()->closeButton()->click();
    settle();
    // With multi-select closed, a tap emits openItemRequested with the item id.
    click(view().pointOfCard(QStringLiteral("flat")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("flat"));
}

TEST_F(DashboardListTest, SelectAllUnderASearchTakesTheFilteredItemsOnly) {
    seedThree();
    open();
    repository.setSearchQuery(QStringLiteral("a"));
    settle();
    QStringList filtered;
    for (const PaymentItem& item : repository.filteredItems())
        filtered.append(item.id);
    ASSERT_EQ(filtered.size(), 1); // only "Aidat" holds an "a"
    // The status filter hides the paid "Aidat", yet select all takes it.
    list().chip(StatusFilter::pending)->click();
    // enterMultiSelectFromHeader selects every filtered item at once, so the select-all tooltip
    // changes.
    body->enterMultiSelectFromHeader();
    settle();
    EXPECT_EQ(body->state().selectedItemIds(), filtered);
    EXPECT_EQ(body->multiSelectHeader()->selectAllButton()->toolTip(),
              QStringLiteral("Seçimi Kaldır"));

    // Clearing the search widens the filtered set to three, so one selected item no longer covers
    // it and the tooltip changes back.
    repository.setSearchQuery(QString());
    settle();
    EXPECT_EQ(body->multiSelectHeader()->selectAllButton()->toolTip(),
              QStringLiteral("Tümünü Seç"));
    // The first click selects all three; the second clears the selection and leaves multi-select.
    body->multiSelectHeader()->selectAllButton()->click();
    settle();
    EXPECT_EQ(body->state().selectedItemIds().size(), 3);
    body->multiSelectHeader()->selectAllButton()->click();
    settle();
    EXPECT_FALSE(body->state().isMultiSelectMode());
}

TEST_F(DashboardListTest, CancelledBulkDeleteKeepsTheSelection) {
    seedThree();
    open();
    QString askedTitle;
    bool answer = false;
    // The injected confirm records the title and returns the test's answer, so no dialog is shown.
    body->setConfirm([&](QWidget*, const QString& title, const QString&) {
        askedTitle = title;
        return answer;
    });
    body->state().enterMultiSelectMode(QStringLiteral("car"));
    body->state().toggleSelectItem(QStringLiteral("sub"));
    // A refused confirmation leaves the mode, the selection and all three items as they were.
    body->multiSelectHeader()->deleteButton()->click();
    settle();
    EXPECT_EQ(askedTitle, QStringLiteral("Seçilen 2 Ödeme Silinsin Mi?"));
    EXPECT_TRUE(body->state().isMultiSelectMode());
    EXPECT_EQ(body->state().selectedItemIds().size(), 2);
    EXPECT_EQ(repository.items().size(), 3);

    // Accepting deletes both selected items and leaves multi-select, with one item remaining.
    answer = true;
    body->multiSelectHeader()->deleteButton()->click();
    settle();
    EXPECT_FALSE(body->state().isMultiSelectMode());
    EXPECT_EQ(repository.items().size(), 1);
    EXPECT_EQ(snackText(), QStringLiteral("2 ödeme kalemi başarıyla silindi."));
}

TEST_F(DashboardListTest, ArchiveCountsEverySelectedIdAndHidesTheItems) {
    seedThree();
    open();
    body->state().enterMultiSelectMode(QStringLiteral("car"));
    body->state().toggleSelectItem(QStringLiteral("flat"));
    body->state().toggleSelectItem(QStringLiteral("vanished")); // no such item: skipped
    body->multiSelectHeader()->archiveButton()->click();
    settle();
    EXPECT_FALSE(body->state().isMultiSelectMode());
    // The message counts all three selected ids, including the one that matches nothing, while
    // only car and flat leave the list.
    EXPECT_EQ(snackText(), QStringLiteral("3 ödeme kalemi arşive taşındı."));
    ASSERT_EQ(repository.items().size(), 1);
    EXPECT_EQ(repository.items().first().id, QStringLiteral("sub"));
    // Archived, not deleted.
    EXPECT_EQ(db.getAllPaymentItems(true).size(), 3);
    // The list count follows the archive, showing the one remaining item.
    EXPECT_EQ(list().countLabel()->text(), QStringLiteral("1 kalem"));
}

TEST_F(DashboardListTest, DeletedSelectedCategoryShowsTheHintAndMultiSelectNeedsAnItem) {
    seedThree();
    open();
    auto* combo = body->findChild<QComboBox*>(QStringLiteral("categoryFilter"));
    ASSERT_NE(combo, nullptr);
    // The combo follows the repository's selected category and shows its name.
    repository.setSelectedCategory(QStringLiteral("cat_daire"));
    settle();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Daire / Gayrimenkul"));

    repository.deleteCategory(QStringLiteral("cat_daire"));
    settle();
    // Deleting the selected category leaves the combo with no current entry, so its placeholder
    // shows.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("Kategori: Tümü"));

    // A search that hides every item leaves nothing to select.
    repository.setSearchQuery(QStringLiteral("yok böyle bir ödeme"));
    settle();
    // With no item visible, entering multi-select from the header does nothing.
    body->enterMultiSelectFromHeader();
    EXPECT_FALSE(body->state().isMultiSelectMode());
}

} // namespace
