#pragma once

#include "core/utils/date_time.h"
#include "data/models/installment.h"
#include "data/models/payment_item.h"
#include "data/models/payment_period.h"
#include "data/models/record_limits.h"
#include "data/models/reminder.h"

#include <QList>
#include <QString>

#include <optional>

// Turning a plan's parameters into dated instalments and reminders. Pure functions over
// values (apart from new ids and the clock's "now" as updatedAt): the add/edit form, the
// default data, the repository and kavrelctl all call them.

// Most instalments and reminder thresholds one plan may have (record_limits.h). Generation
// refuses more, so no document or stored plan can make it allocate without bound.
inline constexpr int kMaxInstallments = record_limits::kMaxInstallments;
inline constexpr int kMaxReminderThresholds = record_limits::kMaxReminderThresholds;

// Reminders fire at this local time on their day.
inline constexpr int kReminderHour = 9;
inline constexpr int kReminderMinute = 30;

// The instalments of a plan, in order of number, each due at local midnight. Throws
// KavrelError when there is no start date or the count is above kMaxInstallments. `customAmounts`
// is used only when it has exactly as many entries as the count used; ids of `existingInstallments`
// are reused by number.
QList<Installment>
generateInstallments(const QString& itemId, PaymentPeriod period, int count,
                     const QList<int>& months, int dueDay, std::optional<double> totalAmount,
                     const std::optional<DateTime>& startDate,
                     const std::optional<QList<double>>& customAmounts = std::nullopt,
                     const std::optional<QList<Installment>>& existingInstallments = std::nullopt);

// One reminder per instalment and threshold, at 09:30 on the calendar day `threshold` days
// before the due date. Always new ids. Throws KavrelError for more than kMaxReminderThresholds.
QList<Reminder> generateReminders(const QString& itemId, const QList<Installment>& installments,
                                  const QList<int>& thresholds);

// The new instalments, where an old one of the same number was paid carrying its paid state.
QList<Installment> mergeInstallmentsWithPaidState(const QList<Installment>& oldInstallments,
                                                  const QList<Installment>& newInstallments);

// Renewal of auto-renewing plans whose schedule has run out.
// True when the item is due for renewal at `now`.
bool needsRenewal(const PaymentItem& item, const DateTime& now);
// Start date of the next period. Plans with consecutive months continue with the month after
// the last instalment; the others restart a year (two for everyTwoYears) after it.
DateTime renewalStartDate(const PaymentItem& item);
// The renewed item: new schedule from renewalStartDate, not stopped, updatedAt = now (UTC).
// When the period's instalments had different amounts (the price changed within it), every
// new instalment takes the last one's amount and the total follows.
PaymentItem renewedItem(const PaymentItem& item);
// The finished period of a plan about to be renewed, as a plan of its own: a new id, the
// period's years after the title, the old instalments (new ids, states kept), no reminders,
// not auto-renewing, created just before the plan so that it sorts right after it. It keeps
// the paid history in the lists, totals and reports, and travels like any other plan.
PaymentItem finishedPeriodItem(const PaymentItem& item);
