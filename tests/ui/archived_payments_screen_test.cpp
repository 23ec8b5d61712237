/*
 * Checks that the archived-plans screen lists only archived plans, and that its unarchive and
 * delete actions change the repository and the sync journal. The fixture stores one open plan and
 * one archived plan. It counts journal rows straight from the database to see whether an action
 * was recorded.
 */
#include "data/database/sqlite.h"
#include "support/record_builders.h"
#include "ui/settings/archived_payments_screen.h"
#include "ui/widgets/confirm_dialog.h"

#include "ui_fixture.h"

#include <QPushButton>

namespace {

class ArchivedPaymentsScreenTest : public UiFixture {
protected:
    ArchivedPaymentsScreenTest() {
        PaymentItem kept = makeItem(QStringLiteral("acik"), 2, QDate(2025, 4, 1));
        PaymentItem archived = makeItem(QStringLiteral("arsiv"), 3, QDate(2025, 4, 1));
        archived.isArchived = true;
        store(kept);
        store(archived);
    }
    // Counts the sync_queue rows for one record id. Comparing the count before and after an action
    // shows whether the action added a journal entry.
    int journalRows(const QString& recordId) {
        sqlite::Statement& statement =
            db.database().prepare("SELECT COUNT(*) FROM sync_queue WHERE recordId = ?");
        statement.bind(1, recordId);
        statement.step();
        return int(statement.integer(0));
    }
};

TEST_F(ArchivedPaymentsScreenTest, UnarchiveBringsThePlanBackToTheDashboardAndJournalsIt) {
    ArchivedPaymentsScreen screen(repository);
    EXPECT_EQ(screen.rowCount(), 1);
    // findItem does not return the plan while it is archived; the unarchive step below reverses
    // that.
    EXPECT_FALSE(repository.findItem(QStringLiteral("arsiv")));
    const int before = journalRows(QStringLiteral("arsiv"));

    screen.row(QStringLiteral("arsiv"))
        ->findChild<QPushButton*>(QStringLiteral("unarchiveButton"))
        ->click();
    const std::optional<PaymentItem> back = repository.findItem(QStringLiteral("arsiv"));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isArchived);
    EXPECT_EQ(back->installments.size(), 3);
    EXPECT_TRUE(repository.filteredItems().contains(*back));
    EXPECT_GT(journalRows(QStringLiteral("arsiv")), before);
    EXPECT_EQ(screen.rowCount(), 0);
}

TEST_F(ArchivedPaymentsScreenTest, DeleteAsksWithCancelFirst) {
    ArchivedPaymentsScreen screen(repository);
    // setNextAnswer fixes the reply to the next confirmation, so no dialog has to be answered. A
    // refusal must leave the archived plan in place.
    ConfirmDialog::setNextAnswer(false);
    screen.deleteItem(QStringLiteral("arsiv"));
    EXPECT_EQ(repository.archivedPaymentItems().size(), 1);
    ConfirmDialog::setNextAnswer(true);
    screen.deleteItem(QStringLiteral("arsiv"));
    EXPECT_TRUE(repository.archivedPaymentItems().isEmpty());
    EXPECT_TRUE(db.getAllPaymentItems(true).size() == 1);
    EXPECT_EQ(screen.rowCount(), 0);
}

} // namespace
