/*
 * Builds payment schedules. generateInstallments turns a period, count, month list and due day
 * into dated instalments, and generateReminders hangs dated reminders on those instalments.
 * mergeInstallmentsWithPaidState carries the paid state over onto a regenerated schedule. For
 * renewal, needsRenewal decides whether a plan is due, renewedItem asks renewalStartDate for the
 * next start and regenerates instalments and reminders from it, and finishedPeriodItem copies the
 * ending period into a plan of its own. All four renewal functions share lastInstallment's notion
 * of the latest due date. Nothing is stored here; only new ids and the clock come from outside.
 */
#include "data/repositories/schedule_generation.h"

#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/uuid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Turns the reminder's local hour and minute into microseconds of the day.
constexpr qint64 kMicrosPerMinute = 60'000'000LL;

// The due day, or the start's day when below 1, lowered to the month's last day.
QDate clampedDate(int year, int month, int dueDay, QDate start) {
    const int wanted = dueDay < 1 ? start.day() : dueDay;
    const QDate first(year, month, 1);
    // For example, dueDay 31 gives 28 February 2023 and 30 April, and dueDay 0 with a start on the
    // 30th gives 29 February 2024.
    return QDate(year, month, std::min(wanted, first.daysInMonth()));
}

// Count after the generator's own defaults for monthly and instalment plans.
int effectiveMonthlyCount(int count, const QList<int>& months) {
    if (count >= 1)
        return count;
    // The result is always at least 1, which keeps the division total / used in
    // generateInstallments defined.
    return months.isEmpty() ? 12 : int(months.size());
}

// True only when generateInstallments would date the instalments from the month list, that is,
// when the list has exactly the effective count of entries; renewalStartDate uses this to tell
// listed months from consecutive ones.
bool usesMonthList(const PaymentItem& item) {
    if (item.period != PaymentPeriod::monthly && item.period != PaymentPeriod::customInstallments)
        return false;
    const int count = effectiveMonthlyCount(item.installmentCount, item.installmentMonths);
    return !item.installmentMonths.isEmpty() && item.installmentMonths.size() == count;
}

// Null when there are no instalments; on equal due dates the one later in the list wins because of
// >=.
const Installment* lastInstallment(const PaymentItem& item) {
    const Installment* last = nullptr;
    for (const Installment& installment : item.installments) {
        if (!last) {
            last = &installment;
            continue;
        }
        // Values with the same zone flag order by their stored form; comparing instants
        // costs a time-zone conversion each, and every payment checks every plan.
        const DateTime& a = installment.dueDate;
        const DateTime& b = last->dueDate;
        const bool later = a.isUtc() == b.isUtc() ? std::pair(a.date(), a.microsOfDay()) >=
                                                        std::pair(b.date(), b.microsOfDay())
                                                  : a >= b;
        if (later)
            last = &installment;
    }
    return last;
}

} // namespace

// Dates are first worked out as calendar days, and only then does each one become an instalment
// numbered from 1, with totalInstallments set to the number of dates so that every instalment of
// one call agrees.
QList<Installment> generateInstallments(const QString& itemId, PaymentPeriod period, int count,
                                        const QList<int>& months, int dueDay,
                                        std::optional<double> totalAmount,
                                        const std::optional<DateTime>& startDate,
                                        const std::optional<QList<double>>& customAmounts,
                                        const std::optional<QList<Installment>>& existing) {
    if (!startDate)
        throw KavrelError(QStringLiteral("Başlangıç tarihi gerekli."));
    // Checked before anything is allocated; the single-instalment periods ignore the count.
    const bool usesCount =
        period != PaymentPeriod::oneTime && period != PaymentPeriod::everyTwoYears;
    // A count of zero or below passes this check and falls to the defaults below.
    if (usesCount && (count > kMaxInstallments || months.size() > kMaxInstallments))
        throw KavrelError(
            QStringLiteral("Taksit sayısı en fazla %1 olabilir.").arg(kMaxInstallments));
    // Only the local calendar day of the start counts; its time of day is dropped.
    const QDate start = startDate->localDate();
    // A missing total gives instalments of 0.
    const double total = totalAmount.value_or(0.0);

    QList<QDate> dates;
    switch (period) {
    case PaymentPeriod::oneTime:
    case PaymentPeriod::everyTwoYears:
        dates.append(start);
        break;
    case PaymentPeriod::yearly:
        // Yearly plans repeat the start month, and a count below 1 still gives one instalment.
        // With a start of 2024-03-10, count 3 and dueDay 0 the dates are 2024-03-10, 2025-03-10
        // and 2026-03-10.
        for (int k = 1; k <= std::max(count, 1); ++k)
            dates.append(clampedDate(start.year() + k - 1, start.month(), dueDay, start));
        break;
    case PaymentPeriod::monthly:
    case PaymentPeriod::customInstallments: {
        const int used = effectiveMonthlyCount(count, months);
        // The month list is used only when its length equals the count in effect; otherwise it is
        // ignored, and the months run on from the start month.
        if (!months.isEmpty() && months.size() == used) {
            for (int month : months) {
                // Every month is checked before any date is built, so a bad entry throws before a
                // partial list exists.
                if (month < 1 || month > 12)
                    throw KavrelError(QStringLiteral("Geçersiz ay: %1").arg(month));
            }
            // Listed months from the start year; each step back in the calendar is a new year.
            int year = start.year();
            for (int k = 0; k < used; ++k) {
                // The list {11, 12, 1, 2} from a 2024 start gives 2024-11, 2024-12, 2025-01 and
                // 2025-02, while a repeated month such as {3, 3} stays in the same year.
                if (k > 0 && months[k] < months[k - 1])
                    ++year;
                dates.append(clampedDate(year, months[k], dueDay, start));
            }
        } else {
            for (int k = 0; k < used; ++k) {
                // m counts months from January of the start year. With a start in March and k =
                // 10, m is 12, which gives year + 1 and month 1, January of the next year.
                const int m = start.month() - 1 + k;
                dates.append(clampedDate(start.year() + m / 12, m % 12 + 1, dueDay, start));
            }
        }
        break;
    }
    }

    const int used = int(dates.size());
    const bool single = period == PaymentPeriod::oneTime || period == PaymentPeriod::everyTwoYears;
    // Custom amounts never apply to single-instalment periods, and a list of the wrong length is
    // passed over in favour of an even split.
    const bool custom = !single && customAmounts && customAmounts->size() == used;
    // One timestamp is taken for the whole batch, so every instalment carries the same updatedAt.
    const DateTime now = Clock::nowUtc();

    QList<Installment> result;
    result.reserve(used);
    for (int k = 1; k <= used; ++k) {
        Installment installment;
        // The instalment gets a fresh id unless an existing one has the same number, in which case
        // the first such match's id is kept.
        installment.id = newUuid();
        if (existing) {
            for (const Installment& old : *existing) {
                if (old.installmentNumber == k) {
                    installment.id = old.id;
                    break;
                }
            }
        }
        installment.paymentItemId = itemId;
        installment.installmentNumber = k;
        installment.totalInstallments = used;
        // For an even split, a total of 1200 over 12 gives 100 each, with no rounding, so 100 over
        // 3 gives 33.333… each. A single period puts the whole total on its one instalment.
        installment.amount = single ? total : custom ? (*customAmounts)[k - 1] : total / used;
        installment.dueDate = DateTime::local(dates[k - 1]);
        installment.updatedAt = now;
        result.append(installment);
    }
    return result;
}

// Reminders come ordered by instalment, then by threshold in the order given. Duplicate thresholds
// give duplicate reminders, and an empty threshold list gives none.
QList<Reminder> generateReminders(const QString& itemId, const QList<Installment>& installments,
                                  const QList<int>& thresholds) {
    if (thresholds.size() > kMaxReminderThresholds)
        throw KavrelError(
            QStringLiteral("Hatırlatma günü en fazla %1 olabilir.").arg(kMaxReminderThresholds));
    const DateTime now = Clock::nowUtc();
    // 09:30 is 570 minutes, so 34,200,000,000 microseconds after local midnight.
    const qint64 time = (kReminderHour * 60 + kReminderMinute) * kMicrosPerMinute;
    QList<Reminder> result;
    result.reserve(installments.size() * thresholds.size());
    for (const Installment& installment : installments) {
        // Calendar days, so a daylight-saving change between the two days shifts nothing.
        const QDate due = installment.dueDate.localDate();
        for (int threshold : thresholds) {
            Reminder reminder;
            reminder.id = newUuid();
            reminder.installmentId = installment.id;
            reminder.paymentItemId = itemId;
            reminder.daysBefore = threshold;
            // A threshold of 0 falls on the due day itself; threshold 3 for a due date of 1 March
            // 2024 gives 27 February 2024 at 09:30.
            reminder.scheduledDate = DateTime::local(due.addDays(-threshold), time);
            reminder.updatedAt = now;
            result.append(reminder);
        }
    }
    return result;
}

// Old instalments are matched to new ones by number, taking the first old one with that number; an
// unmatched or unpaid match leaves the new instalment exactly as generated.
QList<Installment> mergeInstallmentsWithPaidState(const QList<Installment>& oldInstallments,
                                                  const QList<Installment>& newInstallments) {
    // With nothing to carry over, the new list is returned unchanged.
    if (oldInstallments.isEmpty())
        return newInstallments;
    QList<Installment> result;
    result.reserve(newInstallments.size());
    for (const Installment& fresh : newInstallments) {
        const auto old =
            std::find_if(oldInstallments.begin(), oldInstallments.end(), [&](const Installment& o) {
                return o.installmentNumber == fresh.installmentNumber;
            });
        if (old == oldInstallments.end() || !old->isPaid) {
            result.append(fresh);
            continue;
        }
        // A paid instalment keeps its paid date, last change time and notes, taking the new notes
        // only when the old had none. Cancellation and every alert setting are cleared.
        Installment merged = fresh;
        merged.isPaid = true;
        merged.paidDate = old->paidDate;
        merged.updatedAt = old->updatedAt;
        merged.notes = old->notes ? old->notes : fresh.notes;
        merged.isCancelled = false;
        merged.cancelledDate.reset();
        merged.customAlertDate.reset();
        merged.alertEmail.reset();
        merged.isVoiceAlertEnabled = false;
        merged.isEmailAlertEnabled = false;
        result.append(merged);
    }
    return result;
}

bool needsRenewal(const PaymentItem& item, const DateTime& now) {
    if (!item.isAutoRenew)
        return false;
    const Installment* last = lastInstallment(item);
    if (!last)
        return false;
    // Cancelled instalments count too: an unpaid cancelled one keeps allPaid false, which leaves
    // only the second test.
    const bool allPaid = std::all_of(item.installments.begin(), item.installments.end(),
                                     [](const Installment& i) { return i.isPaid; });
    // The second test renews once the last instalment is paid and its due date has passed, even
    // while earlier ones are still open.
    return allPaid || (last->isPaid && last->dueDate < now);
}

// Throws when the plan has no instalments; everything else is derived from the latest due date in
// local calendar terms.
DateTime renewalStartDate(const PaymentItem& item) {
    const Installment* last = lastInstallment(item);
    if (!last)
        throw KavrelError(QStringLiteral("Yenilenecek taksit yok."));
    const QDate lastDue = last->dueDate.localDate();
    // A due day of 0 or below reuses the last instalment's day.
    const int day = item.dueDayOfMonth < 1 ? lastDue.day() : item.dueDayOfMonth;

    const bool consecutive = (item.period == PaymentPeriod::monthly ||
                              item.period == PaymentPeriod::customInstallments) &&
                             !usesMonthList(item);
    if (consecutive) {
        // The month right after the last instalment, so no month stays without one.
        const QDate next = QDate(lastDue.year(), lastDue.month(), 1).addMonths(1);
        // For example, a last due date of 15 January 2025 with due day 31 moves to February and is
        // clamped to 28, giving 28 February 2025.
        return DateTime::local(QDate(next.year(), next.month(), std::min(day, next.daysInMonth())));
    }
    const int years = item.period == PaymentPeriod::everyTwoYears ? 2 : 1;
    // Listed-month, yearly, one-time and two-yearly plans restart in the plan's start month, or in
    // the last due month when there is no start date. For instance, months {3, 6, 9} started March
    // 2024 with a last due date in September 2024 restart in March 2025.
    const int month = item.startDate ? item.startDate->localDate().month() : lastDue.month();
    // A day past the month's end runs on into the next month (31 June is 1 July).
    return DateTime::local(QDate(lastDue.year() + years, month, 1).addDays(day - 1));
}

// Throws, as renewalStartDate does, when the plan has no instalments; every other field of the
// item is copied and then partly overwritten.
PaymentItem renewedItem(const PaymentItem& item) {
    const DateTime start = renewalStartDate(item);
    PaymentItem renewed = item;
    renewed.startDate = start;
    // No custom amounts or existing instalments are passed, so every instalment gets a new id and
    // an even share of totalAmount.
    renewed.installments =
        generateInstallments(item.id, item.period, item.installmentCount, item.installmentMonths,
                             item.dueDayOfMonth, item.totalAmount, start);
    // A price change within the period leaves instalments of two amounts: the next period
    // goes on at the price the last one ended with, not at the average.
    const Installment* last = lastInstallment(item);
    const bool priceChanged =
        last && last->amount > 0 &&
        std::any_of(item.installments.begin(), item.installments.end(), [&](const Installment& i) {
            // Cancelled instalments are left out, and differences under half a cent count as
            // equal. Amounts of 100, 100 and 120 give a last amount of 120, so twelve renewed
            // instalments take 120 each and the total becomes 1440.
            return !i.isCancelled && std::abs(i.amount - last->amount) >= 0.005;
        });
    // When the price stayed the same, totalAmount is left as it was.
    if (priceChanged && !renewed.installments.isEmpty()) {
        for (Installment& installment : renewed.installments)
            installment.amount = last->amount;
        renewed.totalAmount = last->amount * double(renewed.installments.size());
    }
    // Reminders are rebuilt for the new instalment ids, and a threshold list above the limit
    // throws here.
    renewed.reminders = generateReminders(item.id, renewed.installments, item.reminderThresholds);
    renewed.isStopped = false;
    renewed.stoppedDate.reset();
    renewed.updatedAt = Clock::nowUtc();
    return renewed;
}

// The earliest and latest due dates name the period and give its years, and the instalments are
// copied along with their paid and cancelled states.
PaymentItem finishedPeriodItem(const PaymentItem& item) {
    const DateTime now = Clock::nowUtc();
    const Installment* first = nullptr;
    for (const Installment& installment : item.installments) {
        // This finds the earliest instalment by due date; on a tie the first one in the list
        // stays.
        if (!first || installment.dueDate < first->dueDate)
            first = &installment;
    }
    const Installment* last = lastInstallment(item);
    PaymentItem finished = item;
    // Named after the plan and the period: two devices that renew the same plan before they
    // sync make the same record, which the merge then keeps once.
    const QString period =
        first ? first->dueDate.toIso() + u'/' + last->dueDate.toIso() : QString();
    finished.id = nameBasedUuid(item.id + QStringLiteral("/finished/") + period);
    finished.isAutoRenew = false;
    finished.isStopped = false;
    finished.stoppedDate.reset();
    finished.reminders.clear();
    // The count becomes the number of copied instalments, so the finished plan describes exactly
    // what it holds.
    finished.installmentCount = int(item.installments.size());
    // One microsecond older than the plan: right after it in the newest-first order.
    finished.createdAt = DateTime::fromEpochMicros(item.createdAt.toEpochMicros() - 1);
    finished.updatedAt = now;
    for (Installment& installment : finished.installments) {
        // Instalment ids are derived from the finished plan's id and the old instalment id, so
        // they also come out the same across devices.
        installment.id = nameBasedUuid(finished.id + u'/' + installment.id);
        installment.paymentItemId = finished.id;
        installment.updatedAt = now;
    }
    if (first) {
        const int firstYear = first->dueDate.localDate().year();
        const int lastYear = last->dueDate.localDate().year();
        // A period inside one year gives " (2024)", one spanning years gives " (2024–2025)", and
        // no suffix is added without instalments.
        finished.title += firstYear == lastYear
                              ? QStringLiteral(" (%1)").arg(firstYear)
                              : QStringLiteral(" (%1–%2)").arg(firstYear).arg(lastYear);
    }
    return finished;
}
