// The sections of the add/edit payment form, top to bottom: type, category and template, title,
// amounts, schedule, the instalment preview, reminder thresholds and notes.
#include "ui/payment/form/add_edit_payment_screen.h"

#include "data/repositories/payment_repository.h"
#include "ui/payment/form/payment_form_fields.h"
#include "ui/payment/form/schedule_preview_list.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Type = PaymentFormModel::Type;
using namespace PaymentFormFields;

} // namespace

// Builds the row of three type buttons; clicking one hands its type to the model and then redraws
// the whole form through refresh().
QWidget* AddEditPaymentScreen::buildTypeSelector() {
    auto* box = new QWidget(m_content);
    box->setObjectName(QStringLiteral("typeSelector"));
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    // Kept as a QBoxLayout, whose direction can be switched, rather than a fixed horizontal
    // layout.
    m_typeRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Labels and object names pair up by position with the names array below, so both lists must
    // keep the same order and length, or names[index++] reads past its end.
    const std::pair<Type, QString> types[] = {
        {Type::oneTime, QStringLiteral("Tek Seferlik Borç")},
        {Type::installments, QStringLiteral("Taksitli Ödeme")},
        {Type::subscription, QStringLiteral("Abonelik")},
    };
    const char* names[] = {"typeOneTime", "typeInstallments", "typeSubscription"};
    int index = 0;
    // Example: the second pass takes Type::installments, names it "typeInstallments" and leaves
    // index at 2.
    for (const auto& [type, label] : types) {
        auto* button = new QPushButton(label, box);
        button->setObjectName(QString::fromLatin1(names[index++]));
        button->setCheckable(true);
        button->setProperty("typeButton", true);
        button->setCursor(Qt::PointingHandCursor);
        // Structured bindings cannot be captured by name before C++20, so the init-capture copies
        // the type into each button's handler.
        connect(button, &QPushButton::clicked, this, [this, type = type] {
            m_model.selectType(type);
            refresh();
        });
        m_typeButtons.append(button);
        // Equal stretch of 1 gives the three buttons the same width.
        row->addWidget(button, 1);
    }
    return box;
}

// Builds the category and template pickers side by side; a category choice goes to the model
// together with the repository's category list before the form redraws.
QFrame* AddEditPaymentScreen::buildCategoryCard() {
    QFrame* card = FormWidgets::card(m_content);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_categoryList = new QComboBox(card);
    m_categoryList->setObjectName(QStringLiteral("categoryList"));
    // With at most 8 characters' minimum width, neither list widens to its longest entry, so both
    // can share one row.
    m_categoryList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_categoryList->setMinimumContentsLength(8);
    m_categoryList->setIconSize(QSize(20, 20));
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so filling or
    // syncing the list in code does not reach the model.
    connect(m_categoryList, &QComboBox::activated, this, [this](int index) {
        const QString id = m_categoryList->itemData(index).toString();
        // An entry with no data gives an empty id and is ignored, so the model and the form stay
        // unchanged.
        if (id.isEmpty())
            return;
        m_model.onCategoryChanged(id, m_repository.categories());
        refresh();
    });
    m_templateList = new QComboBox(card);
    m_templateList->setObjectName(QStringLiteral("templateList"));
    m_templateList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_templateList->setMinimumContentsLength(8);
    // Template choices go to onTemplateActivated with the chosen index.
    connect(m_templateList, &QComboBox::activated, this,
            &AddEditPaymentScreen::onTemplateActivated);
    row->addWidget(FormWidgets::labelled(QStringLiteral("Kategori"), m_categoryList, card), 1);
    row->addWidget(FormWidgets::labelled(QStringLiteral("Şablon / Kalem"), m_templateList, card),
                   1);
    FormWidgets::cardLayout(card)->addLayout(row);
    return card;
}

// Builds the title field, prefilled from the model, with its error label hidden at first.
QFrame* AddEditPaymentScreen::buildTitleCard() {
    QFrame* card = FormWidgets::card(m_content);
    m_titleField = new QLineEdit(card);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(
        QStringLiteral("Örn: Netflix Aboneliği, MTV 1. Taksit, Kasko..."));
    m_titleField->setText(m_model.title);
    // textEdited ignores the setText above, so opening the form does not rewrite the model's
    // title; each keystroke stores the text without a full refresh().
    connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.title = text;
        // The error label is only hidden here, as soon as the model reports no title error;
        // nothing in this file shows it.
        if (m_model.titleError().isEmpty())
            m_titleError->hide();
    });
    m_titleError = new QLabel(QStringLiteral("Başlık zorunludur"), card);
    m_titleError->setObjectName(QStringLiteral("titleError"));
    Style::setRole(m_titleError, Style::Role::errorText);
    m_titleError->hide();
    auto* layout = FormWidgets::cardLayout(card);
    layout->addWidget(
        FormWidgets::labelled(QStringLiteral("Başlık / Açıklama"), m_titleField, card));
    layout->addWidget(m_titleError);
    return card;
}

// Builds one field each for the one-time, instalment and total amounts plus the currency list;
// each field's edit goes to its own model handler, then refresh() redraws the form.
QFrame* AddEditPaymentScreen::buildAmountCard() {
    QFrame* card =
        FormWidgets::card(m_content, QStringLiteral("Ödeme Tutarları"), QStringLiteral("payments"));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_oneTimeAmountField =
        numberField(QStringLiteral("oneTimeAmountField"), QStringLiteral("1500,00"), card);
    m_monthlyAmountField =
        numberField(QStringLiteral("monthlyAmountField"), QStringLiteral("250,00"), card);
    m_totalAmountField =
        numberField(QStringLiteral("totalAmountField"), QStringLiteral("1500,00"), card);
    connect(m_oneTimeAmountField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.onOneTimeAmountChanged(text);
        refresh();
    });
    connect(m_monthlyAmountField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.onMonthlyAmountChanged(text);
        refresh();
    });
    connect(m_totalAmountField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.onTotalAmountChanged(text);
        refresh();
    });
    m_currencyList = new QComboBox(card);
    m_currencyList->setObjectName(QStringLiteral("currencyList"));
    // Each currency code is both the shown text and the item data that the handler below stores in
    // the model.
    for (const char* code : kCurrencies)
        m_currencyList->addItem(QString::fromLatin1(code), QString::fromLatin1(code));
    connect(m_currencyList, &QComboBox::activated, this, [this](int index) {
        m_model.currency = m_currencyList->itemData(index).toString();
        refresh();
    });
    m_oneTimeAmountBox =
        FormWidgets::labelled(QStringLiteral("Ödenecek Tutar (₺)"), m_oneTimeAmountField, card);
    m_monthlyAmountBox =
        FormWidgets::labelled(QStringLiteral("Taksit Tutarı"), m_monthlyAmountField, card);
    m_totalAmountBox =
        FormWidgets::labelled(QStringLiteral("Toplam Tutar"), m_totalAmountField, card);
    // Each note label is created inside its amount box, so hiding a box hides its note as well.
    m_oneTimeAmountNote = amountNote(QStringLiteral("oneTimeAmountNote"), m_oneTimeAmountBox);
    m_monthlyAmountNote = amountNote(QStringLiteral("monthlyAmountNote"), m_monthlyAmountBox);
    m_totalAmountNote = amountNote(QStringLiteral("totalAmountNote"), m_totalAmountBox);
    // Stretches 3, 3, 3 and 2 split the row: for example the currency column gets 2/11 of the
    // spare width.
    row->addWidget(m_oneTimeAmountBox, 3);
    row->addWidget(m_monthlyAmountBox, 3);
    row->addWidget(m_totalAmountBox, 3);
    row->addWidget(FormWidgets::labelled(QStringLiteral("Birim"), m_currencyList, card), 2);
    FormWidgets::cardLayout(card)->addLayout(row);
    return card;
}

// Builds the schedule inputs: a single date, a start and end date pair, the count with its due
// day, and quick count chips.
QFrame* AddEditPaymentScreen::buildScheduleCard() {
    // A single space makes the card create its heading; the label is then looked up by object name
    // so its text can be set later, and findChild yields null when no child has that name.
    QFrame* card = FormWidgets::card(m_content, QStringLiteral(" "), QStringLiteral("event"));
    m_scheduleHeading = card->findChild<QLabel*>(QStringLiteral("cardHeading"));
    auto* layout = FormWidgets::cardLayout(card);

    m_oneTimeDateBox = new DateBox(QStringLiteral("Ödeme / Borç Hatırlatma Günü"), card);
    m_oneTimeDateBox->setObjectName(QStringLiteral("oneTimeDateBox"));
    // The one-time date and the range start share pickStartDate, so both set the same start date.
    connect(m_oneTimeDateBox, &DateBox::clicked, this, &AddEditPaymentScreen::pickStartDate);
    layout->addWidget(m_oneTimeDateBox);

    m_rangeBoxes = new QWidget(card);
    auto* boxes = new QHBoxLayout(m_rangeBoxes);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(10);
    m_startDateBox = new DateBox(QStringLiteral("Başlangıç Tarihi"), m_rangeBoxes);
    m_startDateBox->setObjectName(QStringLiteral("startDateBox"));
    m_endDateBox = new DateBox(QStringLiteral("Bitiş Tarihi"), m_rangeBoxes);
    m_endDateBox->setObjectName(QStringLiteral("endDateBox"));
    connect(m_startDateBox, &DateBox::clicked, this, &AddEditPaymentScreen::pickStartDate);
    connect(m_endDateBox, &DateBox::clicked, this, &AddEditPaymentScreen::pickEndDate);
    boxes->addWidget(m_startDateBox, 1);
    boxes->addWidget(m_endDateBox, 1);
    layout->addWidget(m_rangeBoxes);

    m_countRow = new QWidget(card);
    auto* countRow = new QHBoxLayout(m_countRow);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(10);
    auto* countBox = new QWidget(m_countRow);
    auto* countLine = new QHBoxLayout(countBox);
    countLine->setContentsMargins(0, 0, 0, 0);
    m_countField = numberField(QStringLiteral("countField"), QStringLiteral("6"), countBox);
    // Only a hint to the input method for a digits keyboard; it does not filter what is typed, so
    // onCountTextEdited gets the raw text.
    m_countField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_countField->setAccessibleName(QStringLiteral("Taksit / Ay Sayısı"));
    connect(m_countField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.onCountTextEdited(text);
        refresh();
    });
    countLine->addWidget(m_countField, 1);
    auto* countUnit = new QLabel(QStringLiteral("Taksit"), countBox);
    Style::setRole(countUnit, Style::Role::muted);
    countLine->addWidget(countUnit);
    m_dueDayList = new QComboBox(m_countRow);
    m_dueDayList->setObjectName(QStringLiteral("dueDayList"));
    // Days 1 to 31 with the day number as data, e.g. the entry "Her ayın 15." carries 15.
    for (int day = 1; day <= 31; ++day)
        m_dueDayList->addItem(QStringLiteral("Her ayın %1.").arg(day), day);
    connect(m_dueDayList, &QComboBox::activated, this, [this](int index) {
        m_model.setDueDay(m_dueDayList->itemData(index).toInt());
        refresh();
    });
    countRow->addWidget(
        FormWidgets::labelled(QStringLiteral("Taksit / Ay Sayısı"), countBox, m_countRow), 1);
    countRow->addWidget(
        FormWidgets::labelled(QStringLiteral("Vade Günü"), m_dueDayList, m_countRow), 1);
    layout->addWidget(m_countRow);

    m_countChips = new QWidget(card);
    auto* chips = new FlowLayout(m_countChips);
    // Each chip captures its own count by value, so clicking "12 Taksit" would pass 12 to
    // onInstallmentCountChanged.
    for (int count : kCountChips) {
        QPushButton* chip = FormWidgets::chip(QStringLiteral("%1 Taksit").arg(count), m_countChips);
        chip->setObjectName(QStringLiteral("countChip%1").arg(count));
        connect(chip, &QPushButton::clicked, this, [this, count] {
            m_model.onInstallmentCountChanged(count);
            refresh();
        });
        chips->addWidget(chip);
        m_countChipButtons.append(chip);
    }
    layout->addWidget(m_countChips);
    return card;
}

// Builds a column that holds the instalment preview card and the auto-renew card, so both are
// placed together wherever the column goes.
QFrame* AddEditPaymentScreen::buildPreviewCard() {
    auto* column = new QFrame(m_content);
    m_previewColumn = column;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(14);

    m_previewCard = FormWidgets::card(column);
    m_previewCard->setObjectName(QStringLiteral("previewCard"));
    auto* layout = FormWidgets::cardLayout(m_previewCard);
    auto* headRow = new QHBoxLayout;
    QLabel* glyph = Icons::label(QStringLiteral("calendar_month"), 20, m_previewCard);
    glyph->setProperty("tint", QStringLiteral("primary"));
    headRow->addWidget(glyph);
    auto* heading = new QLabel(QStringLiteral("Otomatik Taksit Takvimi"), m_previewCard);
    Style::setRole(heading, Style::Role::heading);
    heading->setWordWrap(true); // beside the badge it would not fit a phone's width
    headRow->addWidget(heading, 1);
    // The badge starts with no text.
    m_previewBadge = FormWidgets::badge(QString(), "info", m_previewCard);
    m_previewBadge->setObjectName(QStringLiteral("previewBadge"));
    headRow->addWidget(m_previewBadge);
    layout->addLayout(headRow);
    auto* intro = new QLabel(
        QStringLiteral("Başlangıçtan bitişe kadar tüm taksit tarihleri otomatik sıralanır:"),
        m_previewCard);
    Style::setRole(intro, Style::Role::caption);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The preview list is owned by the card and added under the heading and intro.
    m_previewList = new SchedulePreviewList(m_previewCard);
    layout->addWidget(m_previewList);

    m_customAmountSwitch = new SwitchRow(
        QStringLiteral("Farklı Taksit Tutarları Gir"),
        QStringLiteral("Taksit tutarları eşit değilse tek tek özelleştirin"), m_previewCard);
    m_customAmountSwitch->setObjectName(QStringLiteral("customAmountSwitch"));
    // Switching custom amounts on or off goes to the model, and refresh() then redraws the form,
    // including the preview.
    connect(m_customAmountSwitch, &SwitchRow::toggled, this, [this](bool on) {
        m_model.setUseCustomAmounts(on);
        refresh();
    });
    layout->addWidget(m_customAmountSwitch);
    // The box for per-instalment amount rows starts empty; its vertical layout is kept in
    // m_customRowsLayout.
    m_customRowsBox = new QWidget(m_previewCard);
    m_customRowsBox->setObjectName(QStringLiteral("customAmountRows"));
    m_customRowsLayout = new QVBoxLayout(m_customRowsBox);
    m_customRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_customRowsLayout->setSpacing(6);
    layout->addWidget(m_customRowsBox);
    columnLayout->addWidget(m_previewCard);

    m_autoRenewCard = FormWidgets::card(column);
    m_autoRenewSwitch = new SwitchRow(
        QStringLiteral("Otomatik Yenilenen Abonelik"),
        QStringLiteral("Bitiş tarihi gelince otomatik sonraki döneme devreder"), m_autoRenewCard);
    m_autoRenewSwitch->setObjectName(QStringLiteral("autoRenewSwitch"));
    // The auto-renew flag is written straight into the model before the redraw.
    connect(m_autoRenewSwitch, &SwitchRow::toggled, this, [this](bool on) {
        m_model.isAutoRenew = on;
        refresh();
    });
    FormWidgets::cardLayout(m_autoRenewCard)->addWidget(m_autoRenewSwitch);
    columnLayout->addWidget(m_autoRenewCard);
    return column;
}

// Builds one checkable chip per threshold, each bound to its own day count.
QFrame* AddEditPaymentScreen::buildReminderCard() {
    QFrame* card = FormWidgets::card(m_content, QStringLiteral("Hatırlatıcı Bildirim Eşikleri"),
                                     QStringLiteral("notifications_active"));
    auto* chipBox = new QWidget(card);
    auto* chips = new FlowLayout(chipBox);
    for (int days : kThresholds) {
        // Zero days is shown as the last day; any other count as e.g. "3 Gün" with object name
        // thresholdChip3.
        const QString text =
            days == 0 ? QStringLiteral("Son Gün") : QStringLiteral("%1 Gün").arg(days);
        QPushButton* chip = FormWidgets::chip(text, chipBox);
        chip->setObjectName(QStringLiteral("thresholdChip%1").arg(days));
        // toggled, unlike clicked, also fires on a programmatic setChecked, so setting the chips
        // in code also calls setThreshold; no refresh() follows a change.
        connect(chip, &QPushButton::toggled, this,
                [this, days](bool on) { m_model.setThreshold(days, on); });
        chips->addWidget(chip);
        m_thresholdChips.append(chip);
    }
    FormWidgets::cardLayout(card)->addWidget(chipBox);
    return card;
}

// Builds the notes box, prefilled from the model's optional notes, or empty when there are none.
QFrame* AddEditPaymentScreen::buildNotesCard() {
    QFrame* card = FormWidgets::card(m_content);
    m_notesField = new QPlainTextEdit(card);
    m_notesField->setObjectName(QStringLiteral("notesField"));
    m_notesField->setPlainText(m_model.notes.value_or(QString()));
    // Tab moves focus to the next widget instead of typing a tab character into the notes.
    m_notesField->setTabChangesFocus(true);
    const int line = m_notesField->fontMetrics().lineSpacing();
    // Fixed to two text lines plus 22 pixels: with a line spacing of 17 the box is 56 pixels high.
    m_notesField->setFixedHeight(2 * line + 22);
    FormWidgets::cardLayout(card)->addWidget(FormWidgets::labelled(
        QStringLiteral("Notlar (Poliçe No, Hesap No, Müşteri No vb.)"), m_notesField, card));
    return card;
}
