#pragma once

#include "data/models/payment_item.h"
#include "ui/payment/form/payment_form_model.h"

#include <QList>
#include <QWidget>

#include <optional>

class DateBox;
class PaymentRepository;
class SchedulePreviewList;
class ScreenHeader;
class SwitchRow;
class QBoxLayout;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The form that creates a payment item or changes one: type, category and template, title,
// amounts, schedule with a live preview of the instalments, reminder thresholds and notes.
// Saving generates the schedule, stores it through the repository and closes the screen.
class AddEditPaymentScreen : public QWidget {
    Q_OBJECT

public:
    // From this window width on the form shows two columns.
    static constexpr int kTwoColumnMinWidth = 720;
    // Below this window width the form takes its phone layout.
    static constexpr int kCompactMaxWidth = 480;

    // Adds a new item when `item` is empty, else edits it.
    explicit AddEditPaymentScreen(PaymentRepository& repository,
                                  const std::optional<PaymentItem>& item = std::nullopt,
                                  QWidget* parent = nullptr);

    const PaymentFormModel& model() const { return m_model; }
    bool isTwoColumn() const { return m_twoColumn; }

    // Validates, builds and stores the item, then closes the screen. False when nothing was
    // saved (invalid title, or a failure shown as a snack message).
    bool savePaymentItem();

Q_SIGNALS:
    // The item was stored; the screen is closing.
    void saved(const PaymentItem& item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Leaving (back arrow, Escape) with unsaved input asks first.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTypeSelector();
    QFrame* buildCategoryCard();
    QFrame* buildTitleCard();
    QFrame* buildAmountCard();
    QFrame* buildScheduleCard();
    QFrame* buildPreviewCard();
    // The sections above are built in add_edit_payment_sections.cpp.
    QFrame* buildReminderCard();
    QFrame* buildNotesCard();

    void fillCategoryLists();
    void refresh();
    void refreshPreview();
    void refreshCustomRows();
    void updateLayout();
    void pickStartDate();
    void pickEndDate();
    void onTemplateActivated(int index);
    void closeScreen();
    // Everything the user can change, as one text: a difference means unsaved input.
    QString formState() const;

    PaymentRepository& m_repository;
    PaymentFormModel m_model;
    bool m_twoColumn = false;
    bool m_saved = false;
    QList<Installment> m_previewSchedule;
    QString m_openedState; // formState() as the form opened

    ScreenHeader* m_header = nullptr;
    QToolButton* m_headerSave = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_columns = nullptr;
    QBoxLayout* m_typeRow = nullptr;
    QHBoxLayout* m_centring = nullptr;
    QList<QPushButton*> m_typeButtons;
    QComboBox* m_categoryList = nullptr;
    QComboBox* m_templateList = nullptr;
    QString m_templateListCategory;
    QString m_categoryListKey;
    QLineEdit* m_titleField = nullptr;
    QLabel* m_titleError = nullptr;
    QWidget* m_oneTimeAmountBox = nullptr;
    QLineEdit* m_oneTimeAmountField = nullptr;
    QWidget* m_monthlyAmountBox = nullptr;
    QLineEdit* m_monthlyAmountField = nullptr;
    QWidget* m_totalAmountBox = nullptr;
    QLineEdit* m_totalAmountField = nullptr;
    QLabel* m_oneTimeAmountNote = nullptr;
    QLabel* m_monthlyAmountNote = nullptr;
    QLabel* m_totalAmountNote = nullptr;
    QComboBox* m_currencyList = nullptr;
    QLabel* m_scheduleHeading = nullptr;
    DateBox* m_oneTimeDateBox = nullptr;
    QWidget* m_rangeBoxes = nullptr;
    DateBox* m_startDateBox = nullptr;
    DateBox* m_endDateBox = nullptr;
    QWidget* m_countRow = nullptr;
    QLineEdit* m_countField = nullptr;
    QComboBox* m_dueDayList = nullptr;
    QWidget* m_countChips = nullptr;
    QList<QPushButton*> m_countChipButtons;
    QFrame* m_previewColumn = nullptr;
    QFrame* m_previewCard = nullptr;
    QLabel* m_previewBadge = nullptr;
    SchedulePreviewList* m_previewList = nullptr;
    SwitchRow* m_customAmountSwitch = nullptr;
    QWidget* m_customRowsBox = nullptr;
    QVBoxLayout* m_customRowsLayout = nullptr;
    QList<QWidget*> m_customRows;
    QFrame* m_autoRenewCard = nullptr;
    SwitchRow* m_autoRenewSwitch = nullptr;
    QList<QPushButton*> m_thresholdChips;
    QPlainTextEdit* m_notesField = nullptr;
    QPushButton* m_saveButton = nullptr;
};
