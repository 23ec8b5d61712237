#pragma once

#include "core/utils/date_time.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The state and rules of the add/edit payment form, without any widget: the screen shows it
// and forwards what the user does. Handlers that compute one field's text from another set
// the text here; the screen copies it into the widget without running a handler again.
class PaymentFormModel {
public:
    // The type buttons of the form.
    enum class Type { oneTime, installments, subscription };

    static constexpr int kMaxCount = 120;
    inline static const QString kCustomTemplate = QStringLiteral("custom");

    // A new item when `item` is empty, else the item being edited.
    explicit PaymentFormModel(const std::optional<PaymentItem>& item = std::nullopt);

    bool isEditing() const { return m_edited.has_value(); }
    const std::optional<PaymentItem>& editedItem() const { return m_edited; }

    // Form state.
    QString title;
    QString categoryId;
    std::optional<QString> subCategory;
    std::optional<double> totalAmount;
    QString currency = QStringLiteral("TRY");
    PaymentPeriod period = PaymentPeriod::customInstallments;
    int installmentCount = 1;
    int dueDayOfMonth = 15;
    bool isAutoRenew = false;
    DateTime startDate;
    std::optional<DateTime> endDate;
    std::optional<QString> notes;
    QList<int> reminderThresholds{30, 7, 1, 0};
    std::optional<double> monthlyAmount;
    bool isCustomSubcategory = false;
    bool useCustomAmounts = false;

    // Texts of the fields the form also sets itself.
    QString monthlyText;
    QString totalText;
    QString countText;
    QStringList customAmountTexts;

    // Type selector.
    bool isTypeSelected(Type type) const;
    void selectType(Type type);

    // Schedule.
    void setStartDate(QDate date);
    void setEndDate(QDate date);
    void setDueDay(int day);
    void calculateEndDateFromCount();
    void calculateCountFromEndDate();
    void onInstallmentCountChanged(int count);
    // The count field was edited: whole numbers above 0 change the count, other text is ignored.
    void onCountTextEdited(const QString& text);
    // Date of instalment k (1-based) in consecutive months from the start month.
    QDate installmentDate(int k) const;
    // max(count, 1): rows of the preview.
    int previewCount() const;
    // The even amount every preview row shows.
    double previewAmount() const;

    // Amounts.
    void recalculateAmounts();
    void onTotalAmountChanged(const QString& text);
    void onMonthlyAmountChanged(const QString& text);
    // The single amount field of a one-time debt.
    void onOneTimeAmountChanged(const QString& text);
    void setCustomAmountText(int index, const QString& text);
    void onCustomAmountChanged();
    void syncCustomAmountControllers();
    void setUseCustomAmounts(bool on);

    // Category and template.
    void onCategoryChanged(const QString& id, const QList<Category>& categories);
    // "custom" for the free-text entry, else a template text.
    void selectTemplate(const QString& value);
    // The category whose templates the template list offers: `categoryId`, else the first.
    static std::optional<Category> templateCategory(const QString& categoryId,
                                                    const QList<Category>& categories);
    // The value the template list shows: "custom", the template, or empty (none selected).
    QString shownTemplateValue() const;

    // Reminder chips.
    void setThreshold(int days, bool on);

    // "Başlık zorunludur" for an empty or blank title, else empty.
    QString titleError() const;

    // Whether an amount field's text is empty or reads as a whole amount.
    static bool isAmountTextValid(const QString& text);
    // What the form understood from an amount field's text: the formatted amount, the refusal
    // hint, or empty for an empty field.
    QString understoodAmount(const QString& text) const;
    // Whether every amount field the form shows holds a readable amount; saving waits for it.
    bool amountsValid() const;
    // The item to save: schedule and reminders generated, fields as the form holds them.
    // Throws what the generator throws.
    PaymentItem buildItem();
    // The instalments saving now would store, in order: what the preview shows.
    // Throws what the generator throws.
    QList<Installment> scheduleToSave() const;

private:
    // What the generated schedule depends on, as the form opened: an edit that leaves all of
    // it as it was keeps the stored instalments instead of regenerating them.
    struct ScheduleInputs {
        PaymentPeriod period;
        int installmentCount;
        int dueDayOfMonth;
        QDate startDate;
        std::optional<double> totalAmount;
        bool useCustomAmounts;
        QList<std::optional<double>> customAmounts;
        bool operator==(const ScheduleInputs&) const = default;
    };
    ScheduleInputs scheduleInputs() const;
    // Whether saving keeps the edited item's stored instalments.
    bool keepsStoredSchedule() const;
    double amountToSave() const;
    QList<Installment> generatedSchedule(const QString& id) const;
    // The edited item with its stored schedule, the other fields as the form holds them.
    PaymentItem keptScheduleItem() const;

    bool m_isUpdatingAmounts = false;
    bool m_isUpdatingCount = false;
    std::optional<PaymentItem> m_edited;
    std::optional<ScheduleInputs> m_openedSchedule;
};
