// A new instalment amount from a date on.

#include "cli/cli_command.h"

#include "core/utils/amount_text.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/price_change.h"
#include "services/app_services.h"

namespace {

// Both positional arguments are read with at(), so this relies on PLAN_ID and TUTAR both being
// present. The amount is parsed by AmountText::read. An unreadable value or any value at or below
// zero, such as "0" or "-5", ends the command as a usage error before the repository is loaded.
int price(CliContext& context, const CliArgs& parsed) {
    const QString id = parsed.positional().at(0);
    const std::optional<double> amount = AmountText::read(parsed.positional().at(1));
    if (!amount || *amount <= 0)
        throw CliUsageError{QStringLiteral("geçersiz tutar: %1 (örnek: 229,99 veya 229.99)")
                                .arg(parsed.positional().at(1))};
    PaymentRepository& repository = context.loadedRepository();
    const std::optional<PaymentItem> item = repository.findItem(id);
    if (!item)
        throw KavrelError(QStringLiteral("plan bulunamadı (ya da arşivde): ") + id);

    std::optional<QDate> from;
    if (const auto text = parsed.value(QStringLiteral("from"))) {
        from = QDate::fromString(*text, Qt::ISODate);
        // The length check is a second test beside isValid: only a ten-character string in the
        // form 2025-03-01 passes, so any other text is rejected as a usage error even when Qt's
        // ISO parser would read a date from it.
        if (!from->isValid() || text->size() != 10)
            throw CliUsageError{
                QStringLiteral("geçersiz tarih: %1 (YYYY-AA-GG bekleniyor)").arg(*text)};
    } else {
        // Without --from, the start date comes from PriceChange::defaultEffectiveDate. When it
        // returns no date, nothing is changed and the command fails with an error.
        from = PriceChange::defaultEffectiveDate(*item);
        if (!from)
            throw KavrelError(QStringLiteral("planın ödenmemiş taksiti yok"));
    }
    // The count is taken from the plan as it was loaded, before changePrice runs. It is the number
    // printed in the confirmation line, together with the start date in dd.MM.yyyy form and the
    // currency-formatted amount.
    const int count = PriceChange::affectedCount(*item, *from);
    repository.changePrice(id, *amount, *from);
    context.out() << count << " taksit " << from->toString(QStringLiteral("dd.MM.yyyy"))
                  << " tarihinden itibaren " << CurrencyFormatter::format(*amount, item->currency)
                  << " oldu.\n";
    return kExitOk;
}

const CliRegistration registration{
    {.name = QStringLiteral("price"),
     .summary =
         QStringLiteral("Bu tarihten (verilmezse sıradaki ödenmemiş taksitten) itibaren ödenmemiş "
                        "taksitlere yeni tutarı verir; ödenenler değişmez."),
     .options = {{QStringLiteral("from"), QStringLiteral("YYYY-AA-GG"),
                  QStringLiteral("Yeni tutarın geçerli olduğu ilk gün.")}},
     .arguments = {QStringLiteral("PLAN_ID"), QStringLiteral("TUTAR")},
     .handler = price},
};

} // namespace
