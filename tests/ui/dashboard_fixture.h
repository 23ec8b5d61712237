/*
 * Shared base for dashboard body tests: it freezes the clock, builds a fresh database through
 * TestServices, and offers helpers to seed items, open the body and click inside its payment list.
 * Items are seeded with store before open, which initialises the repository and only then builds
 * the body. Each interaction helper ends in settle so the body's deferred updates reach the
 * widgets before a test checks them.
 */
#pragma once

#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/test_services.h"
#include "ui/dashboard/dashboard_body.h"
#include "ui/dashboard/payment_list_section.h"
#include "ui/dashboard/payment_list_view.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A dashboard body over a fresh database, with the clock frozen on 10 March 2026.
class DashboardFixture : public ::testing::Test {
protected:
    static inline const QDate kToday{2026, 3, 10};

    explicit DashboardFixture(SyncConfig cloud = {})
        : services(std::move(cloud)) {}

    // Declared first so the clock is frozen before the services and the repository are built.
    ScopedClock clock{DateTime::local(2026, 3, 10, 10, 0, 0)};
    TestServices services;
    // These references rely on services being declared above them, since members initialise in
    // declaration order.
    SqliteHelper& db = services->store();
    SettingsStore& settings = services->settings();
    ThemeProvider theme{settings};
    PaymentRepository& repository = services->repository();
    std::unique_ptr<DashboardBody> body;

    // An item titled `title` in `categoryId` with `count` monthly instalments of 100 from
    // `firstDue`, the first `paid` of them paid.
    static PaymentItem plan(const QString& id, const QString& title, const QString& categoryId,
                            int count, QDate firstDue, int paid = 0) {
        // Worked example: plan(id, title, cat, 3, 1 March, 2) marks instalments 1 and 2 paid,
        // dated 1 March and 1 April in local time and stored as UTC; paid may not exceed count, as
        // installments is indexed directly.
        PaymentItem item = makeItem(id, count, firstDue);
        item.title = title;
        item.categoryId = categoryId;
        for (int n = 0; n < paid; ++n) {
            item.installments[n].isPaid = true;
            item.installments[n].paidDate = DateTime::local(firstDue.addMonths(n)).toUtc();
        }
        return item;
    }

    // Writes straight to the database, so the items reach the repository only at its next
    // initialize.
    void store(const QList<PaymentItem>& items) {
        for (const PaymentItem& item : items)
            db.insertPaymentItem(item);
    }

    DashboardBody& open(int width = 1000, int height = 900) {
        // The repository is loaded before the body exists, so the body starts from the stored
        // items.
        repository.initialize();
        body = std::make_unique<DashboardBody>(theme, repository);
        body->resize(width, height);
        body->show();
        settle();
        return *body;
    }

    // Lets the gathered repository changes reach the screen.
    static void settle() {
        // A second pass handles work posted while the first pass ran.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    PaymentListSection& list() { return *body->listSection(); }
    PaymentListView& view() { return *list().view(); }

    void click(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
        // ASSERT in a void helper returns only from the helper; the calling test goes on but is
        // marked failed.
        ASSERT_FALSE(point.isNull());
        QTest::mouseClick(view().viewport(), Qt::LeftButton, modifiers, point);
        settle();
    }
    void rightClick(const QPoint& point) {
        ASSERT_FALSE(point.isNull());
        QTest::mousePress(view().viewport(), Qt::RightButton, {}, point);
        QTest::mouseRelease(view().viewport(), Qt::RightButton, {}, point);
        settle();
    }
    void expandAll() {
        // Expands every group the list currently shows through the body's state, the same path the
        // expand control takes.
        body->state().toggleExpandAll(list().groupCategoryIds());
        settle();
    }
};
