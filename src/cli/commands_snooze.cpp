// Putting a reminder off, as the notification's "Yarın Hatırlat" does.

#include "cli/cli_command.h"

#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "data/models/payment_item.h"
#include "data/repositories/payment_repository.h"
#include "services/app_services.h"
#include "services/reminder_actions.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace {

// "YYYY-AA-GG" (at the instalment's reminder time) or "YYYY-AA-GGTSS:DD".
std::optional<DateTime> parseUntil(const QString& text, const Installment& installment) {
    // A ten-character text is treated as a date alone. It must parse as an ISO date, and the time
    // of day comes from the instalment's own reminder moment on that date. An unparsable date
    // gives nullopt.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return ReminderActions::reminderMomentOn(installment, date);
        return std::nullopt;
    }
    // Any other length must match yyyy-MM-ddTHH:mm exactly. Milliseconds since midnight are
    // multiplied by 1000 to give microseconds, so 14:30 becomes 52,200,000 ms, which is
    // 52,200,000,000 µs of local time.
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm"));
    if (!moment.isValid())
        return std::nullopt;
    return DateTime::local(moment.date(), moment.time().msecsSinceStartOfDay() * 1000LL);
}

// The plan is found through the instalment id. When --until is given, that instalment is picked
// out of the plan's own list so that parseUntil can use its reminder time. The result must lie
// strictly after Clock::now().
int snooze(CliContext& context, const CliArgs& parsed) {
    const QString installmentId = parsed.positional().first();

    PaymentRepository& repository = context.loadedRepository();
    const std::optional<PaymentItem> item = repository.findItemByInstallment(installmentId);
    if (!item)
        throw KavrelError(QStringLiteral("taksit bulunamadı: ") + installmentId);
    std::optional<DateTime> until;
    if (const std::optional<QString> text = parsed.value(QStringLiteral("until"))) {
        const auto installment =
            std::find_if(item->installments.cbegin(), item->installments.cend(),
                         [&](const Installment& i) { return i.id == installmentId; });
        until = parseUntil(*text, *installment);
        if (!until)
            throw CliUsageError{QStringLiteral("geçersiz tarih: %1 (YYYY-AA-GG ya da "
                                               "YYYY-AA-GGTSS:DD bekleniyor)")
                                    .arg(*text)};
        if (*until <= Clock::now())
            throw CliUsageError{QStringLiteral("tarih gelecekte olmalı: ") + *text};
    }

    // Without --until, the value passed is nullopt and snooze chooses the moment itself. Either
    // way, the moment it returns is what gets printed, in dd.MM.yyyy HH:mm form.
    const DateTime moment = context.services().reminderActions().snooze(installmentId, until);
    context.out() << "Hatırlatma ertelendi: " << item->title << ", "
                  << moment.toQDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) << '\n';
    return kExitOk;
}

const CliRegistration registration{
    {.name = QStringLiteral("snooze"),
     .summary =
         QStringLiteral("Taksitin hatırlatmasını erteler (bildirimdeki \"Yarın Hatırlat\" gibi): "
                        "varsayılan yarın, taksitin hatırlatma saatinde (09:30 ya da kendi uyarı "
                        "saati). Ödenince erteleme biter."),
     .options = {{QStringLiteral("until"), QStringLiteral("YYYY-AA-GG[TSS:DD]"),
                  QStringLiteral("Bu güne (taksitin hatırlatma saatinde) ya da bu ana kadar "
                                 "erteler.")}},
     .arguments = {QStringLiteral("TAKSIT_ID")},
     .handler = snooze},
};

} // namespace
