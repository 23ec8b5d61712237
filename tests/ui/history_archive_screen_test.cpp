/*
 * Tests the yearly archive of paid instalments against the fixture's repository and settable
 * clock. payAt moves the clock before marking an instalment paid, so each stored paid date is the
 * clock's time. The screen opens on the clock's year and lists that year's paid rows, newest
 * first. It moves between years with its arrow buttons and shows an empty message naming the year.
 * It reloads when the repository changes and emits detailOpened with the item id of an opened row.
 */
#include "support/record_builders.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/history/history_archive_screen.h"
#include "ui/ui_fixture.h"

#include <QListView>
#include <QToolButton>

namespace {

class HistoryArchiveScreenTest : public UiFixture {
protected:
    // The clock is set first, so the recorded paid date equals when.
    void payAt(const QString& installmentId, DateTime when) {
        clock.set(when);
        repository.toggleInstallmentPaid(installmentId, true);
    }
};

TEST_F(HistoryArchiveScreenTest, RowsOfTheYearNewestPaymentFirst) {
    store(makeItem(QStringLiteral("a"), 3, QDate(2025, 1, 5)));
    store(makeItem(QStringLiteral("b"), 2, QDate(2025, 1, 5)));
    payAt(QStringLiteral("a-i1"), DateTime::local(2025, 1, 4, 10, 0));
    payAt(QStringLiteral("b-i1"), DateTime::local(2025, 2, 1, 10, 0));
    payAt(QStringLiteral("a-i2"), DateTime::local(2025, 3, 1, 10, 0));
    // 00:30 on 1 January local time is still 31 December in UTC: it belongs to the new year.
    payAt(QStringLiteral("a-i3"), DateTime::local(2026, 1, 1, 0, 30));
    // The row stays in the history even though its instalment is cancelled after being paid.
    repository.cancelInstallment(QStringLiteral("b-i1")); // paid, then cancelled: still listed

    // The screen opens on the clock's year, 2025, which holds three payments: a-i2 on 1 March,
    // b-i1 on 1 February and a-i1 on 4 January, and the rows follow that order.
    clock.set(DateTime::local(2025, 6, 1, 12, 0));
    HistoryArchiveScreen screen(repository);
    EXPECT_EQ(screen.selectedYear(), 2025);
    const QList<HistoryRow>& rows = screen.model()->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].itemId, u"a");
    EXPECT_EQ(rows[0].installmentNumber, 2);
    EXPECT_EQ(rows[1].itemId, u"b");
    EXPECT_EQ(rows[2].installmentNumber, 1);
    const QModelIndex first = screen.model()->index(0);
    EXPECT_EQ(first.data(HistoryListModel::subtitleRole).toString(),
              u"Taksit 2/3 • Ödendiği Tarih: 01.03.2025");
    EXPECT_EQ(first.data(HistoryListModel::amountRole).toString(), u"100,00 ₺");

    // 2026 holds only a-i3.
    child<QToolButton>(&screen, "nextYearButton")->click();
    ASSERT_EQ(screen.model()->rows().size(), 1);
    EXPECT_EQ(screen.model()->rows()[0].paidDate.date(), QDate(2026, 1, 1));

    // Marking unpaid removes the row once the repository has reloaded.
    repository.toggleInstallmentPaid(QStringLiteral("a-i3"), false);
    EXPECT_TRUE(screen.isEmptyShown());
    EXPECT_EQ(screen.emptyText(), u"2026 yılına ait ödenmiş geçmiş kayıt bulunamadı.");
}

TEST_F(HistoryArchiveScreenTest, EmptyYearAndOpeningRows) {
    store(makeItem(QStringLiteral("a"), 2, QDate(2025, 1, 5)));
    payAt(QStringLiteral("a-i1"), DateTime::local(2025, 1, 4, 10, 0));
    // The clock still stands at 4 January 2025 from payAt, so three steps back reach 2022.
    HistoryArchiveScreen screen(repository);
    for (int i = 0; i < 3; ++i)
        child<QToolButton>(&screen, "previousYearButton")->click();
    EXPECT_TRUE(screen.isEmptyShown());
    EXPECT_EQ(screen.emptyText(), u"2022 yılına ait ödenmiş geçmiş kayıt bulunamadı.");
    EXPECT_EQ(text(&screen, "yearLabel"), u"2022");

    screen.setSelectedYear(2025);
    EXPECT_FALSE(screen.isEmptyShown());
    QString opened;
    QObject::connect(&screen, &HistoryArchiveScreen::detailOpened,
                     [&](const QString& id) { opened = id; });
    screen.openRow(0);
    EXPECT_EQ(opened, u"a");
    // openRow also opens a detail screen as a top-level window, so it is closed here to keep it
    // from outliving the test.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<PaymentDetailScreen*>(window))
            window->close(); // opened as a window of its own outside a screen stack
    }

    // Archived items leave the history.
    PaymentItem archived = loaded(QStringLiteral("a"));
    archived.isArchived = true;
    repository.updatePaymentItem(archived);
    EXPECT_TRUE(screen.isEmptyShown());
}

} // namespace
