// The due dates as an iCalendar file for the user's own calendar program.

#include "cli/cli_command.h"

#include "data/repositories/payment_repository.h"
#include "services/app_services.h"
#include "services/calendar_file_service.h"

namespace {

// The caller must have checked has(name), because the value is dereferenced at once. The length
// check keeps only the ten-character YYYY-AA-GG form, for example "2025-03-07".
QDate dateOption(const CliArgs& args, const QString& name) {
    const QString text = *args.value(name);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        throw CliUsageError{QStringLiteral("geçersiz tarih: %1 (YYYY-AA-GG bekleniyor)").arg(text)};
    return date;
}

// Each bound of the range is set only when its option is given. A bound left unset stays empty,
// which leaves that side of the range open.
int ics(CliContext& context, const CliArgs& parsed) {
    calendar_export::Range range;
    if (parsed.has(QStringLiteral("from")))
        range.from = dateOption(parsed, QStringLiteral("from"));
    if (parsed.has(QStringLiteral("to")))
        range.to = dateOption(parsed, QStringLiteral("to"));
    // Equal dates pass this check, so "--from 2025-01-01 --to 2025-01-01" asks for a single day.
    if (range.from && range.to && *range.from > *range.to)
        throw CliUsageError{QStringLiteral("--from tarihi --to tarihinden sonra olamaz")};

    // The return value is unused. The call is made so the records are loaded before the calendar
    // service reads them.
    context.loadedRepository();
    CalendarFileService& calendar = context.services().calendarFile();
    const std::optional<QString> out = parsed.value(QStringLiteral("out"));
    // Without --out, the calendar bytes go to stdout unchanged and nothing else is printed, so the
    // output can be piped. With --out, the service writes the file and a confirmation line follows
    // on out().
    if (!out) {
        const QByteArray bytes = calendar.calendarBytes(range);
        context.writeRaw(std::string_view(bytes.constData(), size_t(bytes.size())));
        return kExitOk;
    }
    calendar.exportTo(*out, range);
    context.out() << "Takvim dosyası yazıldı: " << *out << '\n';
    return kExitOk;
}

const CliRegistration registration{
    {.name = QStringLiteral("ics"),
     .summary = QStringLiteral("Taksitleri takvim dosyası (.ics, RFC 5545) olarak yazar; --out "
                               "verilmezse standart çıktıya."),
     .options = {{QStringLiteral("out"), QStringLiteral("DOSYA"),
                  QStringLiteral("Takvim dosyasını buraya yazar.")},
                 {QStringLiteral("from"), QStringLiteral("YYYY-AA-GG"),
                  QStringLiteral("Bu tarihten önceki taksitler yazılmaz.")},
                 {QStringLiteral("to"), QStringLiteral("YYYY-AA-GG"),
                  QStringLiteral("Bu tarihten sonraki taksitler yazılmaz.")}},
     .handler = ics},
};

} // namespace
