/*
 * Works out how many instalment and reminder records a data set stores, and how many its due
 * renewals would add. It checks these counts, and the length of each plan's texts, against
 * record_limits. check turns a limit that is passed into a FormatError whose counts use Turkish
 * digit grouping.
 */
#include "data/repositories/record_budget.h"

#include "core/utils/errors.h"
#include "data/models/record_limits.h"
#include "data/repositories/schedule_generation.h"

#include <QLocale>

#include <algorithm>

namespace record_budget {

namespace {

// Formats counts with the Turkish locale so the numbers match the Turkish messages they appear in.
QString count(qsizetype value) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(qint64(value));
}

void checkTextsOf(const RowMap& map) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Only string fields are checked, and the size is in bytes of the std::string, not
        // characters. The KiB figure in the message is the integer division of the limit.
        if (it->is_string() &&
            it->get_ref<const std::string&>().size() > record_limits::kMaxTextBytes)
            throw FormatError(QStringLiteral("\"%1\" alanı en çok %2 KiB olabilir")
                                  .arg(QString::fromStdString(it.key()))
                                  .arg(record_limits::kMaxTextBytes / 1024));
    }
}

} // namespace

void checkTexts(const PaymentItem& item) {
    checkTextsOf(item.toMap());
    for (const Installment& installment : item.installments)
        checkTextsOf(installment.toMap());
}

qsizetype recordsOf(const PaymentItem& item) {
    return item.installments.size() + item.reminders.size();
}

qsizetype renewalRecordsOf(const PaymentItem& item) {
    // A renewed period takes the larger of the instalment count and the month list. Each of its
    // instalments can get one reminder per threshold, and the finished period keeps a copy of the
    // current instalments. Example: 12 instalments, 2 thresholds and 12 existing instalments give
    // 12·3 + 12 = 48.
    const qsizetype period =
        std::max<qsizetype>(item.installmentCount, item.installmentMonths.size());
    return period * (1 + item.reminderThresholds.size()) + item.installments.size();
}

Need of(const QList<PaymentItem>& items, const DateTime& now) {
    Need need;
    for (const PaymentItem& item : items) {
        need.stored += recordsOf(item);
        // Only plans that needsRenewal reports due at `now` add to the renewal cost.
        if (needsRenewal(item, now))
            need.renewal += renewalRecordsOf(item);
    }
    return need;
}

void check(const Need& need) {
    // The per-pass limit is checked first, so its message is the one shown when both limits are
    // passed.
    if (need.renewal > record_limits::kMaxRecordsPerPass)
        throw FormatError(
            QStringLiteral("Yenilenecek planlar %1 taksit ve hatırlatma kaydı gerektiriyor; "
                           "bir seferde en çok %2 kayıt yazılabilir")
                .arg(count(need.renewal), count(record_limits::kMaxRecordsPerPass)));
    if (need.stored + need.renewal > record_limits::kMaxStoredRecords)
        throw FormatError(
            QStringLiteral("Veriler %1 taksit ve hatırlatma kaydı tutacaktı; en çok %2 kayıt "
                           "saklanabilir")
                .arg(count(need.stored + need.renewal), count(record_limits::kMaxStoredRecords)));
}

} // namespace record_budget
