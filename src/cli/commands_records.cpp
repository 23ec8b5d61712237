// Reading commands over the record store.

#include "cli/cli_command.h"
#include "cli/script_json.h"

#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/paid_history.h"
#include "data/repositories/price_history.h"
#include "services/app_services.h"
#include "services/document_writer.h"

namespace {

// Keeps only the local calendar date and drops the time, for example 31.01.2025. Every text
// listing in this file formats its days through this helper.
QString day(const DateTime& value) {
    return value.localDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Categories are printed in the order getCategories returns them. With --json, each one becomes an
// object from script_json::category and the whole array is printed at once. Otherwise each line
// holds the id and name, separated by a tab, plus a marker when the category is archived.
int categories(CliContext& context, const CliArgs& args) {
    const QList<Category> list = context.services().store().getCategories();
    if (args.has(QStringLiteral("json"))) {
        RowMap array = RowMap::array();
        for (const Category& category : list)
            array.push_back(script_json::category(category));
        printJson(context, array.dump(2));
        return kExitOk;
    }
    for (const Category& category : list) {
        context.out() << category.id << '\t' << category.name;
        if (category.isArchived)
            context.out() << "\t(arşivde)";
        context.out() << '\n';
    }
    return kExitOk;
}

// Three output paths. With --json, a document is streamed piece by piece to writeRaw, followed by
// a final newline. With --ids and --archived together, only the stored ids are read. In every
// other case, each plan is visited through forEachPaymentItem, which receives the archived flag.
int list(CliContext& context, const CliArgs& args) {
    const bool archived = args.has(QStringLiteral("archived"));
    SqliteHelper& store = context.services().store();
    if (args.has(QStringLiteral("json"))) {
        // Straight from the store to the output, one plan at a time.
        document_writer::writeItemList(
            store, archived, script_json::item,
            [&context](std::string_view piece) { context.writeRaw(piece); });
        context.writeRaw("\n");
        return kExitOk;
    }
    const bool idsOnly = args.has(QStringLiteral("ids"));
    // paymentItemIds takes no archived flag, so this shortcut is used only when archived plans are
    // wanted too. With --ids alone, the loop below runs instead, so that the archived filter still
    // applies.
    if (idsOnly && archived) {
        // What the completion asks for: no plan needs reading.
        for (const QString& id : store.paymentItemIds())
            context.out() << id << '\n';
        return kExitOk;
    }
    // Each line starts with the plan id. Unless --ids was given, the line goes on with the title,
    // the period name and a paid/total count such as 3/12.
    store.forEachPaymentItem(archived, [&](const PaymentItem& item) {
        context.out() << item.id;
        if (!idsOnly)
            context.out() << '\t' << item.title << '\t' << paymentPeriodName(item.period) << '\t'
                          << item.paidInstallmentCount() << '/' << item.installments.size();
        context.out() << '\n';
    });
    return kExitOk;
}

// Cancellation is checked before payment, so a cancelled instalment reads "iptal" even when it is
// also marked paid. The paid branch dereferences paidDate, so a paid instalment must carry a paid
// date.
QString state(const Installment& installment) {
    if (installment.isCancelled)
        return QStringLiteral("iptal");
    if (installment.isPaid)
        return QStringLiteral("ödendi ") + day(*installment.paidDate);
    return QStringLiteral("bekliyor");
}

// Each price step becomes one object: its date in ISO form, the old and new amounts rounded for
// the currency, the percent or null when step.percent() gives nothing, and the same sentence the
// text view prints.
RowMap priceHistoryJson(const QList<PriceStep>& steps, const QString& currency) {
    RowMap list = RowMap::array();
    for (const PriceStep& step : steps) {
        // Room is reserved for exactly the five keys set below.
        RowMap entry = row::objectWithRoom(5);
        entry["date"] = row::toStd(step.date.toString(Qt::ISODate));
        entry["oldAmount"] = script_json::amount(step.oldAmount, currency);
        entry["newAmount"] = script_json::amount(step.newAmount, currency);
        if (const std::optional<double> percent = step.percent())
            entry["percent"] = *percent;
        else
            entry["percent"] = nullptr;
        entry["text"] = row::toStd(PriceHistory::stepText(step, currency));
        list.push_back(std::move(entry));
    }
    return list;
}

// Looks the plan up directly in the store. The price history is built from this plan together with
// all plans, archived ones included, as the true argument to getAllPaymentItems requests. With
// --json, the plan's object gets an extra priceHistory array; otherwise a readable report is
// printed.
int show(CliContext& context, const CliArgs& args) {
    SqliteHelper& store = context.services().store();
    const QString id = args.positional().first();
    const std::optional<PaymentItem> found = store.getPaymentItem(id);
    if (!found)
        throw KavrelError(QStringLiteral("plan bulunamadı: ") + id);
    const PaymentItem& item = *found;
    // The earlier periods of a renewed subscription belong to its history.
    const QList<PriceStep> prices = PriceHistory::history(item, store.getAllPaymentItems(true));
    if (args.has(QStringLiteral("json"))) {
        RowMap object = script_json::item(item);
        object["priceHistory"] = priceHistoryJson(prices, item.currency);
        printJson(context, object.dump(2));
        return kExitOk;
    }
    // If no category carries the plan's categoryId, the raw id is printed in place of a name. The
    // loop does not stop at the first match, so the last matching category wins.
    QString categoryName = item.categoryId;
    for (const Category& category : store.getCategories()) {
        if (category.id == item.categoryId)
            categoryName = category.name;
    }
    QTextStream& out = context.out();
    out << item.title << '\n' << "Kimlik: " << item.id << '\n' << "Kategori: " << categoryName;
    if (item.subCategory)
        out << " / " << *item.subCategory;
    out << '\n'
        << "Dönem: " << paymentPeriodName(item.period) << '\n'
        << "Toplam: " << CurrencyFormatter::format(item.totalAmount, item.currency) << '\n'
        << "Ödenen: " << item.paidInstallmentCount() << '/' << item.installments.size() << '\n';
    if (item.isAutoRenew)
        out << "Otomatik yenilenir.\n";
    if (item.isStopped)
        out << "Durduruldu.\n";
    if (item.isArchived)
        out << "Arşivde.\n";
    if (item.notes)
        out << "Not: " << *item.notes << '\n';
    out << "\nTaksitler:\n";
    // One line per instalment: number/total, due day, formatted amount, state and the instalment
    // id. The id comes last so that it can be copied into commands such as snooze.
    for (const Installment& installment : item.installments) {
        out << "  " << installment.installmentNumber << '/' << installment.totalInstallments << '\t'
            << day(installment.dueDate) << '\t'
            << CurrencyFormatter::format(installment.amount, item.currency) << '\t'
            << state(installment) << '\t' << installment.id << '\n';
    }
    out << "Fiyat Geçmişi:";
    if (prices.isEmpty())
        out << " değişiklik yok";
    out << '\n';
    for (const PriceStep& step : prices)
        out << "  " << PriceHistory::stepText(step, item.currency) << '\n';
    return kExitOk;
}

// The year comes from the year option through yearOption, with the current year as the default.
// paidHistory receives the plans (false leaves archived plans out), the categories and the year.
// The same entries feed both the JSON array and the tab-separated text lines.
int history(CliContext& context, const CliArgs& args) {
    const int year = yearOption(args, Clock::today().year());
    SqliteHelper& store = context.services().store();
    // As on the history tab: archived plans are left out.
    const QList<PaidHistoryEntry> entries =
        paidHistory(store.getAllPaymentItems(false), store.getCategories(), year);
    if (args.has(QStringLiteral("json"))) {
        RowMap array = RowMap::array();
        for (const PaidHistoryEntry& entry : entries) {
            RowMap row = row::objectWithRoom(9);
            row["paymentItemId"] = row::toStd(entry.itemId);
            row["installmentId"] = row::toStd(entry.installmentId);
            row["title"] = row::toStd(entry.title);
            row["currency"] = row::toStd(entry.currency);
            // Both branches of the conditional must have one type, so the category id is wrapped
            // in RowMap explicitly. An entry with no category gets a null categoryId.
            row["categoryId"] = entry.category ? RowMap(row::toStd(entry.category->id)) : nullptr;
            row["installmentNumber"] = entry.installmentNumber;
            row["totalInstallments"] = entry.totalInstallments;
            row["amount"] = script_json::amount(entry.amount, entry.currency);
            row["paidDate"] = script_json::dateTime(entry.paidDate);
            array.push_back(std::move(row));
        }
        printJson(context, array.dump(2));
        return kExitOk;
    }
    for (const PaidHistoryEntry& entry : entries) {
        context.out() << day(entry.paidDate) << '\t' << entry.title << '\t'
                      << entry.installmentNumber << '/' << entry.totalInstallments << '\t'
                      << CurrencyFormatter::format(entry.amount, entry.currency) << '\t'
                      << entry.installmentId << '\n';
    }
    return kExitOk;
}

// Four read-only commands are registered here. categories and show take only the shared
// kJsonOption, while list declares its own archived, ids and json flags.
const CliRegistration registration{
    {.name = QStringLiteral("categories"),
     .summary = QStringLiteral("Kategorileri kayıt sırasıyla listeler."),
     .options = {kJsonOption},
     .handler = categories},
    {.name = QStringLiteral("list"),
     .summary = QStringLiteral("Ödeme planlarını (en yeni önce) listeler: kimlik, başlık, dönem, "
                               "ödenen/toplam taksit."),
     .options = {{QStringLiteral("archived"),
                  {},
                  QStringLiteral("Arşivdeki planları da listeler.")},
                 {QStringLiteral("ids"), {}, QStringLiteral("Yalnızca plan kimliklerini yazar.")},
                 {QStringLiteral("json"),
                  {},
                  QStringLiteral("Planları taksitleri ve hatırlatmalarıyla JSON olarak yazar.")}},
     .handler = list},
    {.name = QStringLiteral("show"),
     .summary = QStringLiteral("Bir planı taksitleri ve fiyat geçmişiyle gösterir."),
     .options = {kJsonOption},
     .arguments = {QStringLiteral("PLAN_ID")},
     .handler = show},
    {.name = QStringLiteral("history"),
     .summary = QStringLiteral("Yılın ödenmiş taksitlerini (en son ödenen önce) listeler, "
                               "Geçmiş sekmesi gibi."),
     .options = {{QStringLiteral("year"), QStringLiteral("YIL"),
                  QStringLiteral("Bu yılın ödemeleri (varsayılan: bu yıl).")},
                 kJsonOption},
     .handler = history},
};

} // namespace
