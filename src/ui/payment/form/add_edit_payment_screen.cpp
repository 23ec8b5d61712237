#include "ui/payment/form/add_edit_payment_screen.h"

#include "core/utils/amount_text.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "ui/payment/payment_display.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/screen_header.h"
#include "ui/widgets/screen_stack.h"
#include "ui/widgets/toggle_switch.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Type = PaymentFormModel::Type;

const QDate kFirstPickable(2020, 1, 1);
const QDate kLastPickable(2045, 1, 1);
const int kCountChips[] = {1, 2, 3, 6, 9, 10, 12, 24, 36};
const int kThresholds[] = {30, 15, 7, 3, 1, 0};
const char* const kCurrencies[] = {"TRY", "USD", "EUR", "GBP"};

// Marks fields whose text the form wrote itself: focusing one selects its text, so typing
// replaces "0,00" instead of being appended to it.
constexpr char kProgramFilled[] = "programFilled";

// Sets a field's text only when it differs, so the cursor of the field being typed in stays.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return;
    field->setText(text);
    field->setProperty(kProgramFilled, !text.isEmpty());
}

QLineEdit* numberField(const QString& objectName, const QString& hint, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field] { field->setProperty(kProgramFilled, false); });
    return field;
}

// The line under an amount field: what the form read from it, or why it cannot read it.
QLabel* amountNote(const QString& objectName, QWidget* box) {
    auto* note = new QLabel(box);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    Style::setRole(note, Style::Role::understood);
    box->layout()->addWidget(note);
    return note;
}

void showAmountNote(QLineEdit* field, QLabel* note, const PaymentFormModel& model) {
    const bool valid = PaymentFormModel::isAmountTextValid(field->text());
    Style::setInvalid(field, !valid);
    const QString text = model.understoodAmount(field->text());
    note->setText(text);
    note->setVisible(!text.isEmpty());
    const char* role = valid ? Style::Role::understood : Style::Role::errorText;
    if (note->property("role").toString() != QLatin1String(role))
        Style::setRole(note, role);
}

QString weekday(QDate date) {
    return PaymentDisplay::date(date, QStringLiteral("dddd"));
}

QString shortDate(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

AddEditPaymentScreen::AddEditPaymentScreen(PaymentRepository& repository,
                                           const std::optional<PaymentItem>& item, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_model(item) {
    setObjectName(QStringLiteral("addEditPaymentScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ScreenHeader(m_model.isEditing() ? QStringLiteral("Ödeme Düzenle")
                                                    : QStringLiteral("Yeni Ödeme Ekle"),
                                this);
    m_headerSave = m_header->addAction(QStringLiteral("check"), QStringLiteral("Kaydet"));
    m_headerSave->setObjectName(QStringLiteral("headerSaveButton"));
    connect(m_headerSave, &QToolButton::clicked, this, [this] { savePaymentItem(); });
    layout->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* viewport = new QWidget;
    auto* centring = new QHBoxLayout(viewport);
    m_centring = centring;
    centring->setContentsMargins(16, 16, 16, 24);
    m_content = new QWidget(viewport);
    m_content->setObjectName(QStringLiteral("formContent"));
    centring->addStretch(1);
    centring->addWidget(m_content, 100);
    centring->addStretch(1);
    m_scroll->setWidget(viewport);
    layout->addWidget(m_scroll, 1);

    auto* body = new QVBoxLayout(m_content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(14);
    if (m_model.isEditing()) {
        auto* notice = new QFrame(m_content);
        notice->setObjectName(QStringLiteral("editNotice"));
        notice->setAttribute(Qt::WA_StyledBackground);
        Style::setRole(notice, Style::Role::banner);
        notice->setProperty("rounded", true);
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(14, 10, 14, 10);
        row->addWidget(Icons::label(QStringLiteral("info"), 22, notice));
        auto* text = new QLabel(QStringLiteral("Düzenleme sırasında mevcut ödenmiş taksit "
                                               "bilgileriniz korunacaktır."),
                                notice);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        body->addWidget(notice);
    }
    body->addWidget(buildTypeSelector());

    auto* columnsBox = new QWidget(m_content);
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, columnsBox);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(14);
    auto* left = new QVBoxLayout;
    left->setSpacing(14);
    left->addWidget(buildCategoryCard());
    left->addWidget(buildTitleCard());
    left->addWidget(buildAmountCard());
    left->addWidget(buildScheduleCard());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    right->addWidget(buildPreviewCard());
    right->addWidget(buildReminderCard());
    right->addWidget(buildNotesCard());
    right->addStretch(1);
    m_columns->addLayout(left, 1);
    m_columns->addLayout(right, 1);
    body->addWidget(columnsBox);

    m_saveButton = new QPushButton(QStringLiteral("KAYDET VE HATIRLATICI OLUŞTUR"), m_content);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setIcon(Icons::icon(QStringLiteral("save"), QPalette::HighlightedText));
    m_saveButton->setIconSize(QSize(22, 22));
    m_saveButton->setMinimumHeight(52);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_saveButton, Style::Role::primaryButton);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { savePaymentItem(); });
    body->addWidget(m_saveButton);
    body->addStretch(1);

    // The lists follow categories added or renamed elsewhere while the form is open.
    connect(&m_repository, &PaymentRepository::changed, this, [this] {
        m_templateListCategory.clear();
        m_categoryListKey.clear();
        fillCategoryLists();
    });
    for (QLineEdit* field :
         {m_oneTimeAmountField, m_monthlyAmountField, m_totalAmountField, m_countField})
        field->installEventFilter(this);
    // A wheel turn over a list scrolls the form; only a focused list changes its value.
    for (QComboBox* list : {m_categoryList, m_templateList, m_currencyList, m_dueDayList})
        PageParts::keepWheelForPage(list);
    fillCategoryLists();
    refresh();
    updateLayout();
    m_openedState = formState();
}

QWidget* AddEditPaymentScreen::buildTypeSelector() {
    auto* box = new QWidget(m_content);
    box->setObjectName(QStringLiteral("typeSelector"));
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    m_typeRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const std::pair<Type, QString> types[] = {
        {Type::oneTime, QStringLiteral("Tek Seferlik Borç")},
        {Type::installments, QStringLiteral("Taksitli Ödeme")},
        {Type::subscription, QStringLiteral("Abonelik")},
    };
    const char* names[] = {"typeOneTime", "typeInstallments", "typeSubscription"};
    int index = 0;
    for (const auto& [type, label] : types) {
        auto* button = new QPushButton(label, box);
        button->setObjectName(QString::fromLatin1(names[index++]));
        button->setCheckable(true);
        button->setProperty("typeButton", true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, type = type] {
            m_model.selectType(type);
            refresh();
        });
        m_typeButtons.append(button);
        row->addWidget(button, 1);
    }
    return box;
}

QFrame* AddEditPaymentScreen::buildCategoryCard() {
    QFrame* card = FormWidgets::card(m_content);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_categoryList = new QComboBox(card);
    m_categoryList->setObjectName(QStringLiteral("categoryList"));
    m_categoryList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_categoryList->setMinimumContentsLength(8);
    m_categoryList->setIconSize(QSize(20, 20));
    connect(m_categoryList, &QComboBox::activated, this, [this](int index) {
        const QString id = m_categoryList->itemData(index).toString();
        if (id.isEmpty())
            return;
        m_model.onCategoryChanged(id, m_repository.categories());
        refresh();
    });
    m_templateList = new QComboBox(card);
    m_templateList->setObjectName(QStringLiteral("templateList"));
    m_templateList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_templateList->setMinimumContentsLength(8);
    connect(m_templateList, &QComboBox::activated, this,
            &AddEditPaymentScreen::onTemplateActivated);
    row->addWidget(FormWidgets::labelled(QStringLiteral("Kategori"), m_categoryList, card), 1);
    row->addWidget(FormWidgets::labelled(QStringLiteral("Şablon / Kalem"), m_templateList, card),
                   1);
    FormWidgets::cardLayout(card)->addLayout(row);
    return card;
}

QFrame* AddEditPaymentScreen::buildTitleCard() {
    QFrame* card = FormWidgets::card(m_content);
    m_titleField = new QLineEdit(card);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(
        QStringLiteral("Örn: Netflix Aboneliği, MTV 1. Taksit, Kasko..."));
    m_titleField->setText(m_model.title);
    connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.title = text;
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
    m_oneTimeAmountNote = amountNote(QStringLiteral("oneTimeAmountNote"), m_oneTimeAmountBox);
    m_monthlyAmountNote = amountNote(QStringLiteral("monthlyAmountNote"), m_monthlyAmountBox);
    m_totalAmountNote = amountNote(QStringLiteral("totalAmountNote"), m_totalAmountBox);
    row->addWidget(m_oneTimeAmountBox, 3);
    row->addWidget(m_monthlyAmountBox, 3);
    row->addWidget(m_totalAmountBox, 3);
    row->addWidget(FormWidgets::labelled(QStringLiteral("Birim"), m_currencyList, card), 2);
    FormWidgets::cardLayout(card)->addLayout(row);
    return card;
}

QFrame* AddEditPaymentScreen::buildScheduleCard() {
    QFrame* card = FormWidgets::card(m_content, QStringLiteral(" "), QStringLiteral("event"));
    m_scheduleHeading = card->findChild<QLabel*>(QStringLiteral("cardHeading"));
    auto* layout = FormWidgets::cardLayout(card);

    m_oneTimeDateBox = new DateBox(QStringLiteral("Ödeme / Borç Hatırlatma Günü"), card);
    m_oneTimeDateBox->setObjectName(QStringLiteral("oneTimeDateBox"));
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

    m_previewScroll = new QScrollArea(m_previewCard);
    m_previewScroll->setWidgetResizable(true);
    m_previewScroll->setMaximumHeight(140);
    m_previewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_previewRows = new QWidget;
    m_previewRows->setObjectName(QStringLiteral("previewRows"));
    new QVBoxLayout(m_previewRows);
    m_previewRows->layout()->setContentsMargins(0, 0, 6, 0);
    m_previewRows->layout()->setSpacing(4);
    m_previewScroll->setWidget(m_previewRows);
    layout->addWidget(m_previewScroll);

    m_customAmountSwitch = new SwitchRow(
        QStringLiteral("Farklı Taksit Tutarları Gir"),
        QStringLiteral("Taksit tutarları eşit değilse tek tek özelleştirin"), m_previewCard);
    m_customAmountSwitch->setObjectName(QStringLiteral("customAmountSwitch"));
    connect(m_customAmountSwitch, &SwitchRow::toggled, this, [this](bool on) {
        m_model.setUseCustomAmounts(on);
        refresh();
    });
    layout->addWidget(m_customAmountSwitch);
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
    connect(m_autoRenewSwitch, &SwitchRow::toggled, this, [this](bool on) {
        m_model.isAutoRenew = on;
        refresh();
    });
    FormWidgets::cardLayout(m_autoRenewCard)->addWidget(m_autoRenewSwitch);
    columnLayout->addWidget(m_autoRenewCard);
    return column;
}

QFrame* AddEditPaymentScreen::buildReminderCard() {
    QFrame* card = FormWidgets::card(m_content, QStringLiteral("Hatırlatıcı Bildirim Eşikleri"),
                                     QStringLiteral("notifications_active"));
    auto* chipBox = new QWidget(card);
    auto* chips = new FlowLayout(chipBox);
    for (int days : kThresholds) {
        const QString text =
            days == 0 ? QStringLiteral("Son Gün") : QStringLiteral("%1 Gün").arg(days);
        QPushButton* chip = FormWidgets::chip(text, chipBox);
        chip->setObjectName(QStringLiteral("thresholdChip%1").arg(days));
        connect(chip, &QPushButton::toggled, this,
                [this, days](bool on) { m_model.setThreshold(days, on); });
        chips->addWidget(chip);
        m_thresholdChips.append(chip);
    }
    FormWidgets::cardLayout(card)->addWidget(chipBox);
    return card;
}

QFrame* AddEditPaymentScreen::buildNotesCard() {
    QFrame* card = FormWidgets::card(m_content);
    m_notesField = new QPlainTextEdit(card);
    m_notesField->setObjectName(QStringLiteral("notesField"));
    m_notesField->setPlainText(m_model.notes.value_or(QString()));
    m_notesField->setTabChangesFocus(true);
    const int line = m_notesField->fontMetrics().lineSpacing();
    m_notesField->setFixedHeight(2 * line + 22);
    FormWidgets::cardLayout(card)->addWidget(FormWidgets::labelled(
        QStringLiteral("Notlar (Poliçe No, Hesap No, Müşteri No vb.)"), m_notesField, card));
    return card;
}

void AddEditPaymentScreen::fillCategoryLists() {
    const QList<Category>& categories = m_repository.categories();
    QString categoriesKey;
    for (const Category& category : categories)
        categoriesKey += category.id + category.name + category.iconKey + category.colorHex;
    if (categoriesKey != m_categoryListKey) {
        m_categoryListKey = categoriesKey;
        const QSignalBlocker blocker(m_categoryList);
        m_categoryList->clear();
        for (const Category& category : categories) {
            m_categoryList->addItem(Icons::icon(Icons::categoryIconName(category.iconKey),
                                                AppColors::categoryColor(category)),
                                    category.name, category.id);
        }
    }
    {
        const QSignalBlocker blocker(m_categoryList);
        m_categoryList->setCurrentIndex(m_categoryList->findData(m_model.categoryId));
    }
    const std::optional<Category> category =
        PaymentFormModel::templateCategory(m_model.categoryId, categories);
    const QString listKey = category ? category->id : QString();
    if (listKey != m_templateListCategory || m_templateList->count() == 0) {
        m_templateListCategory = listKey;
        const QSignalBlocker blocker(m_templateList);
        m_templateList->clear();
        if (category) {
            for (const QString& entry : category->subcategories) {
                m_templateList->addItem(entry, entry);
                m_templateList->setItemData(m_templateList->count() - 1, entry, Qt::ToolTipRole);
            }
        }
        m_templateList->addItem(QStringLiteral("+ Serbest Metin"),
                                PaymentFormModel::kCustomTemplate);
        QFont italic = m_templateList->font();
        italic.setItalic(true);
        m_templateList->setItemData(m_templateList->count() - 1, italic, Qt::FontRole);
    }
    const QSignalBlocker blocker(m_templateList);
    m_templateList->setCurrentIndex(m_templateList->findData(m_model.shownTemplateValue()));
}

void AddEditPaymentScreen::onTemplateActivated(int index) {
    m_model.selectTemplate(m_templateList->itemData(index).toString());
    showText(m_titleField, m_model.title);
    if (m_model.titleError().isEmpty())
        m_titleError->hide();
    refresh();
}

void AddEditPaymentScreen::refresh() {
    const bool oneTime = m_model.period == PaymentPeriod::oneTime;
    const Type types[] = {Type::oneTime, Type::installments, Type::subscription};
    for (int i = 0; i < m_typeButtons.size(); ++i)
        m_typeButtons[i]->setChecked(m_model.isTypeSelected(types[i]));

    fillCategoryLists();

    m_oneTimeAmountBox->setVisible(oneTime);
    m_monthlyAmountBox->setVisible(!oneTime);
    m_totalAmountBox->setVisible(!oneTime);
    showText(m_oneTimeAmountField, m_model.totalText);
    showText(m_monthlyAmountField, m_model.monthlyText);
    showText(m_totalAmountField, m_model.totalText);
    showAmountNote(m_oneTimeAmountField, m_oneTimeAmountNote, m_model);
    showAmountNote(m_monthlyAmountField, m_monthlyAmountNote, m_model);
    showAmountNote(m_totalAmountField, m_totalAmountNote, m_model);
    m_currencyList->setCurrentIndex(m_currencyList->findData(m_model.currency));

    const QDate start = m_model.startDate.localDate();
    m_scheduleHeading->setText(oneTime ? QStringLiteral("Ödeme / Son Hatırlatma Tarihi")
                                       : QStringLiteral("Başlangıç, Bitiş & Taksit Süresi"));
    m_oneTimeDateBox->setVisible(oneTime);
    m_rangeBoxes->setVisible(!oneTime);
    m_countRow->setVisible(!oneTime);
    m_countChips->setVisible(!oneTime);
    m_oneTimeDateBox->setValue(shortDate(start), weekday(start));
    m_startDateBox->setValue(shortDate(start), weekday(start));
    m_endDateBox->setValue(m_model.endDate ? shortDate(m_model.endDate->localDate())
                                           : QStringLiteral("Belirlenmedi"),
                           QStringLiteral("%1 taksit süresi").arg(m_model.installmentCount));
    showText(m_countField, m_model.countText);
    m_dueDayList->setCurrentIndex(m_dueDayList->findData(m_model.dueDayOfMonth));
    for (int i = 0; i < m_countChipButtons.size(); ++i)
        m_countChipButtons[i]->setChecked(kCountChips[i] == m_model.installmentCount);

    m_previewColumn->setVisible(!oneTime);
    m_autoRenewSwitch->setChecked(m_model.isAutoRenew);
    m_customAmountSwitch->setChecked(m_model.useCustomAmounts);
    if (!oneTime) {
        refreshPreview();
        refreshCustomRows();
    }

    for (int i = 0; i < m_thresholdChips.size(); ++i) {
        const QSignalBlocker blocker(m_thresholdChips[i]);
        m_thresholdChips[i]->setChecked(m_model.reminderThresholds.contains(kThresholds[i]));
    }

    // An amount the form cannot read blocks saving until it is mended or cleared.
    const bool savable = m_model.amountsValid() && !m_saved;
    m_saveButton->setEnabled(savable);
    m_headerSave->setEnabled(savable);
}

void AddEditPaymentScreen::refreshPreview() {
    // Exactly what saving would store; an amount the form cannot read shows no amount.
    QList<Installment> schedule;
    try {
        schedule = m_model.scheduleToSave();
    } catch (const std::exception&) {
        schedule.clear(); // saving reports the reason
    }
    m_previewSchedule = schedule;
    const bool amountsKnown = m_model.amountsValid();
    const int n = int(schedule.size());
    m_previewBadge->setText(QStringLiteral("%1 Taksit Planlandı").arg(n));
    QString key = QString::number(amountsKnown) + m_model.currency;
    for (const Installment& installment : std::as_const(schedule))
        key += QStringLiteral("|%1:%2")
                   .arg(installment.dueDate.localDate().toJulianDay())
                   .arg(installment.amount, 0, 'f', 2);
    if (key == m_previewKey)
        return;
    m_previewKey = key;

    auto* layout = qobject_cast<QVBoxLayout*>(m_previewRows->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int k = 1; k <= n; ++k) {
        const bool last = k == n && n > 1;
        auto* row = new QWidget(m_previewRows);
        row->setObjectName(QStringLiteral("previewRow%1").arg(k));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(8);
        auto* number = new QLabel(QString::number(k), row);
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(24, 24);
        Style::setRole(number, Style::Role::previewNumber);
        if (last)
            Style::setTone(number, "success");
        line->addWidget(number);
        const Installment& installment = schedule[k - 1];
        auto* date = new QLabel(
            QStringLiteral("%1. Taksit: %2").arg(k).arg(shortDate(installment.dueDate.localDate())),
            row);
        date->setObjectName(QStringLiteral("previewDate"));
        date->setWordWrap(true);
        line->addWidget(date, 1);
        if (last) {
            QLabel* tag = FormWidgets::badge(QStringLiteral("Bitiş"), "success", row);
            tag->setObjectName(QStringLiteral("endTag"));
            line->addWidget(tag);
        }
        auto* value = new QLabel(
            amountsKnown ? CurrencyFormatter::format(installment.amount, m_model.currency)
                         : QStringLiteral("—"),
            row);
        value->setObjectName(QStringLiteral("previewAmount"));
        line->addWidget(value);
        if (last) {
            for (QLabel* label : {date, value}) {
                Style::setRole(label, Style::Role::strong);
                Style::setTone(label, "success");
            }
        }
        layout->addWidget(row);
        // Shown now, not when the event loop gets to it: the height below counts only rows
        // that are not hidden, and a new child of a shown widget starts hidden.
        row->show();
    }
    // As tall as the rows need, at most 140 pixels; longer lists scroll.
    m_previewScroll->setFixedHeight(qMin(140, layout->sizeHint().height() + 2));
}

void AddEditPaymentScreen::refreshCustomRows() {
    m_customRowsBox->setVisible(m_model.useCustomAmounts);
    if (!m_model.useCustomAmounts)
        return;
    const int n = m_model.previewCount();
    if (m_model.customAmountTexts.size() < n)
        m_model.syncCustomAmountControllers();
    while (m_customRows.size() > n)
        delete m_customRows.takeLast();
    while (m_customRows.size() < n) {
        const int index = int(m_customRows.size());
        auto* row = new QWidget(m_customRowsBox);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* label = new QLabel(row);
        label->setObjectName(QStringLiteral("customAmountLabel"));
        label->setWordWrap(true);
        line->addWidget(label, 1);
        QLineEdit* field = numberField(QStringLiteral("customAmountField%1").arg(index),
                                       QStringLiteral("0,00"), row);
        field->setMaximumWidth(150);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            m_model.setCustomAmountText(index, text);
            refresh();
        });
        line->addWidget(field);
        auto* unit = new QLabel(row);
        unit->setObjectName(QStringLiteral("customAmountUnit"));
        unit->setMinimumWidth(34);
        Style::setRole(unit, Style::Role::muted);
        line->addWidget(unit);
        m_customRowsLayout->addWidget(row);
        m_customRows.append(row);
    }
    for (int k = 1; k <= n; ++k) {
        QWidget* row = m_customRows[k - 1];
        row->findChild<QLabel*>(QStringLiteral("customAmountLabel"))
            ->setText(QStringLiteral("%1. Taksit (%2):")
                          .arg(k)
                          .arg(k <= m_previewSchedule.size()
                                   ? shortDate(m_previewSchedule[k - 1].dueDate.localDate())
                                   : shortDate(m_model.installmentDate(k))));
        row->findChild<QLabel*>(QStringLiteral("customAmountUnit"))->setText(m_model.currency);
        auto* field = row->findChild<QLineEdit*>();
        showText(field, m_model.customAmountTexts.value(k - 1));
        const bool valid = PaymentFormModel::isAmountTextValid(field->text());
        Style::setInvalid(field, !valid);
        field->setToolTip(valid ? QString() : AmountText::refusalHint());
    }
}

bool AddEditPaymentScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        // After the click that gave the focus has placed the cursor.
        if (field && field->property(kProgramFilled).toBool())
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

void AddEditPaymentScreen::keyPressEvent(QKeyEvent* event) {
    // Enter saves, as in a desktop dialog; fields that want Enter themselves (notes) keep it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        savePaymentItem();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString AddEditPaymentScreen::formState() const {
    QStringList parts{m_titleField->text(),
                      m_model.categoryId,
                      m_model.subCategory.value_or(QString()),
                      m_model.totalText,
                      m_model.monthlyText,
                      m_model.currency,
                      QString::number(int(m_model.period)),
                      m_model.countText,
                      QString::number(m_model.dueDayOfMonth),
                      m_model.startDate.toIso(),
                      m_model.endDate ? m_model.endDate->toIso() : QString(),
                      QString::number(m_model.isAutoRenew),
                      QString::number(m_model.useCustomAmounts),
                      m_notesField->toPlainText()};
    for (int days : m_model.reminderThresholds)
        parts.append(QString::number(days));
    if (m_model.useCustomAmounts)
        parts.append(m_model.customAmountTexts);
    return parts.join(QChar(0x1f));
}

void AddEditPaymentScreen::closeEvent(QCloseEvent* event) {
    if (m_saved || formState() == m_openedState) {
        event->accept();
        return;
    }
    ConfirmDialog::Texts question;
    question.title = QStringLiteral("Kaydedilmemiş Değişiklikler");
    question.message = QStringLiteral("Girdiğiniz bilgiler kaydedilmedi. Kaydetmeden çıkılsın mı?");
    question.confirmText = QStringLiteral("Kaydetmeden Çık");
    question.cancelText = QStringLiteral("Düzenlemeye Dön");
    question.destructive = true;
    if (ConfirmDialog::ask(this, question))
        event->accept();
    else
        event->ignore();
}

void AddEditPaymentScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

void AddEditPaymentScreen::updateLayout() {
    m_twoColumn = width() >= kTwoColumnMinWidth;
    m_columns->setDirection(m_twoColumn ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Phone widths: the three type buttons stack and the margins narrow, so nothing needs
    // sideways scrolling.
    const bool compact = width() < kCompactMaxWidth;
    m_typeRow->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    const int side = compact ? 8 : 16;
    m_centring->setContentsMargins(side, 16, side, 24);
    m_content->setMaximumWidth(m_twoColumn ? 1000 : 600);
}

void AddEditPaymentScreen::pickStartDate() {
    QWidget* box = m_model.period == PaymentPeriod::oneTime
                       ? static_cast<QWidget*>(m_oneTimeDateBox)
                       : m_startDateBox;
    const std::optional<QDate> picked = DateTimePickers::pickDate(
        box, m_model.startDate.localDate(), kFirstPickable, kLastPickable);
    if (!picked)
        return;
    m_model.setStartDate(*picked);
    refresh();
}

void AddEditPaymentScreen::pickEndDate() {
    const QDate start = m_model.startDate.localDate();
    const QDate initial = m_model.endDate ? m_model.endDate->localDate() : start;
    const std::optional<QDate> picked =
        DateTimePickers::pickDate(m_endDateBox, initial, start, kLastPickable);
    if (!picked)
        return;
    m_model.setEndDate(*picked);
    refresh();
}

bool AddEditPaymentScreen::savePaymentItem() {
    if (m_saved)
        return false; // a second click while the screen closes
    m_model.title = m_titleField->text();
    if (!m_model.titleError().isEmpty()) {
        m_titleError->show();
        m_titleField->setFocus();
        m_scroll->ensureWidgetVisible(m_titleField);
        return false;
    }
    m_titleError->hide();
    if (!m_model.amountsValid()) {
        for (QLineEdit* field : findChildren<QLineEdit*>()) {
            if (field->isVisible() && field->property("invalid").toBool()) {
                field->setFocus();
                m_scroll->ensureWidgetVisible(field);
                break;
            }
        }
        return false;
    }
    m_model.notes = m_notesField->toPlainText();
    PaymentItem item;
    try {
        item = m_model.buildItem();
        if (m_model.isEditing())
            m_repository.updatePaymentItem(item);
        else
            m_repository.addPaymentItem(item);
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("Kaydetme hatası: ") + errorText(error), SnackKind::error);
        return false;
    }
    m_saved = true;
    m_saveButton->setEnabled(false);
    m_headerSave->setEnabled(false);
    Q_EMIT saved(item);
    closeScreen();
    return true;
}

void AddEditPaymentScreen::closeScreen() {
    if (ScreenStack* stack = ScreenStack::of(this); stack && stack->top() == this) {
        stack->pop();
        return;
    }
    if (isWindow())
        close();
}
