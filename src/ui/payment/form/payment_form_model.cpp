/*
 * Holds the add/edit payment form's state and keeps its linked fields consistent. Count, end date
 * and due day feed each other through installmentDate, while the total, monthly and per-instalment
 * amounts are recomputed from whichever one the user edited. The constructor fills the state from
 * the edited item and records the schedule inputs as they were opened. Saving compares the current
 * inputs with that record and either returns the stored instalments or asks PaymentRepository to
 * generate new ones with their reminders. The m_isUpdating flags stop a handler from re-entering
 * while it writes the texts of other fields.
 */
#include "ui/payment/form/payment_form_model.h"

#include "core/utils/amount_text.h"
#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/uuid.h"
#include "data/repositories/payment_repository.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The form's own field text: a decimal comma and no grouping, which reads back the same.
QString twoDecimals(double value) {
    // A fixed Turkish locale keeps the output independent of the system locale; 1234.5 gives
    // "1234,50".
    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(value, 'f', 2);
}

std::optional<double> parseDecimal(const QString& text) {
    return AmountText::read(text);
}

bool isDefaultMultiPartCategory(const QString& id) {
    // Vehicle and property debts usually come in two parts (MTV, property tax).
    return id == u"cat_arac" || id == u"cat_daire";
}

} // namespace

PaymentFormModel::PaymentFormModel(const std::optional<PaymentItem>& item)
    : startDate(Clock::now())
    , m_edited(item) {
    // A new item starts now, with today's day as the due day and one instalment, so
    // calculateEndDateFromCount sets the end date to the start date.
    if (!item) {
        categoryId = QStringLiteral("cat_arac");
        subCategory = QStringLiteral("Zorunlu Trafik Sigortası");
        dueDayOfMonth = startDate.date().day();
        countText = QStringLiteral("1");
        calculateEndDateFromCount();
        return;
    }

    title = item->title;
    categoryId = item->categoryId;
    subCategory = item->subCategory;
    totalAmount = item->totalAmount;
    currency = item->currency;
    period = item->period;
    isAutoRenew = item->isAutoRenew;
    endDate = item->endDate;
    notes = item->notes;
    reminderThresholds = item->reminderThresholds;

    installmentCount = item->installmentCount;
    // A stored count below 1 falls back to the number of stored instalments, never below 1; for
    // example, 0 with 4 instalments gives 4.
    if (installmentCount < 1)
        installmentCount = std::max<int>(1, int(item->installments.size()));
    dueDayOfMonth = item->dueDayOfMonth;
    // A plan stored without a start date (the sample plans) starts at its first instalment,
    // not today: the form must not move its schedule.
    std::optional<DateTime> firstDue;
    for (const Installment& installment : item->installments) {
        if (!firstDue || installment.dueDate < *firstDue)
            firstDue = installment.dueDate;
    }
    const std::optional<DateTime> start = item->startDate ? item->startDate : firstDue;
    if (start)
        startDate = *start;
    // A missing due day takes the day of the start date, or 15 when there is neither a stored
    // start date nor any instalment.
    if (dueDayOfMonth < 1)
        dueDayOfMonth = start ? start->localDate().day() : 15;

    countText = QString::number(installmentCount);
    // An end date stored with the item is kept as is; only a missing one is derived from the
    // count.
    if (!endDate)
        calculateEndDateFromCount();
    // The amount texts are filled only when a total is stored; 1200 over 12 gives a monthly amount
    // of 100, with the texts "100,00" and "1200,00".
    if (totalAmount && installmentCount >= 1) {
        monthlyAmount = *totalAmount / installmentCount;
        monthlyText = twoDecimals(*monthlyAmount);
        totalText = twoDecimals(*totalAmount);
    }
    if (!item->installments.isEmpty()) {
        // Any instalment that differs from the first by more than 0.01 switches custom amounts on.
        // The texts of all instalments are kept either way, so turning custom amounts on later
        // starts from the stored amounts.
        const double first = item->installments.first().amount;
        for (const Installment& installment : item->installments) {
            if (std::abs(installment.amount - first) > 0.01)
                useCustomAmounts = true;
            customAmountTexts.append(twoDecimals(installment.amount));
        }
    }
    // Recorded last, after every field above is set, so an untouched form compares equal in
    // keepsStoredSchedule; a new item returns earlier and records nothing.
    m_openedSchedule = scheduleInputs();
}

PaymentFormModel::ScheduleInputs PaymentFormModel::scheduleInputs() const {
    // Only the local date of the start is compared, so a different time of day does not count as a
    // schedule change.
    ScheduleInputs inputs{period,
                          installmentCount,
                          dueDayOfMonth,
                          startDate.localDate(),
                          totalAmount,
                          useCustomAmounts,
                          {}};
    if (useCustomAmounts) {
        // Only the first installmentCount texts count. Unreadable texts become empty optionals, so
        // they still compare unequal to readable ones.
        for (int k = 0; k < installmentCount && k < customAmountTexts.size(); ++k)
            inputs.customAmounts.append(parseDecimal(customAmountTexts[k]));
    }
    return inputs;
}

bool PaymentFormModel::isTypeSelected(Type type) const {
    switch (type) {
    case Type::oneTime:
        return period == PaymentPeriod::oneTime;
    case Type::installments:
        return period == PaymentPeriod::customInstallments;
    case Type::subscription:
        // Both monthly and yearly periods count as a subscription, though selectType only ever
        // sets monthly.
        return period == PaymentPeriod::monthly || period == PaymentPeriod::yearly;
    }
    return false;
}

void PaymentFormModel::selectType(Type type) {
    switch (type) {
    case Type::oneTime:
        period = PaymentPeriod::oneTime;
        // A one-time debt is a single payment ending on its start date; this case returns before
        // syncCustomAmountControllers, so the custom amount texts stay as they were.
        installmentCount = 1;
        countText = QStringLiteral("1");
        isAutoRenew = false;
        endDate = startDate;
        recalculateAmounts();
        return;
    case Type::installments:
        period = PaymentPeriod::customInstallments;
        // A count above 1 is kept when switching type; only a count of 0 or 1 becomes the default
        // of 6 here, or 12 for a subscription.
        if (installmentCount <= 1) {
            installmentCount = 6;
            countText = QStringLiteral("6");
        }
        break;
    case Type::subscription:
        period = PaymentPeriod::monthly;
        isAutoRenew = true;
        if (installmentCount <= 1) {
            installmentCount = 12;
            countText = QStringLiteral("12");
        }
        break;
    }
    // The end date follows the count first; then the amounts are redistributed and the custom text
    // list is resized to the new count.
    calculateEndDateFromCount();
    recalculateAmounts();
    syncCustomAmountControllers();
}

void PaymentFormModel::setStartDate(QDate date) {
    startDate = DateTime::local(date);
    // Picking a start date also moves the due day to that date's day, so starting on the 31st puts
    // each shorter month on its last day through installmentDate.
    dueDayOfMonth = date.day();
    if (period == PaymentPeriod::oneTime)
        endDate = startDate;
    else
        calculateEndDateFromCount();
}

void PaymentFormModel::setEndDate(QDate date) {
    endDate = DateTime::local(date);
    calculateCountFromEndDate();
}

void PaymentFormModel::setDueDay(int day) {
    // Days outside 1 to 31 are clamped; a day past a month's end is handled by installmentDate.
    dueDayOfMonth = std::clamp(day, 1, 31);
    calculateEndDateFromCount();
}

QDate PaymentFormModel::installmentDate(int k) const {
    const QDate start = startDate.localDate();
    // Zero-based month offset from January of the start year: with a March start (month 3) and k =
    // 12, monthIndex is 2 + 11 = 13, which gives the next year and month 2.
    const int monthIndex = (start.month() - 1) + (k - 1);
    const int year = start.year() + monthIndex / 12;
    const int month = monthIndex % 12 + 1;
    const int wanted = dueDayOfMonth < 1 ? start.day() : dueDayOfMonth;
    // The wanted day is capped at the month's length, so a due day of 31 in a non-leap February
    // gives the 28th.
    return QDate(year, month, std::min(wanted, QDate(year, month, 1).daysInMonth()));
}

void PaymentFormModel::calculateEndDateFromCount() {
    // A count of one or fewer ends on the start date itself.
    if (installmentCount <= 1) {
        endDate = startDate;
        return;
    }
    endDate = DateTime::local(installmentDate(installmentCount));
}

void PaymentFormModel::calculateCountFromEndDate() {
    if (!endDate)
        return;
    const QDate start = startDate.localDate();
    const QDate end = endDate->localDate();
    int count = 1;
    // An end before the start is reset to the start, which leaves a count of 1.
    if (end < start) {
        endDate = startDate;
    } else {
        // Counts calendar months inclusively and ignores the days: January 31 to March 1 of the
        // same year gives 0 * 12 + 2 + 1 = 3, capped at kMaxCount (120).
        count = (end.year() - start.year()) * 12 + (end.month() - start.month()) + 1;
        count = std::clamp(count, 1, kMaxCount);
    }
    installmentCount = count;
    countText = QString::number(count);
    recalculateAmounts();
    syncCustomAmountControllers();
}

void PaymentFormModel::onInstallmentCountChanged(int count) {
    // The flag makes a nested call, made while this one is still updating the dependent fields,
    // return without handling the count again.
    if (m_isUpdatingCount)
        return;
    m_isUpdatingCount = true;
    installmentCount = std::clamp(count, 1, kMaxCount);
    countText = QString::number(installmentCount);
    calculateEndDateFromCount();
    recalculateAmounts();
    syncCustomAmountControllers();
    m_isUpdatingCount = false;
}

void PaymentFormModel::onCountTextEdited(const QString& text) {
    countText = text;
    bool ok = false;
    // Text that is not a whole number, or is zero or below, is stored as typed but changes
    // nothing. Larger values are capped before the int conversion, so 5000 becomes 120, and
    // countText is then rewritten in normalized form.
    const qlonglong count = text.trimmed().toLongLong(&ok);
    if (!ok || count <= 0)
        return;
    onInstallmentCountChanged(int(std::min<qlonglong>(count, kMaxCount)));
}

int PaymentFormModel::previewCount() const {
    return std::max(installmentCount, 1);
}

double PaymentFormModel::previewAmount() const {
    const int n = previewCount();
    // Prefers the total. With only a monthly amount, the total is that amount times n, so the
    // result is the monthly amount itself; with neither amount it is 0.
    const double total = totalAmount ? *totalAmount : monthlyAmount ? *monthlyAmount * n : 0.0;
    return total / n;
}

void PaymentFormModel::recalculateAmounts() {
    if (installmentCount < 1)
        return;
    // The monthly amount wins when both exist, so a count change keeps the per-instalment amount
    // and scales the total: 100 a month over 6 instalments becomes 600.
    if (monthlyAmount) {
        totalAmount = *monthlyAmount * installmentCount;
        totalText = twoDecimals(*totalAmount);
    } else if (totalAmount) {
        monthlyAmount = *totalAmount / installmentCount;
        monthlyText = twoDecimals(*monthlyAmount);
    }
}

void PaymentFormModel::onTotalAmountChanged(const QString& text) {
    if (m_isUpdatingAmounts)
        return;
    m_isUpdatingAmounts = true;
    totalText = text;
    const std::optional<double> value = parseDecimal(text);
    // Text that does not read as an amount is kept as typed but leaves both amounts unchanged;
    // only blank text clears them.
    if (value && installmentCount >= 1) {
        totalAmount = *value;
        monthlyAmount = *value / installmentCount;
        monthlyText = twoDecimals(*monthlyAmount);
    } else if (text.trimmed().isEmpty()) {
        totalAmount.reset();
        monthlyAmount.reset();
        monthlyText.clear();
    }
    m_isUpdatingAmounts = false;
}

void PaymentFormModel::onMonthlyAmountChanged(const QString& text) {
    if (m_isUpdatingAmounts)
        return;
    m_isUpdatingAmounts = true;
    monthlyText = text;
    const std::optional<double> value = parseDecimal(text);
    // The same as onTotalAmountChanged with the roles swapped: 50 a month over 4 instalments gives
    // a total of 200.
    if (value && installmentCount >= 1) {
        monthlyAmount = *value;
        totalAmount = *value * installmentCount;
        totalText = twoDecimals(*totalAmount);
    } else if (text.trimmed().isEmpty()) {
        totalAmount.reset();
        monthlyAmount.reset();
        totalText.clear();
    }
    m_isUpdatingAmounts = false;
}

void PaymentFormModel::onOneTimeAmountChanged(const QString& text) {
    // The one amount serves as both total and monthly amount; the monthly text copies the typed
    // text rather than a reformatted one.
    onTotalAmountChanged(text);
    monthlyAmount = totalAmount;
    monthlyText = text;
}

void PaymentFormModel::setCustomAmountText(int index, const QString& text) {
    // Indices outside the current text list are ignored.
    if (index < 0 || index >= customAmountTexts.size())
        return;
    customAmountTexts[index] = text;
    onCustomAmountChanged();
}

void PaymentFormModel::onCustomAmountChanged() {
    // Runs only when custom amounts are on. Unreadable texts count as 0 in the sum, and the
    // monthly amount is left as it was.
    if (m_isUpdatingAmounts || !useCustomAmounts)
        return;
    m_isUpdatingAmounts = true;
    double sum = 0;
    for (const QString& text : std::as_const(customAmountTexts))
        sum += parseDecimal(text).value_or(0.0);
    totalAmount = sum;
    totalText = twoDecimals(sum);
    m_isUpdatingAmounts = false;
}

void PaymentFormModel::syncCustomAmountControllers() {
    const int n = previewCount();
    // New rows start at the monthly amount, or at 0,00 without one. Surplus rows are dropped from
    // the end, so earlier custom amounts survive a count change.
    while (customAmountTexts.size() < n)
        customAmountTexts.append(twoDecimals(monthlyAmount.value_or(0.0)));
    while (customAmountTexts.size() > n)
        customAmountTexts.removeLast();
}

void PaymentFormModel::setUseCustomAmounts(bool on) {
    useCustomAmounts = on;
    if (on) {
        // Turning custom amounts on resizes the list before summing it into the total. Turning
        // them off redistributes from the monthly amount, or from the total if there is no monthly
        // amount.
        syncCustomAmountControllers();
        onCustomAmountChanged();
    } else {
        recalculateAmounts();
    }
}

void PaymentFormModel::onCategoryChanged(const QString& id, const QList<Category>& categories) {
    categoryId = id;
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&id](const Category& c) { return c.id == id; });
    // A category with templates preselects its first one; an unknown id, or a category without
    // subcategories, switches to free-text entry.
    if (found != categories.end() && !found->subcategories.isEmpty()) {
        subCategory = found->subcategories.first();
        isCustomSubcategory = false;
    } else {
        subCategory.reset();
        isCustomSubcategory = true;
    }
    // Switching to either of these categories sets the count to 2, replacing any count the user
    // chose.
    if (isDefaultMultiPartCategory(id))
        installmentCount = 2;
    countText = QString::number(installmentCount);
    calculateEndDateFromCount();
    recalculateAmounts();
    syncCustomAmountControllers();
}

void PaymentFormModel::selectTemplate(const QString& value) {
    // The custom choice sets the subcategory to an empty string rather than to no value, and
    // leaves the title alone; any other template also becomes the title.
    if (value == kCustomTemplate) {
        isCustomSubcategory = true;
        subCategory = QString();
        return;
    }
    isCustomSubcategory = false;
    subCategory = value;
    title = value;
}

std::optional<Category> PaymentFormModel::templateCategory(const QString& categoryId,
                                                           const QList<Category>& categories) {
    for (const Category& category : categories) {
        if (category.id == categoryId)
            return category;
    }
    // An unknown id falls back to the first category; only an empty list gives no category.
    if (categories.isEmpty())
        return std::nullopt;
    return categories.first();
}

QString PaymentFormModel::shownTemplateValue() const {
    return isCustomSubcategory ? kCustomTemplate : subCategory.value_or(QString());
}

void PaymentFormModel::setThreshold(int days, bool on) {
    // Removing first keeps each day at most once, and the list stays sorted from most days to
    // fewest: adding 15 to {30, 7, 1, 0} gives {30, 15, 7, 1, 0}.
    reminderThresholds.removeAll(days);
    if (on)
        reminderThresholds.append(days);
    std::sort(reminderThresholds.begin(), reminderThresholds.end(), std::greater<int>());
}

QString PaymentFormModel::titleError() const {
    return title.trimmed().isEmpty() ? QStringLiteral("Başlık zorunludur") : QString();
}

bool PaymentFormModel::isAmountTextValid(const QString& text) {
    // Blank text counts as valid, so an empty amount field does not block saving.
    return text.trimmed().isEmpty() || parseDecimal(text).has_value();
}

QString PaymentFormModel::understoodAmount(const QString& text) const {
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> value = parseDecimal(text);
    return value ? QStringLiteral("= ") + CurrencyFormatter::format(*value, currency)
                 : AmountText::refusalHint();
}

bool PaymentFormModel::amountsValid() const {
    if (!isAmountTextValid(totalText))
        return false;
    // A one-time debt is validated on its total text alone; the monthly and custom texts are not
    // checked.
    if (period == PaymentPeriod::oneTime)
        return true;
    if (!isAmountTextValid(monthlyText))
        return false;
    if (useCustomAmounts) {
        for (int k = 0; k < previewCount() && k < customAmountTexts.size(); ++k) {
            if (!isAmountTextValid(customAmountTexts[k]))
                return false;
        }
    }
    return true;
}

bool PaymentFormModel::keepsStoredSchedule() const {
    // Saving a stopped plan resumes it (its instalments are regenerated); otherwise an edit
    // that leaves the schedule as it was keeps every instalment byte for byte.
    return m_edited && !m_edited->isStopped && m_openedSchedule &&
           scheduleInputs() == *m_openedSchedule;
}

double PaymentFormModel::amountToSave() const {
    // With only a monthly amount, the saved total is that amount times the count; with neither
    // amount it is 0.
    return totalAmount ? *totalAmount : monthlyAmount ? *monthlyAmount * installmentCount : 0.0;
}

QList<Installment> PaymentFormModel::generatedSchedule(const QString& id) const {
    std::optional<QList<double>> customAmounts;
    if (useCustomAmounts) {
        QList<double> amounts;
        // Only the first installmentCount texts are passed, and unreadable ones become 0 here.
        for (int k = 0; k < installmentCount && k < customAmountTexts.size(); ++k)
            amounts.append(parseDecimal(customAmountTexts[k]).value_or(0.0));
        customAmounts = amounts;
    }
    std::optional<QList<Installment>> existing;
    // The edited item's current instalments are passed to the generator along with the new inputs.
    if (m_edited)
        existing = m_edited->installments;
    return PaymentRepository::generateInstallments(id, period, installmentCount, {}, dueDayOfMonth,
                                                   amountToSave(), startDate, customAmounts,
                                                   existing);
}

QList<Installment> PaymentFormModel::scheduleToSave() const {
    if (keepsStoredSchedule())
        return m_edited->installments;
    // A new item's schedule is generated under the id "preview"; nothing is stored by this call.
    return generatedSchedule(m_edited ? m_edited->id : QStringLiteral("preview"));
}

PaymentItem PaymentFormModel::buildItem() {
    if (keepsStoredSchedule())
        return keptScheduleItem();
    const QString id = m_edited ? m_edited->id : newUuid();
    const double total = amountToSave();
    // The end date is recomputed from the count before saving, so a hand-picked end date is
    // replaced by the date of the last instalment.
    calculateEndDateFromCount();
    const QList<Installment> installments = generatedSchedule(id);
    const DateTime now = Clock::nowUtc();

    PaymentItem item;
    item.id = id;
    item.title = title;
    item.categoryId = categoryId;
    item.subCategory = subCategory;
    item.totalAmount = total;
    item.currency = currency;
    item.period = period;
    item.installmentCount = installmentCount;
    item.installmentMonths = {};
    item.dueDayOfMonth = dueDayOfMonth;
    item.isAutoRenew = isAutoRenew;
    item.startDate = startDate;
    item.endDate = endDate;
    item.notes = notes;
    item.reminderThresholds = reminderThresholds;
    item.isArchived = false;
    item.isStopped = false;
    // An edit keeps the original creation time; only updatedAt moves to now.
    item.createdAt = m_edited ? m_edited->createdAt : now;
    item.updatedAt = now;
    item.installments = installments;
    // Reminders are regenerated from the new instalments and the current thresholds.
    item.reminders = PaymentRepository::generateReminders(id, installments, reminderThresholds);
    return item;
}

PaymentItem PaymentFormModel::keptScheduleItem() const {
    // Starts from a copy of the stored item, so its instalments, dates, amounts and count stay as
    // stored, while colorHex and iconKey are cleared below.
    PaymentItem item = *m_edited;
    item.title = title;
    item.categoryId = categoryId;
    item.subCategory = subCategory;
    item.currency = currency;
    item.isAutoRenew = isAutoRenew;
    item.notes = notes;
    item.isArchived = false;
    item.isStopped = false;
    item.colorHex.reset();
    item.iconKey.reset();
    item.updatedAt = Clock::nowUtc();
    // Reminders are regenerated only when the thresholds changed; otherwise the stored reminders
    // and thresholds are kept.
    if (reminderThresholds != m_edited->reminderThresholds) {
        item.reminderThresholds = reminderThresholds;
        item.reminders =
            PaymentRepository::generateReminders(item.id, item.installments, reminderThresholds);
    }
    return item;
}
