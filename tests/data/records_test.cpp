#include "core/utils/errors.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"

#include <gtest/gtest.h>

namespace {

// Parses the JSON text into a RowMap and reads a PaymentItem from it. A FormatError thrown by
// fromMap reaches the caller unchanged.
PaymentItem readItem(const char* json) {
    return PaymentItem::fromMap(RowMap::parse(json));
}

TEST(PaymentItemReading, rulesForTolerantFields) {
    // Pins the clock, so a missing or unreadable createdAt falls back to a known instant.
    ScopedClock clock(DateTime::local(2025, 3, 15, 10));

    // An unrecognised period text maps to customInstallments, while a missing period (the empty
    // map below) gives oneTime.
    const PaymentItem weekly = readItem(R"({"period":"weekly"})");
    EXPECT_EQ(weekly.period, PaymentPeriod::customInstallments);

    const PaymentItem empty = readItem(R"({})");
    EXPECT_EQ(empty.period, PaymentPeriod::oneTime);
    EXPECT_EQ(empty.id, QString());
    EXPECT_EQ(empty.currency, QStringLiteral("TRY"));
    EXPECT_EQ(empty.installmentCount, 1);
    EXPECT_EQ(empty.dueDayOfMonth, 1);
    EXPECT_EQ(empty.reminderThresholds, (QList<int>{30, 7, 1, 0}));
    EXPECT_FALSE(empty.totalAmount.has_value());
    EXPECT_FALSE(empty.subCategory.has_value());
    EXPECT_EQ(empty.createdAt, Clock::nowUtc());
    EXPECT_TRUE(empty.createdAt.isUtc());

    // Each comma list is read entry by entry, and the two lists fall back differently. In
    // installmentMonths the unreadable "x" becomes 1, so "1,x,7" gives {1,1,7}. In
    // reminderThresholds the empty entry becomes 0, so "30,,1" gives {30,0,1}. A numeric title is
    // turned into text, and an integer totalAmount is accepted as a double.
    const PaymentItem lists = readItem(
        R"({"installmentMonths":"1,x,7","reminderThresholds":"30,,1","title":12,"totalAmount":4500})");
    EXPECT_EQ(lists.installmentMonths, (QList<int>{1, 1, 7}));
    EXPECT_EQ(lists.reminderThresholds, (QList<int>{30, 0, 1}));
    EXPECT_EQ(lists.title, QStringLiteral("12"));
    EXPECT_EQ(lists.totalAmount, 4500.0);

    // An empty thresholds text falls back to the default list, but an empty month text gives an
    // empty list.
    EXPECT_EQ(readItem(R"({"reminderThresholds":""})").reminderThresholds,
              (QList<int>{30, 7, 1, 0}));
    EXPECT_TRUE(readItem(R"({"installmentMonths":""})").installmentMonths.isEmpty());

    // A text "1" is not true for item flags; a boolean or the number 1 is.
    const PaymentItem flags =
        readItem(R"({"isArchived":"1","isAutoRenew":true,"isStopped":1,"createdAt":"dün"})");
    EXPECT_FALSE(flags.isArchived);
    EXPECT_TRUE(flags.isAutoRenew);
    EXPECT_TRUE(flags.isStopped);
    // An unreadable createdAt text falls back to the pinned time, just as a missing one does.
    EXPECT_EQ(flags.createdAt, Clock::nowUtc());

    // Offsets are converted to UTC for the two stamps.
    EXPECT_EQ(readItem(R"({"updatedAt":"2025-01-01T03:00:00+03:00"})").updatedAt.toIso(),
              QStringLiteral("2025-01-01T00:00:00.000Z"));
}

// Each case holds one field with the wrong JSON type. Reading it must throw FormatError, and the
// message must contain the key, or "installments" for errors inside nested installment entries.
TEST(PaymentItemReading, wrongTypesFailWithTheFieldName) {
    const char* cases[] = {
        R"({"totalAmount":"4500"})",
        R"({"installmentCount":2.0})",
        R"({"dueDayOfMonth":"5"})",
        R"({"installmentMonths":7})",
        R"({"installments":[{"amount":"x"}]})",
        R"({"installments":[5]})",
    };
    for (const char* json : cases) {
        try {
            readItem(json);
            ADD_FAILURE() << "accepted " << json;
        } catch (const FormatError& error) {
            // Each case has a single key, so the first key of the parsed map is the offending
            // field.
            const std::string key = RowMap::parse(json).begin().key();
            const std::string message = error.what();
            EXPECT_TRUE(message.find("installments") != std::string::npos ||
                        message.find(key) != std::string::npos)
                << message;
        }
    }
}

// The message quotes the field name and reports the JSON type it found, so 2.0 for a count is
// rejected as a number.
TEST(PaymentItemReading, typeErrorsReadAsTurkish) {
    try {
        readItem(R"({"installmentCount":2.0})");
        ADD_FAILURE() << "accepted a real count";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("'installmentCount' tam sayı olmalı, number bulundu"));
    }
}

// Installments stored as JSON text are parsed. Inside an installment, isPaid accepts the text "1",
// unlike the item flags above.
TEST(PaymentItemReading, nestedListsFromJsonTextOrArguments) {
    const PaymentItem item = readItem(
        R"({"id":"p","installments":"[{\"id\":\"a\",\"isPaid\":\"1\"},{\"id\":\"b\",\"isPaid\":1}]"})");
    ASSERT_EQ(item.installments.size(), 2);
    EXPECT_TRUE(item.installments[0].isPaid);
    EXPECT_TRUE(item.installments[1].isPaid);
    // Text that does not parse as JSON gives an empty installment list rather than an error.
    EXPECT_TRUE(readItem(R"({"installments":"not json"})").installments.isEmpty());

    Installment given;
    given.id = QStringLiteral("given");
    // An installment list passed as an argument replaces the one in the map.
    const PaymentItem passed =
        PaymentItem::fromMap(RowMap::parse(R"({"installments":[{"id":"ignored"}]})"), {given});
    ASSERT_EQ(passed.installments.size(), 1);
    EXPECT_EQ(passed.installments[0].id, QStringLiteral("given"));
}

TEST(InstallmentReading, flagsAndFallbacks) {
    ScopedClock clock(DateTime::local(2025, 3, 15, 10));
    for (const char* paid : {"true", "1", "\"1\""}) {
        const std::string json = std::string(R"({"isPaid":)") + paid + "}";
        EXPECT_TRUE(Installment::fromMap(RowMap::parse(json)).isPaid) << paid;
    }
    // An unreadable dueDate falls back to the pinned time in local form, not UTC. The amount
    // defaults to 0 and the installment number to 1.
    const Installment fallback = Installment::fromMap(RowMap::parse(R"({"dueDate":"?"})"));
    EXPECT_EQ(fallback.dueDate, Clock::now());
    EXPECT_FALSE(fallback.dueDate.isUtc());
    EXPECT_EQ(fallback.amount, 0.0);
    EXPECT_EQ(fallback.installmentNumber, 1);
}

TEST(ReminderAndCategoryReading, strictFields) {
    // A Reminder needs a readable scheduledDate and a text id. A missing date, an unparseable date
    // or a numeric id each throws.
    EXPECT_THROW(
        Reminder::fromMap(RowMap::parse(R"({"id":"r","installmentId":"i","paymentItemId":"p"})")),
        FormatError);
    EXPECT_THROW(Reminder::fromMap(RowMap::parse(
                     R"({"id":"r","installmentId":"i","paymentItemId":"p","scheduledDate":"x"})")),
                 FormatError);
    EXPECT_THROW(
        Reminder::fromMap(RowMap::parse(
            R"({"id":5,"installmentId":"i","paymentItemId":"p","scheduledDate":"2025-01-01"})")),
        FormatError);
    // A scheduledDate without a zone suffix is accepted, and daysBefore defaults to 0 when absent.
    const Reminder reminder = Reminder::fromMap(RowMap::parse(
        R"({"id":"r","installmentId":"i","paymentItemId":"p","scheduledDate":"2025-01-01T09:30:00.000","isTriggered":"1"})"));
    EXPECT_TRUE(reminder.isTriggered);
    EXPECT_EQ(reminder.daysBefore, 0);

    // This map has no name and a three-digit colour, and reading it throws.
    EXPECT_THROW(
        Category::fromMap(RowMap::parse(R"({"id":"c","iconKey":"home","colorHex":"FFF"})")),
        FormatError);
    const Category category = Category::fromMap(RowMap::parse(
        R"({"id":"c","name":"N","iconKey":"home","colorHex":"#1E88E5","isDefault":true,"isArchived":1,"subcategories":"A,,B"})"));
    EXPECT_FALSE(category.isDefault); // only the number 1 counts
    EXPECT_TRUE(category.isArchived);
    // Empty entries are dropped from subcategories, unlike in reminderThresholds, where they
    // become 0.
    EXPECT_EQ(category.subcategories, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(Category, colourAndIcon) {
    // argbFromHex accepts text with or without '#' and sets full alpha, so "1E88E5" gives
    // 0xFF1E88E5. Unreadable text gives the fixed grey 0xFF9E9E9E. Unknown icon keys map to
    // "category".
    EXPECT_EQ(Category::argbFromHex(QStringLiteral("1E88E5")),
              Category::argbFromHex(QStringLiteral("#1E88E5")));
    EXPECT_EQ(Category::argbFromHex(QStringLiteral("1E88E5")), 0xFF1E88E5u);
    EXPECT_EQ(Category::argbFromHex(QStringLiteral("mavi")), 0xFF9E9E9Eu);
    EXPECT_EQ(Category::iconNameForKey(QStringLiteral("psych")), QStringLiteral("auto_awesome"));
    EXPECT_EQ(Category::iconNameForKey(QStringLiteral("receipt")), QStringLiteral("receipt_long"));
    EXPECT_EQ(Category::iconNameForKey(QStringLiteral("nope")), QStringLiteral("category"));

    // The default list has four entries in a fixed order, which the index checks depend on.
    const QList<Category> defaults = Category::defaultCategories();
    ASSERT_EQ(defaults.size(), 4);
    EXPECT_EQ(defaults[1].name, QStringLiteral("Daire / Gayrimenkul"));
    EXPECT_EQ(defaults[3].subcategories.size(), 6);
}

TEST(Records, mapRoundTrip) {
    ScopedClock clock(DateTime::local(2025, 3, 15, 10));
    PaymentItem item = makeItem(QStringLiteral("p1"), 3, QDate(2025, 1, 31));
    item.subCategory = QStringLiteral("Kasko");
    item.notes = QStringLiteral("Not: ğüşiöç");
    item.installmentMonths = {1, 7};
    item.installments[0].isPaid = true;
    // A stamp with six fractional digits must come back equal after the round trip.
    item.installments[0].paidDate = *DateTime::parse(u"2025-02-01T08:00:00.123456Z");
    item.installments[1].customAlertDate = DateTime::local(2025, 2, 27, 14, 5);
    item.installments[1].alertEmail = QStringLiteral("a@b.c");
    item.stoppedDate = Clock::nowUtc();

    const PaymentItem back = PaymentItem::fromMap(item.toMap(), item.installments, item.reminders);
    EXPECT_EQ(back, item);
    EXPECT_EQ(PaymentItem::fromMap(item.toDocumentMap()), item);
    EXPECT_TRUE(PaymentItem::fromMap(item.toMap()).installments.isEmpty());

    const Category category = Category::defaultCategories().first();
    EXPECT_EQ(Category::fromMap(category.toMap()), category);

    // Key order is part of the exchanged format.
    std::vector<std::string> keys;
    // The map must have 22 keys, with id first and updatedAt last.
    const RowMap map = item.toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "updatedAt");
    EXPECT_EQ(keys.size(), 22u);
}

TEST(PaymentItem, derivedValues) {
    ScopedClock clock(DateTime::local(2025, 3, 15, 10));
    // With the clock at 15 March, installments fall due on 10 March, 10 April and 10 May. That
    // gives daysRemaining of -5 for the first and 16 + 10 = 26 for the second.
    PaymentItem item = makeItem(QStringLiteral("p"), 3, QDate(2025, 3, 10));
    EXPECT_FALSE(item.isFullyPaid());
    EXPECT_EQ(item.nextPendingInstallment()->installmentNumber, 1);
    EXPECT_EQ(item.installments[0].daysRemaining(), -5);
    EXPECT_EQ(item.installments[1].daysRemaining(), 26);

    // nextPendingInstallment skips both paid and cancelled installments. isFullyPaid is true once
    // every installment is paid or cancelled.
    item.installments[0].isPaid = true;
    item.installments[1].isCancelled = true;
    EXPECT_EQ(item.nextPendingInstallment()->installmentNumber, 3);
    item.installments[2].isCancelled = true;
    EXPECT_FALSE(item.nextPendingInstallment().has_value());
    EXPECT_TRUE(item.isFullyPaid());
    EXPECT_EQ(item.paidInstallmentCount(), 1);
    EXPECT_EQ(item.cancelledInstallmentCount(), 2);

    // With no installments at all, the item does not count as fully paid.
    item.installments.clear();
    EXPECT_FALSE(item.isFullyPaid());
}

} // namespace
