/*
 * A base gtest fixture for UI tests that need data. It freezes the clock, builds TestServices from
 * an optional sync config and platform services, writes the default categories straight into the
 * database and reloads the repository. store() writes an item the same way, loaded() reads one
 * back, and child()/text() find named widgets. Members initialize in declaration order: the clock
 * comes before the services, and db and repository refer into services, so they must follow it.
 */
#pragma once

#include "data/models/category.h"
#include "data/repositories/payment_repository.h"
#include "support/clock_fixture.h"
#include "support/test_services.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

// A repository over a fresh database with the default categories, the clock frozen at
// 10 March 2025 14:30 local time.
class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(SyncConfig cloud = {}, PlatformServices platform = Platform::unavailable())
        : services(std::move(cloud), std::move(platform)) {
        for (const Category& category : Category::defaultCategories())
            db.insertCategory(category);
        // The categories go through db, not the repository, so this reload is what makes them
        // visible to the repository.
        repository.reloadAfterSync();
    }

    void store(const PaymentItem& item) {
        db.insertPaymentItem(item);
        repository.reloadAfterSync();
    }
    // Calls value() on the lookup, so it expects the id to exist.
    PaymentItem loaded(const QString& id) const { return repository.findItem(id).value(); }

    template <typename T = QWidget> static T* child(QWidget* parent, const char* name) {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(QWidget* parent, const char* name) {
        QLabel* label = child<QLabel>(parent, name);
        // After child() has recorded the failure, a missing label gives an empty string instead of
        // a null dereference.
        return label ? label->text() : QString();
    }

    ScopedClock clock{DateTime::local(2025, 3, 10, 14, 30)};
    TestServices services;
    SqliteHelper& db = services->store();
    PaymentRepository& repository = services->repository();
};
