/*
 * Checks one plan or category read from a document and throws FormatError with a Turkish reason on
 * the first problem found. The plan's declared instalment count and each of its lists are compared
 * with the caps that generation uses, through one shared helper that names the plan in the
 * message.
 */
#include "services/document_limits.h"

#include "core/utils/errors.h"
#include "data/repositories/schedule_generation.h"

namespace document_limits {

namespace {

// The title is cut to 80 characters so that a very long title cannot swell the message.
void checkCount(const PaymentItem& item, const char* what, qsizetype count, qsizetype limit) {
    if (count > limit)
        throw FormatError(QStringLiteral("'%1' planında %2 sınırı aşıldı (%3 > %4)")
                              .arg(item.title.left(80), QString::fromLatin1(what))
                              .arg(count)
                              .arg(limit));
}

} // namespace

void checkItem(const PaymentItem& item) {
    // A record without them cannot be told apart from another, shown or edited: such a
    // document is not one of ours.
    if (item.id.trimmed().isEmpty())
        throw FormatError(QStringLiteral("Bir ödeme planının kimliği (id) yok"));
    // The message falls back to the id, since the title is the missing part.
    if (item.title.trimmed().isEmpty())
        throw FormatError(QStringLiteral("'%1' kimlikli ödeme planının başlığı (title) yok")
                              .arg(item.id.left(80)));
    // Both the declared count and the list actually held are capped, because either can be set
    // independently in a document.
    checkCount(item, "installmentCount", item.installmentCount, kMaxInstallments);
    checkCount(item, "installments", item.installments.size(), kMaxInstallments);
    checkCount(item, "installmentMonths", item.installmentMonths.size(), kMaxInstallments);
    checkCount(item, "reminderThresholds", item.reminderThresholds.size(), kMaxReminderThresholds);
    // The cap is the product of the two limits, widened to qsizetype before multiplying; for
    // example, caps of 12 and 3 allow 36 reminders.
    checkCount(item, "reminders", item.reminders.size(),
               qsizetype(kMaxInstallments) * kMaxReminderThresholds);
}

void checkCategory(const Category& category) {
    if (category.id.trimmed().isEmpty())
        throw FormatError(QStringLiteral("Bir kategorinin kimliği (id) yok"));
}

} // namespace document_limits
