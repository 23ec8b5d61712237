// Reading commands over the record store.

#include "cli/cli_command.h"

#include "data/database/sqlite_helper.h"
#include "services/app_services.h"

namespace {

CliArgs parse(const QStringList& args, const QStringList& flags) {
    CliArgs parsed(args, {}, flags);
    if (!parsed.ok())
        throw CliUsageError{parsed.error()};
    if (!parsed.positional().isEmpty())
        throw CliUsageError{QStringLiteral("fazla argüman: ") + parsed.positional().first()};
    return parsed;
}

int categories(CliContext& context, const QStringList& args) {
    const CliArgs parsed = parse(args, {QStringLiteral("json")});
    const QList<Category> list = context.services().store().getCategories();
    if (parsed.has(QStringLiteral("json"))) {
        RowMap array = RowMap::array();
        for (const Category& category : list)
            array.push_back(category.toMap());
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

int list(CliContext& context, const QStringList& args) {
    const CliArgs parsed = parse(args, {QStringLiteral("json"), QStringLiteral("archived")});
    const QList<PaymentItem> items =
        context.services().store().getAllPaymentItems(parsed.has(QStringLiteral("archived")));
    if (parsed.has(QStringLiteral("json"))) {
        RowMap array = RowMap::array();
        for (const PaymentItem& item : items)
            array.push_back(item.toDocumentMap());
        printJson(context, array.dump(2));
        return kExitOk;
    }
    for (const PaymentItem& item : items) {
        context.out() << item.id << '\t' << item.title << '\t' << paymentPeriodName(item.period)
                      << '\t' << item.paidInstallmentCount() << '/' << item.installments.size()
                      << '\n';
    }
    return kExitOk;
}

const CliRegistration registration{
    {QStringLiteral("categories"), QStringLiteral("[--json]"),
     QStringLiteral("Kategorileri kayıt sırasıyla listeler."), categories},
    {QStringLiteral("list"), QStringLiteral("[--archived] [--json]"),
     QStringLiteral("Ödeme planlarını (en yeni önce) taksitleri ve hatırlatmalarıyla listeler."),
     list},
};

} // namespace
