/*
 * Hosts the add/edit payment form over a PaymentFormModel: the widgets write user input into the
 * model, and refresh redraws every field, list, preview and button state from it. The constructor
 * builds the header, the two card columns and the save button, fills the category lists and runs
 * refresh. It then records formState, so that closeEvent can ask before discarding changes. The
 * category and template lists are rebuilt only when string keys built from the repository's
 * categories or the selected template category change. savePaymentItem checks the title and
 * amounts and builds the item. It then adds or updates it in the repository, emits saved and
 * leaves through the screen stack or by closing the window.
 */
#include "ui/payment/form/add_edit_payment_screen.h"

#include "core/utils/amount_text.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "ui/payment/form/payment_form_fields.h"
#include "ui/payment/form/schedule_preview_list.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/screen_header.h"
#include "ui/widgets/screen_stack.h"
#include "ui/widgets/toggle_switch.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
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
using namespace PaymentFormFields;

// Bounds of the start-date picker; the end-date picker instead starts at the chosen start date and
// ends at kLastPickable.
const QDate kFirstPickable(2020, 1, 1);
const QDate kLastPickable(2045, 1, 1);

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
    // The header check and the large button both call savePaymentItem, and refresh enables or
    // disables the two together.
    connect(m_headerSave, &QToolButton::clicked, this, [this] { savePaymentItem(); });
    layout->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The viewport has no parent until setWidget hands it to the scroll area, which then owns it.
    auto* viewport = new QWidget;
    auto* centring = new QHBoxLayout(viewport);
    m_centring = centring;
    centring->setContentsMargins(16, 16, 16, 24);
    m_content = new QWidget(viewport);
    m_content->setObjectName(QStringLiteral("formContent"));
    // The stretches of 1, 100 and 1 centre m_content; once updateLayout caps its width, the side
    // stretches take the spare width of a wide window.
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
    // Starts top to bottom; updateLayout turns it side by side once the width reaches
    // kTwoColumnMinWidth.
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
        // Clearing both keys forces fillCategoryLists to rebuild both lists even when the keys it
        // computes are unchanged.
        m_templateListCategory.clear();
        m_categoryListKey.clear();
        fillCategoryLists();
    });
    // The filter lets eventFilter select the whole text of a program-filled amount or count when
    // it gains focus.
    for (QLineEdit* field :
         {m_oneTimeAmountField, m_monthlyAmountField, m_totalAmountField, m_countField})
        field->installEventFilter(this);
    // A wheel turn over a list scrolls the form; only a focused list changes its value.
    for (QComboBox* list : {m_categoryList, m_templateList, m_currencyList, m_dueDayList})
        PageParts::keepWheelForPage(list);
    // The lists must be filled, refresh run and the layout set before formState is taken, so that
    // the stored state matches what the form first shows.
    fillCategoryLists();
    refresh();
    updateLayout();
    m_openedState = formState();
}

// The key joins the id, name, icon and colour of every category, in order. A rename or a colour
// change alters the key and rebuilds the list, while an unchanged set keeps the list and only
// reselects. Each QSignalBlocker stops the list from emitting signals while it is cleared, filled
// or reselected.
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
        // findData gives -1 for an id not in the list, which leaves no category selected.
        m_categoryList->setCurrentIndex(m_categoryList->findData(m_model.categoryId));
    }
    const std::optional<Category> category =
        PaymentFormModel::templateCategory(m_model.categoryId, categories);
    const QString listKey = category ? category->id : QString();
    // Rebuilt when the template category changes or the list is empty. Each build ends with the +
    // Serbest Metin entry, so the count check only triggers the first build.
    if (listKey != m_templateListCategory || m_templateList->count() == 0) {
        m_templateListCategory = listKey;
        const QSignalBlocker blocker(m_templateList);
        m_templateList->clear();
        if (category) {
            for (const QString& entry : category->subcategories) {
                m_templateList->addItem(entry, entry);
                // The tooltip carries the full entry text, in case the list is too narrow to show
                // it.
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
    // Selects the model's template value, or no entry at all when findData returns -1.
    m_templateList->setCurrentIndex(m_templateList->findData(m_model.shownTemplateValue()));
}

// Choosing a template may rewrite the model title, so the field is refilled from the model. A
// title error that the new title resolves is hidden before the full refresh.
void AddEditPaymentScreen::onTemplateActivated(int index) {
    m_model.selectTemplate(m_templateList->itemData(index).toString());
    showText(m_titleField, m_model.title);
    if (m_model.titleError().isEmpty())
        m_titleError->hide();
    refresh();
}

// Redraws the whole form from the model after any change. The three type buttons map by position
// to oneTime, installments and subscription.
void AddEditPaymentScreen::refresh() {
    const bool oneTime = m_model.period == PaymentPeriod::oneTime;
    const Type types[] = {Type::oneTime, Type::installments, Type::subscription};
    for (int i = 0; i < m_typeButtons.size(); ++i)
        m_typeButtons[i]->setChecked(m_model.isTypeSelected(types[i]));

    // Cheap when nothing changed: unchanged keys skip the rebuild and only the selections are set
    // again.
    fillCategoryLists();

    m_oneTimeAmountBox->setVisible(oneTime);
    m_monthlyAmountBox->setVisible(!oneTime);
    m_totalAmountBox->setVisible(!oneTime);
    // The one-time field and the total field both show totalText, so their values agree when the
    // payment type changes.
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
    // A missing end date shows Belirlenmedi; the second line always shows the model's instalment
    // count.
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
    // The preview and custom rows are computed only for recurring types; for a one-time payment
    // their column is hidden and left as it was.
    if (!oneTime) {
        refreshPreview();
        refreshCustomRows();
    }

    for (int i = 0; i < m_thresholdChips.size(); ++i) {
        // Blocking each chip keeps setChecked from being reported back as a user toggle.
        const QSignalBlocker blocker(m_thresholdChips[i]);
        m_thresholdChips[i]->setChecked(m_model.reminderThresholds.contains(kThresholds[i]));
    }

    // An amount the form cannot read blocks saving until it is mended or cleared.
    const bool savable = m_model.amountsValid() && !m_saved;
    m_saveButton->setEnabled(savable);
    m_headerSave->setEnabled(savable);
}

// The schedule is recomputed from the model on every refresh of a recurring type.
void AddEditPaymentScreen::refreshPreview() {
    // Exactly what saving would store; an amount the form cannot read shows no amount.
    QList<Installment> schedule;
    try {
        schedule = m_model.scheduleToSave();
    } catch (const std::exception&) {
        schedule.clear(); // saving reports the reason
    }
    // The cached schedule supplies the due dates that refreshCustomRows, which runs right after,
    // shows in its labels; after a failure it is empty and the badge reads 0.
    m_previewSchedule = schedule;
    m_previewBadge->setText(QStringLiteral("%1 Taksit Planlandı").arg(schedule.size()));
    m_previewList->showSchedule(schedule, m_model.amountsValid(), m_model.currency);
}

// Keeps one row per previewed instalment. Extra rows are deleted from the end and missing ones are
// appended, so existing fields keep their widgets and focus. For example, a count falling from 6
// to 4 deletes rows 5 and 6, while one rising to 8 adds rows 7 and 8.
void AddEditPaymentScreen::refreshCustomRows() {
    m_customRowsBox->setVisible(m_model.useCustomAmounts);
    if (!m_model.useCustomAmounts)
        return;
    const int n = m_model.previewCount();
    // The model's text list is grown first, so every row has an entry to show.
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
        // Each field captures its fixed index, which stays correct because rows are only ever
        // added or removed at the end.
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
    // A label uses the previewed due date when the preview reaches instalment k, and otherwise the
    // model's computed date for k.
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
        // An unreadable amount marks its field invalid and gives it the refusal hint as a tooltip;
        // a readable one clears both.
        const bool valid = PaymentFormModel::isAmountTextValid(field->text());
        Style::setInvalid(field, !valid);
        field->setToolTip(valid ? QString() : AmountText::refusalHint());
    }
}

// A field the program filled, marked by the kProgramFilled property, has its whole text selected
// on focus, so typing replaces it.
bool AddEditPaymentScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        // After the click that gave the focus has placed the cursor.
        if (field && field->property(kProgramFilled).toBool())
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
    }
    // The event is always passed on, so focus handling goes on as usual.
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

// Joins every value the user can change into one string, using the 0x1f character between parts;
// comparing two such strings tells whether the form changed. Thresholds and, when enabled, the
// custom amount texts follow the fixed fields.
QString AddEditPaymentScreen::formState() const {
    // The title and notes are read from their widgets, because savePaymentItem copies them into
    // the model only when saving.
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

// Closes without asking after a save, or when the state equals the one recorded at opening. For
// example, typing a title and deleting it again counts as unchanged.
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
    // A true answer means the user chose Kaydetmeden Çık; otherwise the close is ignored and the
    // form stays open.
    if (ConfirmDialog::ask(this, question))
        event->accept();
    else
        event->ignore();
}

void AddEditPaymentScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

// At kTwoColumnMinWidth or wider, the cards sit in two columns with content up to 1000 wide;
// narrower, they form one column up to 600 wide. Below kCompactMaxWidth, the type buttons also
// stack and the side margins shrink from 16 to 8.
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

// The picker anchors to whichever date box is visible for the current type, within the fixed
// pickable range.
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
    // With no end date yet, the picker opens on the start date; the range starts there, so no end
    // before the start can be picked.
    const QDate initial = m_model.endDate ? m_model.endDate->localDate() : start;
    const std::optional<QDate> picked =
        DateTimePickers::pickDate(m_endDateBox, initial, start, kLastPickable);
    if (!picked)
        return;
    m_model.setEndDate(*picked);
    refresh();
}

// Checks run in order: title, amounts, then building and storing. The first failure returns false
// without touching the repository, after focusing the field at fault where one applies.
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
        // Focuses the first visible field whose invalid property is set; hidden fields of the
        // other payment type are skipped.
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
    // buildItem and the repository call may both throw; the message appears as an error snack and
    // the form stays open for another try.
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
    // m_saved is set before leaving, so closeEvent accepts without the unsaved-changes question
    // and refresh keeps both save buttons disabled.
    m_saved = true;
    m_saveButton->setEnabled(false);
    m_headerSave->setEnabled(false);
    // saved is emitted before the screen leaves, carrying the item exactly as it was stored.
    Q_EMIT saved(item);
    closeScreen();
    return true;
}

// Pops the screen only when it is the top of its ScreenStack. Otherwise a top-level window closes
// itself, and any other widget is left as it is.
void AddEditPaymentScreen::closeScreen() {
    if (ScreenStack* stack = ScreenStack::of(this); stack && stack->top() == this) {
        stack->pop();
        return;
    }
    if (isWindow())
        close();
}
