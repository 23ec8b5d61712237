// Planning commands: creating and changing plans, totals, upcoming instalments, sample data.

#include "cli/cli_command.h"
#include "cli/script_json.h"

#include "core/utils/amount_text.h"
#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/errors.h"
#include "core/utils/uuid.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "services/app_services.h"
#include "services/default_data_service.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// One option table serves both add and edit. On edit every option is optional and changes only the
// field it names. Both auto-renew entries are flags, so their value name is empty.
const QList<CliOption> kPlanOptions{
    {QStringLiteral("title"), QStringLiteral("BAŞLIK"), QStringLiteral("Planın başlığı.")},
    {QStringLiteral("category"), QStringLiteral("KATEGORİ_ID"),
     QStringLiteral("Kategori kimliği (kavrelctl categories).")},
    {QStringLiteral("period"), QStringLiteral("DÖNEM"),
     QStringLiteral("oneTime, monthly, yearly, everyTwoYears ya da customInstallments.")},
    {QStringLiteral("start"), QStringLiteral("YYYY-AA-GG"), QStringLiteral("Başlangıç tarihi.")},
    {QStringLiteral("total"), QStringLiteral("TUTAR"),
     QStringLiteral("Toplam tutar (1.250,50 ya da 1250.50).")},
    {QStringLiteral("instalment"), QStringLiteral("TUTAR"),
     QStringLiteral("Taksit tutarı; toplam taksit sayısıyla çarpılır.")},
    {QStringLiteral("currency"), QStringLiteral("KOD"),
     QStringLiteral("Para birimi (TRY, USD, EUR, GBP...); varsayılan TRY.")},
    {QStringLiteral("count"), QStringLiteral("N"), QStringLiteral("Taksit sayısı (1-120).")},
    {QStringLiteral("months"), QStringLiteral("AYLAR"),
     QStringLiteral("Yalnızca bu aylarda ödenir, örnek 1,7 (monthly, customInstallments).")},
    {QStringLiteral("due-day"), QStringLiteral("GÜN"),
     QStringLiteral("Ayın vade günü (1-31); varsayılan başlangıç günü.")},
    {QStringLiteral("reminders"), QStringLiteral("GÜNLER"),
     QStringLiteral("Vadeden kaç gün önce hatırlatılır, örnek 30,7,1,0.")},
    {QStringLiteral("subcategory"), QStringLiteral("METİN"), QStringLiteral("Alt kategori.")},
    {QStringLiteral("notes"), QStringLiteral("METİN"), QStringLiteral("Not.")},
    {QStringLiteral("auto-renew"), {}, QStringLiteral("Süresi dolunca otomatik yenilenir.")},
    {QStringLiteral("no-auto-renew"), {}, QStringLiteral("Otomatik yenilemeyi kapatır.")},
};

// Marked noreturn, so callers such as parsePeriod may end without a return statement after calling
// it.
[[noreturn]] void usage(const QString& message) {
    throw CliUsageError{message};
}

// Besides being a valid ISO date, the text must be exactly ten characters long, so only the
// YYYY-AA-GG form passes.
QDate parseDate(const QString& text) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        usage(QStringLiteral("geçersiz tarih: %1 (YYYY-AA-GG bekleniyor)").arg(text));
    return date;
}

// The text is trimmed and the bounds are inclusive. With bounds 1 to 12, " 7 " gives 7, while "13"
// or "x" is bad usage whose message names `what` and the range.
int parseInt(const QString& text, const QString& what, int min, int max) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < min || value > max)
        usage(QStringLiteral("geçersiz %1: %2 (%3 ile %4 arası bir tam sayı bekleniyor)")
                  .arg(what, text)
                  .arg(min)
                  .arg(max));
    return value;
}

// AmountText::read accepts both forms from the option help, "1.250,50" and "1250.50". Text it
// cannot read is bad usage.
double parseAmount(const QString& text) {
    const std::optional<double> value = AmountText::read(text);
    if (!value)
        usage(QStringLiteral("geçersiz tutar: %1 (örnek: 1.250,50 veya 1250.50)").arg(text));
    return *value;
}

// A blank text gives an empty list, so "--months ''" clears the months. Every comma-separated
// piece must pass parseInt: "1,7" gives [1, 7], while "1,,7" fails on its empty middle piece.
QList<int> parseIntList(const QString& text, const QString& what, int min, int max) {
    QList<int> values;
    if (text.trimmed().isEmpty())
        return values;
    for (const QString& piece : text.split(QLatin1Char(',')))
        values.append(parseInt(piece, what, min, max));
    return values;
}

// The text must equal paymentPeriodName of one of the five periods exactly. Any other spelling,
// including a different letter case, is bad usage.
PaymentPeriod parsePeriod(const QString& text) {
    for (PaymentPeriod period :
         {PaymentPeriod::oneTime, PaymentPeriod::monthly, PaymentPeriod::yearly,
          PaymentPeriod::everyTwoYears, PaymentPeriod::customInstallments}) {
        if (paymentPeriodName(period) == text)
            return period;
    }
    usage(QStringLiteral("geçersiz dönem: %1 (oneTime, monthly, yearly, everyTwoYears, "
                         "customInstallments)")
              .arg(text));
}

bool hasMonthlySchedule(PaymentPeriod period) {
    return period == PaymentPeriod::monthly || period == PaymentPeriod::customInstallments;
}

// An option that is not given keeps `fallback`. One given with an empty value clears the field, so
// "--notes ''" removes the note.
std::optional<QString> optionalText(const CliArgs& args, const QString& name,
                                    const std::optional<QString>& fallback) {
    if (!args.has(name))
        return fallback;
    const QString value = *args.value(name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// Searches every item the store returns and gives back a copy of the one with this id. An unknown
// id throws KavrelError rather than a usage error.
PaymentItem requireItem(CliContext& context, const QString& id) {
    for (const PaymentItem& item : context.services().store().getAllPaymentItems(true)) {
        if (item.id == id)
            return item;
    }
    throw KavrelError(QStringLiteral("plan bulunamadı: ") + id);
}

// Only checks that the instalment id exists in some plan, so a repository action never runs on an
// unknown id.
void requireInstallment(CliContext& context, const QString& id) {
    for (const PaymentItem& item : context.services().store().getAllPaymentItems(true)) {
        for (const Installment& installment : item.installments) {
            if (installment.id == id)
                return;
        }
    }
    throw KavrelError(QStringLiteral("taksit bulunamadı: ") + id);
}

// Builds the plan from the options over `base` (a new item or the one being edited) and
// regenerates its schedule the way the add/edit form does.
PaymentItem buildPlan(CliContext& context, const CliArgs& args, PaymentItem base, bool editing) {
    // The conflicting pairs are refused before any field of `base` is changed.
    if (args.has(QStringLiteral("total")) && args.has(QStringLiteral("instalment")))
        usage(QStringLiteral("--total ve --instalment birlikte verilemez"));
    if (args.has(QStringLiteral("auto-renew")) && args.has(QStringLiteral("no-auto-renew")))
        usage(QStringLiteral("--auto-renew ve --no-auto-renew birlikte verilemez"));

    // The title is trimmed, so "  " counts as missing. On add the new item has no title, so
    // --title is needed; on edit the old title stays when the option is absent.
    if (const auto title = args.value(QStringLiteral("title")))
        base.title = title->trimmed();
    if (base.title.isEmpty())
        usage(QStringLiteral("başlık zorunludur (--title)"));

    if (const auto category = args.value(QStringLiteral("category")))
        base.categoryId = *category;
    // The category is checked on every add, but on edit only when --category is given. A plan can
    // therefore be edited without naming a category again.
    if (!editing || args.has(QStringLiteral("category"))) {
        const QList<Category> categories = context.services().store().getCategories();
        const bool known = std::any_of(categories.begin(), categories.end(),
                                       [&](const Category& c) { return c.id == base.categoryId; });
        if (!known)
            usage(QStringLiteral("kategori bulunamadı: %1 (kavrelctl categories)")
                      .arg(base.categoryId));
    }

    // Kept at least 1 because it is used as a divisor when the total is scaled to a new count.
    const int oldCount = std::max(1, int(base.installments.size()));
    if (const auto period = args.value(QStringLiteral("period")))
        base.period = parsePeriod(*period);
    // A plan without a start date starts where its first instalment was due, so an edit does not
    // move the schedule.
    std::optional<DateTime> start = base.startDate;
    if (!start && !base.installments.isEmpty())
        start = base.installments.first().dueDate; // keep the schedule where it was
    if (const auto text = args.value(QStringLiteral("start"))) {
        // A given --start replaces both the working start and the stored start date.
        start = DateTime::local(parseDate(*text));
        base.startDate = start;
    }
    if (!start)
        usage(QStringLiteral("başlangıç tarihi zorunludur (--start)"));

    // An explicit count must be between 1 and 120. Without one, a new plan gets 0 for monthly
    // schedules and 1 for the other periods, while an edited plan keeps its count.
    const bool countGiven = args.has(QStringLiteral("count"));
    if (countGiven)
        base.installmentCount =
            parseInt(*args.value(QStringLiteral("count")), QStringLiteral("taksit sayısı"), 1, 120);
    else if (!editing)
        base.installmentCount = hasMonthlySchedule(base.period) ? 0 : 1;
    if (const auto months = args.value(QStringLiteral("months")))
        base.installmentMonths = parseIntList(*months, QStringLiteral("ay"), 1, 12);
    // This is checked after the period may have changed. Turning a monthly plan with stored months
    // into a yearly one is therefore refused unless "--months ''" clears the months in the same
    // command.
    if (!base.installmentMonths.isEmpty() && !hasMonthlySchedule(base.period))
        usage(QStringLiteral("--months yalnızca monthly ve customInstallments için"));
    // On add, the due day defaults to the start's day of the month: "--start 2025-03-15" gives 15.
    // On edit, the stored due day stays.
    if (const auto day = args.value(QStringLiteral("due-day")))
        base.dueDayOfMonth = parseInt(*day, QStringLiteral("vade günü"), 1, 31);
    else if (!editing)
        base.dueDayOfMonth = start->localDate().day();
    if (const auto thresholds = args.value(QStringLiteral("reminders")))
        base.reminderThresholds =
            parseIntList(*thresholds, QStringLiteral("hatırlatma günü"), 0, 365);
    // Currency codes are trimmed and upper-cased, so "usd" is stored as "USD".
    if (const auto currency = args.value(QStringLiteral("currency"))) {
        base.currency = currency->trimmed().toUpper();
        if (base.currency.isEmpty())
            usage(QStringLiteral("para birimi boş olamaz"));
    }
    // Both flags being given was refused above, so at most one of these two assignments applies.
    if (args.has(QStringLiteral("auto-renew")))
        base.isAutoRenew = true;
    if (args.has(QStringLiteral("no-auto-renew")))
        base.isAutoRenew = false;
    base.subCategory = optionalText(args, QStringLiteral("subcategory"), base.subCategory);
    base.notes = optionalText(args, QStringLiteral("notes"), base.notes);

    // Every generation uses the plan's current fields. On edit, the existing instalments are also
    // passed in so the new schedule is built against them.
    const auto generate = [&](std::optional<double> total,
                              const std::optional<QList<double>>& custom) {
        return generateInstallments(
            base.id, base.period, base.installmentCount, base.installmentMonths, base.dueDayOfMonth,
            total, start, custom, editing ? std::optional(base.installments) : std::nullopt);
    };
    // A run with a zero total is made only to learn how many instalments the schedule has.
    // --instalment and the count-scaling case below need that number.
    const int newCount = int(generate(0.0, std::nullopt).size());

    // Order of the total: --total as given, then --instalment times the count, then, on an edit
    // with a new count, the old total scaled. For example, 1200 over 12 instalments edited to
    // --count 6 gives 1200 / 12 * 6 = 600. Otherwise the current total stays.
    std::optional<double> total = base.totalAmount;
    std::optional<QList<double>> custom;
    if (const auto text = args.value(QStringLiteral("total"))) {
        total = parseAmount(*text);
    } else if (const auto text = args.value(QStringLiteral("instalment"))) {
        // For example, "--instalment 500" with a 12-instalment schedule gives a total of 6000.
        total = parseAmount(*text) * newCount;
    } else if (editing && countGiven && base.totalAmount) {
        // As in the form, the instalment amount stays and the total follows the count.
        total = *base.totalAmount / oldCount * newCount;
    } else if (editing) {
        // Unequal amounts entered one by one stay as they were while the count fits them.
        QList<double> amounts;
        for (const Installment& installment : base.installments)
            amounts.append(installment.amount);
        // An amount more than 0.01 away from the first one makes the list unequal. For example,
        // 100, 100, 150 are kept as custom amounts. An empty list never calls first(), because
        // any_of over nothing is false.
        const bool unequal = std::any_of(amounts.begin(), amounts.end(), [&](double a) {
            return std::abs(a - amounts.first()) > 0.01;
        });
        if (unequal)
            custom = amounts;
    }
    // A new plan given no amount starts with a total of 0. An edited plan may keep having no total
    // at all.
    if (!total && !editing)
        total = 0.0;

    const QList<Installment> installments = generate(total, custom);
    base.totalAmount = total;
    // Custom amounts decide the total only when the schedule has just as many instalments: 100 +
    // 100 + 150 gives 350. Otherwise the computed total stays.
    if (custom && custom->size() == installments.size())
        base.totalAmount = std::accumulate(custom->begin(), custom->end(), 0.0);
    // The count and the end date come from the generated schedule. The end date is the due date of
    // its last instalment.
    base.installmentCount = int(installments.size());
    base.endDate = installments.last().dueDate;
    base.installments = installments;
    // Reminders are rebuilt from the new instalments and the plan's thresholds.
    base.reminders = generateReminders(base.id, installments, base.reminderThresholds);
    // Every add or edit clears the stopped state and its date.
    base.isStopped = false;
    base.stoppedDate.reset();
    base.updatedAt = Clock::nowUtc();
    return base;
}

int add(CliContext& context, const CliArgs& parsed) {
    // These four options are required on add only. Missing ones are reported before an id is made
    // or the store is read.
    for (const char* required : {"title", "category", "period", "start"}) {
        if (!parsed.has(QString::fromLatin1(required)))
            usage(QStringLiteral("--%1 gerekli").arg(QString::fromLatin1(required)));
    }
    PaymentItem item;
    item.id = newUuid();
    item.createdAt = Clock::nowUtc();
    // A fresh id and creation time are set before buildPlan, which uses the id when generating
    // instalments and reminders.
    item = buildPlan(context, parsed, item, false);
    context.loadedRepository().addPaymentItem(item);
    context.out() << item.id << '\n';
    return kExitOk;
}

int edit(CliContext& context, const CliArgs& parsed) {
    // The item is read from the store. The change goes through the repository so it is journaled
    // like a change made in the window.
    const PaymentItem old = requireItem(context, parsed.positional().first());
    const PaymentItem item = buildPlan(context, parsed, old, true);
    context.loadedRepository().updatePaymentItem(item);
    context.out() << item.id << '\n';
    return kExitOk;
}

// pay, unpay, cancel, resume: one instalment id.
CliCommand installmentCommand(const char* name, const char* summary, const char* done,
                              void (*action)(PaymentRepository&, const QString&)) {
    // `done` and `summary` are kept as raw pointers. Every caller passes string literals, which
    // live for the whole program.
    return {.name = QString::fromLatin1(name),
            .summary = QString::fromUtf8(summary),
            .arguments = {QStringLiteral("TAKSIT_ID")},
            .handler = [action, done](CliContext& context, const CliArgs& args) {
                const QString id = args.positional().first();
                // An unknown id fails here, before the repository action runs.
                requireInstallment(context, id);
                action(context.loadedRepository(), id);
                context.out() << QString::fromUtf8(done) << '\n';
                return int(kExitOk);
            }};
}

// Takes two positionals, the plan id and the instalment number from which to stop. The number must
// be between 1 and 100000.
int stop(CliContext& context, const CliArgs& args) {
    const PaymentItem item = requireItem(context, args.positional().at(0));
    const int number =
        parseInt(args.positional().at(1), QStringLiteral("taksit numarası"), 1, 100000);
    context.loadedRepository().stopInstallmentsFromNumber(item.id, number);
    context.out() << "Plan " << number << ". taksitten itibaren durduruldu.\n";
    return kExitOk;
}

int resumeItem(CliContext& context, const CliArgs& args) {
    const PaymentItem item = requireItem(context, args.positional().first());
    context.loadedRepository().resumePaymentItem(item.id);
    context.out() << "Plan devam ettirildi.\n";
    return kExitOk;
}

int archive(CliContext& context, const CliArgs& args) {
    const PaymentItem item = requireItem(context, args.positional().first());
    // An item that is already archived reports so and exits with 0 without writing anything.
    if (item.isArchived) {
        context.out() << "Plan zaten arşivde.\n";
        return kExitOk;
    }
    // The copy made by copyWith carries the current time and goes through the repository like any
    // update.
    context.loadedRepository().updatePaymentItem(item.copyWith(Clock::nowUtc(), {}, {}, true));
    context.out() << "Plan arşivlendi.\n";
    return kExitOk;
}

int remove(CliContext& context, const CliArgs& args) {
    const PaymentItem item = requireItem(context, args.positional().first());
    context.loadedRepository().deletePaymentItem(item.id);
    context.out() << "Plan silindi.\n";
    return kExitOk;
}

// One open instalment for scripts: the plan by its id (and the fields a reminder script needs),
// the whole plan and its category only with --expand.
RowMap upcomingJson(const UpcomingEntry& entry, bool expand) {
    // row::objectWithRoom(8) fits the largest object: six keys always, plus "item" and "category"
    // with --expand.
    const PaymentItem& item = *entry.item;
    RowMap object = row::objectWithRoom(8);
    object["paymentItemId"] = row::toStd(item.id);
    object["title"] = row::toStd(item.title);
    object["currency"] = row::toStd(item.currency);
    object["categoryId"] = row::toStd(entry.category.id);
    object["daysRemaining"] = entry.daysRemaining;
    object["installment"] = script_json::installment(entry.installment, item.currency);
    if (expand) {
        object["item"] = script_json::item(item);
        object["category"] = script_json::category(entry.category);
    }
    return object;
}

int upcoming(CliContext& context, const CliArgs& args) {
    // --expand only changes the JSON form, so without --json it is bad usage.
    const bool expand = args.has(QStringLiteral("expand"));
    if (expand && !args.has(QStringLiteral("json")))
        usage(QStringLiteral("--expand yalnızca --json ile"));
    const QList<UpcomingEntry> entries = context.loadedRepository().upcomingInstallmentCards();
    if (args.has(QStringLiteral("json"))) {
        RowMap array = RowMap::array();
        for (const UpcomingEntry& entry : entries)
            array.push_back(upcomingJson(entry, expand));
        printJson(context, array.dump(2));
        return kExitOk;
    }
    // One tab-separated line per instalment: due date as dd.MM.yyyy, days remaining, title,
    // number/total, formatted amount, and the instalment id last, ready for pay or cancel.
    for (const UpcomingEntry& entry : entries) {
        const Installment& i = entry.installment;
        context.out() << i.dueDate.localDate().toString(QStringLiteral("dd.MM.yyyy")) << '\t'
                      << entry.daysRemaining << " gün\t" << entry.item->title << '\t'
                      << i.installmentNumber << '/' << i.totalInstallments << '\t'
                      << CurrencyFormatter::format(i.amount, entry.item->currency) << '\t' << i.id
                      << '\n';
    }
    return kExitOk;
}

int totals(CliContext& context, const CliArgs& args) {
    // Without --year this is today's year. A given year must lie between 1900 and 9999.
    const int year =
        args.has(QStringLiteral("year"))
            ? parseInt(*args.value(QStringLiteral("year")), QStringLiteral("yıl"), 1900, 9999)
            : Clock::today().year();
    const PaymentRepository& repository = context.loadedRepository();
    const double estimated = repository.getEstimatedTotalInTRY(year);
    const double paid = repository.getPaidTotalInTRY(year);
    const double pending = repository.getPendingTotalInTRY(year);
    const auto [overdue, overdueCount] = repository.getOverdueStatsInTRY(year);
    const CurrencyAmounts perCurrency = repository.getMultiCurrencyTotals(year);
    const QList<CategoryTotal> perCategory = repository.getCategoryExpenseTotals(year);

    if (args.has(QStringLiteral("json"))) {
        // Each TRY total is written as an amount in "TRY". The per-currency totals are keyed by
        // their code, and the category totals are an array of id, name and TRY amount.
        const QString lira = QStringLiteral("TRY");
        RowMap object = RowMap::object();
        object["year"] = year;
        object["estimatedTotalInTRY"] = script_json::amount(estimated, lira);
        object["paidTotalInTRY"] = script_json::amount(paid, lira);
        object["pendingTotalInTRY"] = script_json::amount(pending, lira);
        object["overdueTotalInTRY"] = script_json::amount(overdue, lira);
        object["overdueCount"] = overdueCount;
        RowMap currencies = RowMap::object();
        for (const auto& [code, amount] : perCurrency)
            currencies[row::toStd(code)] = script_json::amount(amount, code);
        object["currencies"] = currencies;
        RowMap categories = RowMap::array();
        for (const CategoryTotal& total : perCategory)
            categories.push_back({{"id", row::toStd(total.category.id)},
                                  {"name", row::toStd(total.category.name)},
                                  {"totalInTRY", script_json::amount(total.amount, lira)}});
        object["categories"] = categories;
        printJson(context, object.dump(2));
        return kExitOk;
    }
    // In the text form, every TRY total is shown with a leading "~", for example "~" followed by
    // the formatted amount.
    const auto lira = [](double amount) -> QString {
        return QStringLiteral("~") + CurrencyFormatter::format(amount, QStringLiteral("TRY"));
    };
    QTextStream& out = context.out();
    out << "Yıl: " << year << '\n';
    out << "Tahmini toplam: " << lira(estimated) << '\n';
    out << "Ödenen: " << lira(paid) << '\n';
    out << "Kalan: " << lira(pending) << '\n';
    out << "Geciken: " << lira(overdue) << " (" << overdueCount << " taksit)\n";
    out << "Para birimleri: " << CurrencyFormatter::formatMultiCurrency(perCurrency) << '\n';
    for (const CategoryTotal& total : perCategory)
        out << "  " << total.category.name << ": " << lira(total.amount) << '\n';
    return kExitOk;
}

int seed(CliContext& context, const CliArgs&) {
    // A count above zero is reported as the number of plans added. Zero prints the explanation,
    // and both cases exit with 0.
    const int inserted = context.services().defaultData().seedDefaultDataIfEmpty();
    if (inserted > 0)
        context.out() << inserted << " örnek plan eklendi.\n";
    else
        context.out() << "Örnek plan eklenmedi (daha önce eklenmiş ya da kayıtlı plan var).\n";
    return kExitOk;
}

int renew(CliContext& context, const CliArgs&) {
    // Prints how many auto-renewing plans the repository renewed. This may be 0.
    const int renewed = context.loadedRepository().checkAndRenewAutoSubscriptions();
    context.out() << renewed << " plan yenilendi.\n";
    return kExitOk;
}

// pay, unpay, cancel and resume are built by installmentCommand. Commands that declare no
// arguments, such as add, have any positional argument refused by main.
const CliRegistration registration{
    {.name = QStringLiteral("add"),
     .usage = QStringLiteral("--title BAŞLIK --category KATEGORİ_ID --period DÖNEM "
                             "--start YYYY-AA-GG [--total TUTAR | --instalment TUTAR] "
                             "[diğer seçenekler]"),
     .summary = QStringLiteral("Yeni ödeme planı ekler, taksitlerini ve hatırlatmalarını "
                               "oluşturur; yeni planın kimliğini yazar."),
     .options = kPlanOptions,
     .handler = add},
    {.name = QStringLiteral("edit"),
     .usage = QStringLiteral("PLAN_ID [add seçenekleri]"),
     .summary = QStringLiteral("Verilen alanları değiştirir, taksitleri yeniden oluşturur "
                               "(ödenenler korunur)."),
     .options = kPlanOptions,
     .arguments = {QStringLiteral("PLAN_ID")},
     .handler = edit},
    installmentCommand(
        "pay", "Taksiti ödendi olarak işaretler.", "Taksit ödendi.",
        [](PaymentRepository& r, const QString& id) { r.toggleInstallmentPaid(id, true); }),
    installmentCommand(
        "unpay", "Taksitin ödendi işaretini kaldırır.", "Taksit ödenmedi olarak işaretlendi.",
        [](PaymentRepository& r, const QString& id) { r.toggleInstallmentPaid(id, false); }),
    installmentCommand("cancel", "Tek bir taksiti iptal eder.", "Taksit iptal edildi.",
                       [](PaymentRepository& r, const QString& id) { r.cancelInstallment(id); }),
    installmentCommand("resume", "İptal edilmiş bir taksiti geri alır.", "Taksit devam ettirildi.",
                       [](PaymentRepository& r, const QString& id) { r.resumeInstallment(id); }),
    {.name = QStringLiteral("stop"),
     .summary = QStringLiteral("Planı bu numaradan itibaren durdurur (ödenmemiş taksitler iptal "
                               "edilir)."),
     .arguments = {QStringLiteral("PLAN_ID"), QStringLiteral("NUMARA")},
     .handler = stop},
    {.name = QStringLiteral("resume-item"),
     .summary = QStringLiteral("Durdurulmuş planı ve iptal edilmiş taksitlerini devam ettirir."),
     .arguments = {QStringLiteral("PLAN_ID")},
     .handler = resumeItem},
    {.name = QStringLiteral("archive"),
     .summary = QStringLiteral("Planı arşivler."),
     .arguments = {QStringLiteral("PLAN_ID")},
     .handler = archive},
    {.name = QStringLiteral("delete"),
     .summary = QStringLiteral("Planı taksitleri ve hatırlatmalarıyla siler."),
     .arguments = {QStringLiteral("PLAN_ID")},
     .handler = remove},
    {.name = QStringLiteral("upcoming"),
     .summary = QStringLiteral("Açık taksitleri (gecikenler önce) listeler: vade, kalan gün, "
                               "başlık, taksit, tutar, taksit kimliği."),
     .options = {kJsonOption,
                 {QStringLiteral("expand"),
                  {},
                  QStringLiteral("JSON'da her satıra planın ve kategorinin tamamını ekler.")}},
     .handler = upcoming},
    {.name = QStringLiteral("totals"),
     .summary = QStringLiteral("Yılın tahmini, ödenen, kalan ve geciken toplamlarını gösterir."),
     .options = {{QStringLiteral("year"), QStringLiteral("YIL"),
                  QStringLiteral("Bu yılın toplamları (varsayılan: bu yıl).")},
                 kJsonOption},
     .handler = totals},
    {.name = QStringLiteral("seed"),
     .summary = QStringLiteral("İlk açılıştaki örnek planları ekler (yalnızca bir kez, boş "
                               "veride)."),
     .handler = seed},
    {.name = QStringLiteral("renew"),
     .summary = QStringLiteral("Süresi dolan otomatik yenilenen planları yeniler."),
     .handler = renew},
};

} // namespace
