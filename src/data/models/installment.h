#pragma once

#include "core/utils/date_time.h"
#include "data/models/row_map.h"

#include <QString>

#include <optional>

// One dated payment of a plan.
struct Installment {
    QString id;
    QString paymentItemId;
    int installmentNumber = 1;
    int totalInstallments = 1;
    double amount = 0;
    DateTime dueDate;
    bool isPaid = false;
    std::optional<DateTime> paidDate;
    bool isCancelled = false;
    std::optional<DateTime> cancelledDate;
    std::optional<DateTime> customAlertDate;
    bool isVoiceAlertEnabled = false;
    std::optional<QString> alertEmail;
    bool isEmailAlertEnabled = false;
    std::optional<QString> notes;
    DateTime updatedAt;

    RowMap toMap() const;
    static Installment fromMap(const RowMap& map); // throws FormatError
    Installment copyWith(DateTime newUpdatedAt) const;

    // Whole calendar days from today to the due date; negative when overdue.
    int daysRemaining() const;
    int daysRemainingFrom(QDate today) const;

    bool operator==(const Installment&) const = default;
};
