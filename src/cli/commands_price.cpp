// One plan in detail, and a new instalment amount from a date on.

#include "cli/cli_command.h"

#include "core/utils/amount_text.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/price_change.h"
#include "data/repositories/price_history.h"
#include "services/app_services.h"

namespace {

CliArgs parse(const QStringList& args, const QStringList& values, const QStringList& flags,
              int positional) {
    CliArgs parsed(args, values, flags);
    if (!parsed.ok())
        throw CliUsageError{parsed.error()};
    if (parsed.positional().size() > positional)
        throw CliUsageError{QStringLiteral("fazla argüman: ") + parsed.positional().at(positional)};
    if (parsed.positional().size() < positional)
        throw CliUsageError{QStringLiteral("eksik argüman")};
    return parsed;
}

QString day(const DateTime& date) {
    return date.localDate().toString(QStringLiteral("dd.MM.yyyy"));
}

int price(CliContext& context, const QStringList& args) {
    const CliArgs parsed = parse(args, {QStringLiteral("from")}, {}, 2);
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
        if (!from->isValid() || text->size() != 10)
            throw CliUsageError{
                QStringLiteral("geçersiz tarih: %1 (YYYY-AA-GG bekleniyor)").arg(*text)};
    } else {
        from = PriceChange::defaultEffectiveDate(*item);
        if (!from)
            throw KavrelError(QStringLiteral("planın ödenmemiş taksiti yok"));
    }
    const int count = PriceChange::affectedCount(*item, *from);
    repository.changePrice(id, *amount, *from);
    context.out() << count << " taksit " << from->toString(QStringLiteral("dd.MM.yyyy"))
                  << " tarihinden itibaren " << CurrencyFormatter::format(*amount, item->currency)
                  << " oldu.\n";
    return kExitOk;
}

RowMap historyJson(const QList<PriceStep>& steps, const QString& currency) {
    RowMap list = RowMap::array();
    for (const PriceStep& step : steps) {
        RowMap entry = RowMap::object();
        entry["date"] = row::toStd(step.date.toString(Qt::ISODate));
        entry["oldAmount"] = step.oldAmount;
        entry["newAmount"] = step.newAmount;
        if (const std::optional<double> percent = step.percent())
            entry["percent"] = *percent;
        else
            entry["percent"] = nullptr;
        entry["text"] = row::toStd(PriceHistory::stepText(step, currency));
        list.push_back(std::move(entry));
    }
    return list;
}

int show(CliContext& context, const QStringList& args) {
    const CliArgs parsed = parse(args, {}, {QStringLiteral("json")}, 1);
    const QString id = parsed.positional().first();
    const PaymentRepository& repository = context.loadedRepository();
    std::optional<PaymentItem> item = repository.findItem(id);
    if (!item) // archived plans are not loaded
        item = context.services().store().getPaymentItem(id);
    if (!item)
        throw KavrelError(QStringLiteral("plan bulunamadı: ") + id);
    const QList<PriceStep> history = PriceHistory::history(*item, repository.items());

    if (parsed.has(QStringLiteral("json"))) {
        RowMap object = item->toDocumentMap();
        object["priceHistory"] = historyJson(history, item->currency);
        printJson(context, object.dump(2));
        return kExitOk;
    }
    QTextStream& out = context.out();
    out << item->title << '\n';
    out << "Dönem: " << paymentPeriodName(item->period) << '\n';
    out << "Toplam: "
        << (item->totalAmount ? CurrencyFormatter::format(*item->totalAmount, item->currency)
                              : QStringLiteral("Değişken"))
        << '\n';
    out << "Ödenen: " << item->paidInstallmentCount() << " / " << item->installments.size() << '\n';
    for (const Installment& installment : item->installments) {
        out << "  " << installment.installmentNumber << '/' << installment.totalInstallments << '\t'
            << day(installment.dueDate) << '\t'
            << CurrencyFormatter::format(installment.amount, item->currency) << '\t'
            << (installment.isCancelled ? "iptal"
                : installment.isPaid    ? "ödendi"
                                        : "bekliyor")
            << '\t' << installment.id << '\n';
    }
    out << "Fiyat Geçmişi:";
    if (history.isEmpty())
        out << " değişiklik yok";
    out << '\n';
    for (const PriceStep& step : history)
        out << "  " << PriceHistory::stepText(step, item->currency) << '\n';
    return kExitOk;
}

const CliRegistration registration{
    {QStringLiteral("price"), QStringLiteral("PLAN_ID TUTAR [--from YYYY-AA-GG]"),
     QStringLiteral("Bu tarihten (verilmezse sıradaki ödenmemiş taksitten) itibaren ödenmemiş "
                    "taksitlere yeni tutarı verir; ödenenler değişmez."),
     price},
    {QStringLiteral("show"), QStringLiteral("PLAN_ID [--json]"),
     QStringLiteral("Planı taksitleri ve fiyat geçmişiyle gösterir."), show},
};

} // namespace
