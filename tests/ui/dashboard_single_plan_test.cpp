// After a write that touched one plan, the dashboard moves that plan's rows alone; what it shows
// must equal a dashboard built afresh over the same data, whatever the filters, search, sort
// order, open groups and selection.

#include "ui/dashboard/payment_list_model.h"
#include "ui/dashboard/totals_strip.h"
#include "ui/widgets/upcoming_section.h"

#include "dashboard_fixture.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <functional>
#include <optional>
#include <vector>

namespace {

// One parameter of the suite: the list state under which every write is checked. Sort order,
// search and category belong to the repository; filter, open groups and selection belong to the
// dashboard body.
struct Setting {
    const char* name = "";
    StatusFilter filter = StatusFilter::all;
    SortOrder order = SortOrder::upcoming;
    QString search = {};
    std::optional<QString> category = {};
    QStringList expanded = {}; // every group that will ever exist when empty
    QStringList selected = {}; // multi-select mode with these items
};

// Includes cat_yeni, which only exists after the add step. Opening it ahead of time means the new
// group also shows its cards.
const QStringList kAllGroups = {QStringLiteral("cat_arac"), QStringLiteral("cat_daire"),
                                QStringLiteral("cat_tatil"), QStringLiteral("cat_yeni")};

// What a row shows and which record it holds.
QString describe(const PaymentListModel::Row& row) {
    // Joins every shown field of a row with '|'. Two dashboards can then be compared as string
    // lists, and a mismatch prints a readable row; header rows start with "group" and cards are
    // indented.
    const bool header = row.kind == PaymentListModel::Kind::groupHeader;
    return (header ? QStringLiteral("group ") : QStringLiteral("  card ")) + row.categoryId + u'|' +
           row.category.name + u'|' + QString::number(row.itemCount) + u'|' + row.sumText + u'|' +
           QString::number(row.expanded) + u'|' + QString::number(row.lastInGroup) + u'|' +
           row.item.id + u'|' + (row.installment ? row.installment->id : QString());
}

// A key that stays the same across a write: the category id for a group header, the item id for a
// card. It tells whether a persistent index still points at the same row.
QString identity(const PaymentListModel::Row& row) {
    return row.kind == PaymentListModel::Kind::groupHeader ? QStringLiteral("g:") + row.categoryId
                                                           : QStringLiteral("c:") + row.item.id;
}

// Each parameter instance runs the same write sequence over the same data, only under a different
// list state.
class DashboardSinglePlanTest : public DashboardFixture,
                                public ::testing::WithParamInterface<Setting> {
protected:
    // Three groups: a car loan with an overdue instalment and a subscription, a fully paid fee,
    // a gym and a plan due with the subscription, and a holiday alone in its group.
    void seed() {
        // The ids given here are the ones the writes below name. Their instalments are referred to
        // as id-i1, id-i2 and so on.
        store({plan(QStringLiteral("car"), QStringLiteral("Kredi Araba"),
                    QStringLiteral("cat_arac"), 4, kToday.addDays(-20)),
               plan(QStringLiteral("sub"), QStringLiteral("Netflix"), QStringLiteral("cat_arac"), 3,
                    kToday.addDays(5)),
               plan(QStringLiteral("flat"), QStringLiteral("Aidat"), QStringLiteral("cat_daire"), 2,
                    kToday.addDays(-60), 2),
               plan(QStringLiteral("gym"), QStringLiteral("Spor Kredi"),
                    QStringLiteral("cat_daire"), 3, kToday.addDays(12)),
               // Due on the subscription's days: equal days keep the plans' order.
               plan(QStringLiteral("twin"), QStringLiteral("İkiz"), QStringLiteral("cat_daire"), 3,
                    kToday.addDays(5)),
               plan(QStringLiteral("solo"), QStringLiteral("Tatil"), QStringLiteral("cat_tatil"), 2,
                    kToday.addDays(40))});
    }

    // The repository side of a setting. The fresh dashboard reads the same repository, so this is
    // applied once for both.
    static void apply(const Setting& setting, PaymentRepository& repository) {
        repository.setSortOrder(setting.order);
        repository.setSearchQuery(setting.search);
        repository.setSelectedCategory(setting.category);
    }

    // The body side lives in each body's own state, so the fresh dashboard in check needs it
    // applied again.
    static void apply(const Setting& setting, DashboardBody& target) {
        DashboardListState& state = target.state();
        state.setStatusFilter(setting.filter);
        // toggleExpanded flips a group, so this opens groups only if they all start closed.
        for (const QString& id : setting.expanded.isEmpty() ? kAllGroups : setting.expanded)
            state.toggleExpanded(id);
        // The first id enters multi-select mode and later ids are added to the selection. For
        // example, {"car", "gym"} enters with car and then adds gym.
        for (const QString& id : setting.selected) {
            if (state.isMultiSelectMode())
                state.toggleSelectItem(id);
            else
                state.enterMultiSelectMode(id);
        }
    }

    // Runs one single-plan write and compares the dashboard with a fresh one afterwards.
    void check(const QString& step, const QString& itemId, const std::function<void()>& write) {
        SCOPED_TRACE(step.toStdString());
        PaymentListModel& model = *list().model();
        // Before the write, records a persistent index and an identity for every row except the
        // written plan's own cards. Those rows must survive the write without being rebuilt.
        std::vector<std::pair<QPersistentModelIndex, QString>> untouched;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.row(row).kind == PaymentListModel::Kind::card &&
                model.row(row).item.id == itemId)
                continue;
            untouched.emplace_back(QPersistentModelIndex(model.index(row)),
                                   identity(model.row(row)));
        }
        // A single-plan write must insert, remove or move rows; a model reset here would also
        // invalidate every recorded index.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        write();
        settle();

        // Built after the write and the settle, so it shows the data the incremental update should
        // have reached.
        DashboardBody fresh(theme, repository);
        apply(GetParam(), fresh);
        const PaymentListModel& expected = *fresh.listSection()->model();
        QStringList shown;
        QStringList built;
        QSet<QString> identities;
        for (const PaymentListModel::Row& row : model.rows())
            shown.append(describe(row));
        for (const PaymentListModel::Row& row : expected.rows()) {
            built.append(describe(row));
            identities.insert(identity(row));
        }
        // Asserted so that a mismatch stops here, before the row-by-row loop that assumes equal
        // row counts.
        ASSERT_EQ(shown, built);
        // Compares the whole item, since describe only includes its id.
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.row(row).item, expected.row(row).item) << row;

        EXPECT_EQ(resets.count(), 0);
        for (const auto& [index, id] : untouched) {
            // A group the plan left empty goes; every other row keeps its index.
            if (!identities.contains(id)) {
                EXPECT_FALSE(index.isValid()) << id.toStdString();
                continue;
            }
            // A surviving row may have shifted position, but its index must still be valid and
            // point at the same group or plan.
            ASSERT_TRUE(index.isValid()) << id.toStdString();
            EXPECT_EQ(identity(model.row(index.row())), id);
        }

        PaymentListSection& mine = list();
        PaymentListSection& theirs = *fresh.listSection();
        // Beyond the rows, the count label, the filtered count, the empty state and every totals
        // figure must equal the fresh dashboard's.
        EXPECT_EQ(mine.countLabel()->text(), theirs.countLabel()->text());
        EXPECT_EQ(mine.filteredCount(), theirs.filteredCount());
        EXPECT_EQ(mine.emptyState()->isVisibleTo(body.get()),
                  theirs.emptyState()->isVisibleTo(&fresh));
        // Member-function pointers let each label getter be called on both strips in one loop.
        for (auto label :
             {&TotalsStrip::plannedLabel, &TotalsStrip::paidLabel, &TotalsStrip::pendingLabel,
              &TotalsStrip::overdueLabel, &TotalsStrip::countBadge})
            EXPECT_EQ((body->totals()->*label)()->text(), (fresh.totals()->*label)()->text());
        UpcomingSection& strip = *body->upcoming();
        const bool stripShown = strip.isVisibleTo(body.get());
        EXPECT_EQ(stripShown, fresh.upcoming()->isVisibleTo(&fresh));
        // The strip's count label is compared only while the strip is shown.
        if (stripShown) {
            EXPECT_EQ(strip.countLabel()->text(), fresh.upcoming()->countLabel()->text());
        }
        // Upcoming groups must match in number and order, each with the same key and entries.
        ASSERT_EQ(strip.groups().size(), fresh.upcoming()->groups().size());
        for (qsizetype g = 0; g < strip.groups().size(); ++g) {
            EXPECT_EQ(strip.groups()[g].key, fresh.upcoming()->groups()[g].key);
            EXPECT_EQ(strip.groups()[g].entries, fresh.upcoming()->groups()[g].entries);
        }
    }

    // paid defaults to true; passing false marks the instalment unpaid again.
    void pay(const QString& installmentId, bool paid = true) {
        repository.toggleInstallmentPaid(installmentId, paid);
    }
};

// The whole sequence runs in one dashboard, so each check starts from the rows left by the
// previous write.
TEST_P(DashboardSinglePlanTest, EachWriteMovesOnePlanAsAFreshDashboardShowsIt) {
    seed();
    open();
    apply(GetParam(), repository);
    apply(GetParam(), *body);
    settle();
    // In Fatal mode the tester aborts the test as soon as the model emits an inconsistent row
    // signal during any of the writes.
    QAbstractItemModelTester tester(list().model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString car = QStringLiteral("car");

    // The car loan moves behind the subscription, then its group falls behind the gym's and
    // comes back.
    check(QStringLiteral("pay"), car, [&] { pay(QStringLiteral("car-i1")); });
    check(QStringLiteral("pay another"), QStringLiteral("sub"),
          [&] { pay(QStringLiteral("sub-i1")); });
    check(QStringLiteral("pay twice more"), car, [&] { pay(QStringLiteral("car-i2")); });
    check(QStringLiteral("group moves"), car, [&] { pay(QStringLiteral("car-i3")); });
    // Unpaying car-i2 reverses one of the earlier payments.
    check(QStringLiteral("unpay"), car, [&] { pay(QStringLiteral("car-i2"), false); });

    // A plan in a group of its own, due first.
    PaymentItem added = plan(QStringLiteral("new"), QStringLiteral("Yeni Kredi"),
                             QStringLiteral("cat_yeni"), 2, kToday.addDays(2));
    // The new plan is the only one in cat_yeni, so this write also adds a group header.
    check(QStringLiteral("add"), added.id, [&] { repository.addPaymentItem(added); });

    // Moving the gym plan to cat_tatil takes its card from one group to another.
    PaymentItem moved = repository.findItem(QStringLiteral("gym")).value();
    moved.categoryId = QStringLiteral("cat_tatil");
    check(QStringLiteral("edit into another group"), moved.id,
          [&] { repository.updatePaymentItem(moved); });

    const PaymentItem sub = repository.findItem(QStringLiteral("sub")).value();
    check(QStringLiteral("archive"), sub.id, [&] {
        repository.updatePaymentItem(
            sub.copyWith(Clock::nowUtc(), std::nullopt, std::nullopt, true));
    });
    check(QStringLiteral("delete"), QStringLiteral("solo"),
          [&] { repository.deletePaymentItem(QStringLiteral("solo")); });
    // The added plan is alone in cat_yeni, so its group header goes as well. The untouched check
    // then expects that header's recorded index to be invalid.
    check(QStringLiteral("delete the group's last plan"), added.id,
          [&] { repository.deletePaymentItem(added.id); });

    // Fully paid: leaves the pending list, joins the paid one.
    for (const QString& id :
         {QStringLiteral("gym-i1"), QStringLiteral("gym-i2"), QStringLiteral("gym-i3")})
        check(QStringLiteral("pay ") + id, QStringLiteral("gym"), [&] { pay(id); });
    check(QStringLiteral("stop"), car, [&] { repository.stopInstallmentsFromNumber(car, 4); });
}

// Eight settings. The lambda turns each setting's name into the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Settings, DashboardSinglePlanTest,
    ::testing::Values(Setting{.name = "everyGroupOpen"},
                      Setting{.name = "pending", .filter = StatusFilter::pending},
                      Setting{.name = "paid", .filter = StatusFilter::paid},
                      Setting{.name = "search", .search = QStringLiteral("kredi")},
                      Setting{.name = "category", .category = QStringLiteral("cat_daire")},
                      Setting{.name = "oneGroupOpenAndSelection",
                              .expanded = {QStringLiteral("cat_arac")},
                              .selected = {QStringLiteral("car"), QStringLiteral("gym")}},
                      Setting{.name = "recentlyPaid", .order = SortOrder::recentlyPaid},
                      Setting{.name = "newest", .order = SortOrder::newest}),
    [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

// Plain fixture without parameters, for writes that touch many plans at once.
class DashboardBulkTest : public DashboardFixture {};

// Many plans changed in one turn (a bulk delete) redraw the whole list once.
TEST_F(DashboardBulkTest, ManyChangedPlansInOneTurnRedrawTheWholeList) {
    QList<PaymentItem> plans;
    // Two more plans than DashboardBody::kMaxSinglePlanUpdates, so the deletions below exceed that
    // limit within one turn.
    for (int n = 0; n < DashboardBody::kMaxSinglePlanUpdates + 2; ++n)
        plans.append(plan(QStringLiteral("p%1").arg(n), QStringLiteral("Plan %1").arg(n),
                          QStringLiteral("cat_arac"), 2, kToday.addDays(n)));
    store(plans);
    open();
    expandAll();
    QSignalSpy resets(list().model(), &QAbstractItemModel::modelReset);
    // All deletions run before settle, so they land in the same turn.
    for (const PaymentItem& item : plans)
        repository.deletePaymentItem(item.id);
    settle();
    // Exactly one reset redraws the list, and afterwards the list is empty and shows its empty
    // state.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(list().model()->rowCount(), 0);
    EXPECT_TRUE(list().emptyState()->isVisibleTo(body.get()));
}

} // namespace
