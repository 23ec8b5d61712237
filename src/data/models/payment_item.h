#pragma once

#include "core/utils/date_time.h"
#include "data/models/installment.h"
#include "data/models/payment_period.h"
#include "data/models/reminder.h"
#include "data/models/row_map.h"

#include <QList>
#include <QString>

#include <optional>

// A payment plan: a one-time debt, an instalment plan or a subscription.
struct PaymentItem {
    QString id;
    QString title;
    QString categoryId;
    std::optional<QString> subCategory;
    std::optional<double> totalAmount;
    QString currency = QStringLiteral("TRY");
    PaymentPeriod period = PaymentPeriod::oneTime;
    int installmentCount = 1;
    QList<int> installmentMonths;
    int dueDayOfMonth = 1;
    bool isAutoRenew = false;
    std::optional<DateTime> startDate;
    std::optional<DateTime> endDate;
    std::optional<QString> notes;
    std::optional<QString> colorHex;
    std::optional<QString> iconKey;
    QList<int> reminderThresholds{30, 7, 1, 0};
    bool isArchived = false;
    bool isStopped = false;
    std::optional<DateTime> stoppedDate;
    DateTime createdAt;
    DateTime updatedAt;
    QList<Installment> installments;
    QList<Reminder> reminders; // none in the repository's loaded items: the store has them

    // Row map without the two lists.
    RowMap toMap() const;
    // The row map with "installments" and "reminders" appended: the item object of the
    // backup document and the cloud record.
    RowMap toDocumentMap() const;
    // Reads the row map; the lists come from the arguments when not empty, else from the
    // map's "installments" / "reminders" (a list of maps, or JSON text of one).
    static PaymentItem fromMap(const RowMap& map, QList<Installment> installments = {},
                               QList<Reminder> reminders = {}); // throws FormatError

    PaymentItem copyWith(DateTime newUpdatedAt,
                         std::optional<QList<Installment>> newInstallments = std::nullopt,
                         std::optional<QList<Reminder>> newReminders = std::nullopt,
                         std::optional<bool> newIsArchived = std::nullopt) const;

    std::optional<Installment> nextPendingInstallment() const;
    int paidInstallmentCount() const;
    int cancelledInstallmentCount() const;
    bool isFullyPaid() const;

    bool operator==(const PaymentItem&) const = default;
};
