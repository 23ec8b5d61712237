/*
 * Builds the dashboard's lower section (the filter rows, a title row, the grouped payment list and
 * an empty state) and keeps it in step with the repository and DashboardListState. refresh
 * rebuilds DashboardItems, regroups the shown items into the model with setGroups, then re-syncs
 * the dropdown, the chips and the header. updateItem takes the narrower path through
 * DashboardItems::updateItem and the model's updateItem. Filter clicks, group toggles, long
 * presses and pay requests only write to the state or the repository, or emit a signal. None of
 * these handlers calls refresh, so the rows change only when refresh or updateItem is next called.
 */
#include "ui/dashboard/payment_list_section.h"

#include "core/theme/theme_provider.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "ui/dashboard/payment_list_delegate.h"
#include "ui/dashboard/payment_list_model.h"
#include "ui/dashboard/payment_list_view.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/payment_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How long the paid message offers "Geri Al".
constexpr int kUndoMs = 6000;

// Label of the dropdown's first entry. Its item data is an empty string, which the activated
// handler turns into no selected category. It differs from the placeholder text, which shows only
// while the current index is -1.
const QString kAllCategories = QStringLiteral("Kategori: Tümü (Hepsi)");

// The category dropdown with an arrow from the icon font (the style sheet drops the native one)
// and a filter icon before the hint shown when the selected category no longer exists.
class CategoryCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Colour of the drawn arrow glyph. It and hintIcon are set by applyTheme, which the section's
    // constructor calls before the dropdown is shown.
    QColor arrowColor;
    QIcon hintIcon;

protected:
    // With index -1 the style draws the frame and then the label itself, using the placeholder
    // text, hintIcon and the palette's placeholder colour, so the hint carries the filter icon in
    // a muted colour. Both branches then overdraw the arrow from the icon font in a 28 px box that
    // starts 32 px from the right edge: at width 200 it spans x 168 to 195.
    void paintEvent(QPaintEvent* event) override {
        if (currentIndex() < 0) {
            QStylePainter stylePainter(this);
            QStyleOptionComboBox option;
            initStyleOption(&option);
            option.currentText = placeholderText();
            option.currentIcon = hintIcon;
            option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
            stylePainter.drawComplexControl(QStyle::CC_ComboBox, option);
            stylePainter.drawControl(QStyle::CE_ComboBoxLabel, option);
        } else {
            QComboBox::paintEvent(event);
        }
        QPainter painter(this);
        painter.setFont(Icons::font(22));
        painter.setPen(arrowColor);
        painter.drawText(QRect(width() - 32, 0, 28, height()), Qt::AlignCenter,
                         QStringLiteral("expand_more"));
    }
};

// Checkable status chip with a fixed object name. A click flips its checked state at once, but
// styleChips overwrites every chip's checked state from the list state's filter whenever it runs.
QPushButton* makeChip(const QString& text, const char* name, QWidget* parent) {
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(QString::fromLatin1(name));
    chip->setCheckable(true);
    Style::setRole(chip, Style::Role::filterChip);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(36);
    return chip;
}

} // namespace

PaymentListSection::PaymentListSection(ThemeProvider& theme, PaymentRepository& repository,
                                       DashboardListState& state, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_repository(repository)
    , m_state(state) {
    setObjectName(QStringLiteral("paymentListSection"));
    // The layout order matters. updateHeaderAndEmptyState treats the stretch added last as the
    // final layout item, and the empty state sits between the list and that stretch with its own
    // stretch of 1.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(buildFilters());
    layout->addWidget(buildHeader());

    m_model = new PaymentListModel(this);
    // The delegate reads the same list state as the section. The view keeps references to the
    // model and the delegate, and all three are children of the section, so they live as long as
    // it does.
    m_delegate = new PaymentListDelegate(theme, state, this);
    m_view = new PaymentListView(*m_model, *m_delegate, this);
    layout->addWidget(m_view);
    layout->addWidget(buildEmptyState(), 1);
    // Spare height of a short list goes below it, not into the gaps between the filters, the
    // title and the cards; so opening a group does not move what is above it either.
    layout->addStretch(1);

    // Group toggles and long presses go straight to the list state; the section does not rebuild
    // the rows itself in response.
    connect(m_view, &PaymentListView::groupToggled, &m_state, &DashboardListState::toggleExpanded);
    connect(m_view, &PaymentListView::cardTapped, this, &PaymentListSection::onCardTapped);
    connect(m_view, &PaymentListView::cardLongPressed, &m_state,
            &DashboardListState::enterMultiSelectMode);
    connect(m_view, &PaymentListView::payRequested, this, &PaymentListSection::onPay);
    connect(&m_theme, &ThemeProvider::changed, this, &PaymentListSection::applyTheme);
    // Run last, since it needs the dropdown, the add button and the view built above.
    applyTheme();
}

PaymentListSection::~PaymentListSection() = default;

QWidget* PaymentListSection::buildFilters() {
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_category = new CategoryCombo(block);
    m_category->setObjectName(QStringLiteral("categoryFilter"));
    Style::setRole(m_category, Style::Role::filterCombo);
    m_category->setMinimumHeight(36);
    m_category->setIconSize(QSize(20, 20));
    // The dropdown's width hint comes from 12 characters plus the icon rather than from the
    // longest category name.
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_category->setMinimumContentsLength(12);
    m_category->setPlaceholderText(QStringLiteral("Kategori: Tümü"));
    m_category->setCursor(Qt::PointingHandCursor);
    PageParts::keepWheelForPage(m_category);
    first->addWidget(m_category, 1);
    m_all = makeChip(QStringLiteral("Tümü"), "chipAll", block);
    first->addWidget(m_all);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    m_pending = makeChip(QStringLiteral("Bekleyenler"), "chipPending", block);
    m_paid = makeChip(QStringLiteral("Ödenenler"), "chipPaid", block);
    second->addWidget(m_pending, 1);
    second->addWidget(m_paid, 1);
    column->addLayout(second);

    // activated fires only on a user's choice, so the programmatic index changes in
    // syncCategorySelection do not write back. The first entry's empty data clears the
    // repository's selected category; any other entry selects its own id.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QString id = m_category->itemData(index).toString();
        m_repository.setSelectedCategory(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    connect(m_all, &QPushButton::clicked, this,
            [this] { m_state.setStatusFilter(StatusFilter::all); });
    connect(m_pending, &QPushButton::clicked, this,
            [this] { m_state.setStatusFilter(StatusFilter::pending); });
    connect(m_paid, &QPushButton::clicked, this,
            [this] { m_state.setStatusFilter(StatusFilter::paid); });
    return block;
}

QWidget* PaymentListSection::buildHeader() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 0, 0);
    layout->setSpacing(8);
    m_title = new QLabel(row);
    m_title->setObjectName(QStringLiteral("listTitle"));
    Style::setRole(m_title, Style::Role::heading);
    m_title->setMinimumWidth(40);
    layout->addWidget(m_title, 1);
    m_count = new QLabel(row);
    m_count->setObjectName(QStringLiteral("listCount"));
    Style::setRole(m_count, Style::Role::caption);
    layout->addWidget(m_count);
    m_expand = new QToolButton(row);
    m_expand->setObjectName(QStringLiteral("expandAllButton"));
    Style::setRole(m_expand, Style::Role::textButton);
    m_expand->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_expand->setCursor(Qt::PointingHandCursor);
    m_expand->setIconSize(QSize(18, 18));
    layout->addWidget(m_expand);
    connect(m_expand, &QToolButton::clicked, this,
            [this] { m_state.toggleExpandAll(groupCategoryIds()); });
    return row;
}

QWidget* PaymentListSection::buildEmptyState() {
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setMinimumHeight(220);
    auto* layout = new QVBoxLayout(m_empty);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    m_emptyIcon = Icons::label(QStringLiteral("payments"), 56, m_empty);
    m_emptyIcon->setProperty("tint", QStringLiteral("faint"));
    layout->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    Style::setRole(m_emptyText, Style::Role::muted);
    layout->addWidget(m_emptyText);
    m_addButton = new QPushButton(QStringLiteral("Ödeme Ekle"), m_empty);
    m_addButton->setObjectName(QStringLiteral("emptyAddButton"));
    m_addButton->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_addButton, Style::Role::primaryButton);
    layout->addWidget(m_addButton, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    connect(m_addButton, &QPushButton::clicked, this, &PaymentListSection::addPaymentRequested);
    return m_empty;
}

// StatusFilter::all, and any value outside the switch's cases, falls through to the all chip.
QPushButton* PaymentListSection::chip(StatusFilter filter) const {
    switch (filter) {
    case StatusFilter::pending:
        return m_pending;
    case StatusFilter::paid:
        return m_paid;
    case StatusFilter::all:
        break;
    }
    return m_all;
}

// Only the all filter tells a selected category apart; the pending and paid titles stay the same
// either way.
QString PaymentListSection::listTitle(StatusFilter filter, bool categorySelected) {
    switch (filter) {
    case StatusFilter::pending:
        return QStringLiteral("Bekleyen Ödeme Kalemleri");
    case StatusFilter::paid:
        return QStringLiteral("Tamamlanan / Ödenen Kalemler");
    case StatusFilter::all:
        break;
    }
    return categorySelected ? QStringLiteral("Filtrelenmiş Ödeme Kalemleri")
                            : QStringLiteral("Tüm Ödeme Kalemleri");
}

QString PaymentListSection::emptyTitle(StatusFilter filter) {
    switch (filter) {
    case StatusFilter::pending:
        return QStringLiteral("Bekleyen ödeme bulunamadı.");
    case StatusFilter::paid:
        return QStringLiteral("Tamamlanan ödeme bulunamadı.");
    case StatusFilter::all:
        break;
    }
    return QStringLiteral("Henüz kayıtlı bir ödeme kalemi yok.");
}

// Collapsed groups keep their header rows, so every shown group's id is collected, in list order.
QStringList PaymentListSection::groupCategoryIds() const {
    QStringList ids;
    for (const PaymentListModel::Row& row : m_model->rows()) {
        if (row.kind == PaymentListModel::Kind::groupHeader)
            ids.append(row.categoryId);
    }
    return ids;
}

// Order matters. The items are rebuilt before grouping and before updateHeaderAndEmptyState reads
// m_items.shown(). updateHeight follows setGroups because it sums the new rows' heights.
// rebuildCategories comes before syncCategorySelection, which looks the selected id up among the
// rebuilt entries.
void PaymentListSection::refresh() {
    m_items.rebuild(m_repository, m_state);
    const QList<PaymentGroup> groups =
        PaymentListModel::groupItems(m_items.shown(), m_repository.categories());
    m_model->setGroups(groups, m_state.expandedCategoryIds());
    m_view->updateHeight();

    rebuildCategories();
    syncCategorySelection();
    styleChips();
    updateHeaderAndEmptyState();
}

// When DashboardItems cannot apply the change to the one plan, this returns false before the model
// is touched. Unlike refresh, the dropdown and the chips are left as they are.
bool PaymentListSection::updateItem(const QString& itemId) {
    if (!m_items.updateItem(m_repository, m_state, itemId))
        return false;
    m_model->updateItem(itemId, m_items.shown(), m_repository.categories(),
                        m_state.expandedCategoryIds());
    m_view->updateHeight();
    updateHeaderAndEmptyState();
    return true;
}

// Counts the shown items after the status filter: 3 items give "3 kalem". The expand button hides
// on an empty list. It reads "Kapat" whenever the state's expanded set is non-empty and "Tümünü
// Aç" otherwise.
void PaymentListSection::updateHeaderAndEmptyState() {
    const StatusFilter filter = m_state.statusFilter();
    const QList<PaymentItem>& visible = m_items.shown();
    m_title->setText(listTitle(filter, m_repository.selectedCategory().has_value()));
    m_count->setText(QString::number(visible.size()) + QStringLiteral(" kalem"));
    const bool empty = visible.isEmpty();
    m_expand->setVisible(!empty);
    const bool anyExpanded = !m_state.expandedCategoryIds().isEmpty();
    m_expand->setText(anyExpanded ? QStringLiteral("Kapat") : QStringLiteral("Tümünü Aç"));
    m_expand->setIcon(
        Icons::icon(anyExpanded ? QStringLiteral("unfold_less") : QStringLiteral("unfold_more"),
                    m_theme.currentTheme().primary));
    m_view->setVisible(!empty);
    m_empty->setVisible(empty);
    // The empty state fills the spare height itself.
    auto* box = static_cast<QBoxLayout*>(layout());
    // The last layout item is the stretch added in the constructor. At 0, the empty state's own
    // stretch takes the spare height. At 1, with the empty state hidden, the spare height goes
    // below the list.
    box->setStretch(box->count() - 1, empty ? 0 : 1);
    m_emptyText->setText(emptyTitle(filter));
}

void PaymentListSection::rebuildCategories() {
    // Rebuilt only when the categories' look changes, not on every keystroke of the search.
    QList<QPair<QString, QString>> keys;
    for (const Category& category : m_repository.categories())
        keys.append(
            {category.id, category.name + u'|' + category.iconKey + u'|' + category.colorHex});
    // The count check forces the first build. With no categories both key lists are empty and
    // equal, yet the dropdown still needs its all entry. So the first call adds that one entry,
    // and later calls with the same categories return here.
    if (keys == m_categoryKeys && m_category->count() > 0)
        return;
    m_categoryKeys = keys;
    // Blocks the dropdown's signals while it is cleared and refilled, so the index changes this
    // causes are not signalled.
    const QSignalBlocker blocker(m_category);
    m_category->clear();
    // The all entry stays at index 0, which syncCategorySelection relies on.
    m_category->addItem(
        Icons::icon(QStringLiteral("all_inclusive"), m_theme.currentTheme().primary),
        kAllCategories, QString());
    for (const Category& category : m_repository.categories()) {
        m_category->addItem(Icons::icon(category.iconData(), AppColors::categoryColor(category)),
                            category.name, category.id);
    }
}

void PaymentListSection::syncCategorySelection() {
    const QSignalBlocker blocker(m_category);
    const auto& selected = m_repository.selectedCategory();
    // No selected category maps to the all entry at index 0.
    if (!selected) {
        m_category->setCurrentIndex(0);
        return;
    }
    // -1 shows the hint when the selected category no longer exists.
    m_category->setCurrentIndex(m_category->findData(*selected));
}

void PaymentListSection::applyTheme() {
    // The dropdown's icons are tinted with theme colours, so the keys are cleared to force a
    // rebuild. The selection is then restored, because clearing the dropdown drops it.
    m_categoryKeys.clear();
    rebuildCategories();
    syncCategorySelection();
    styleChips();
    const AppTheme theme = m_theme.currentTheme();
    m_addButton->setIcon(Icons::icon(QStringLiteral("add"), theme.onPrimary));
    // m_category is created as a CategoryCombo in buildFilters, which makes this cast valid.
    static_cast<CategoryCombo*>(m_category)->arrowColor = theme.mutedText;
    static_cast<CategoryCombo*>(m_category)->hintIcon =
        Icons::icon(QStringLiteral("filter_list"), theme.mutedText);
    m_view->updateHeight();
}

// Checks only the chip of the current filter. The all chip has an empty icon name, so its icon is
// never set and its colour goes unused; the pending and paid icons are tinted orange and green.
void PaymentListSection::styleChips() {
    const AppTheme theme = m_theme.currentTheme();
    const StatusFilter current = m_state.statusFilter();
    struct ChipLook {
        QPushButton* chip;
        StatusFilter filter;
        QString icon;
        QColor iconColor;
    };
    const ChipLook looks[] = {
        {m_all, StatusFilter::all, QString(), theme.onSurface},
        {m_pending, StatusFilter::pending, QStringLiteral("pending_actions"), AppColors::orange},
        {m_paid, StatusFilter::paid, QStringLiteral("check_circle"), AppColors::green},
    };
    for (const ChipLook& look : looks) {
        look.chip->setChecked(look.filter == current);
        if (!look.icon.isEmpty())
            look.chip->setIcon(Icons::icon(look.icon, look.iconColor, AppColors::onFill));
    }
}

void PaymentListSection::onCardTapped(const QString& itemId) {
    // In multi-select mode a tap toggles the card's selection instead of opening the item.
    if (m_state.isMultiSelectMode())
        m_state.toggleSelectItem(itemId);
    else
        Q_EMIT openItemRequested(itemId);
}

void PaymentListSection::onPay(const QString& itemId, const QString& installmentId) {
    // A failed write is logged and reported, and no undo message is offered.
    try {
        m_repository.toggleInstallmentPaid(installmentId, true);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Toggle paid error"), errorText(error));
        Snack::show(this, QStringLiteral("Ödeme kaydedilemedi: ") + errorText(error),
                    SnackKind::error);
        return;
    }
    // The item is looked up after the write only for its title; if it is not found, the message
    // quotes an empty title.
    const std::optional<PaymentItem> item = m_repository.findItem(itemId);
    const QString title = item ? item->title : QString();
    QLabel* bar = Snack::show(this, QStringLiteral("\"%1\" ödendi olarak işaretlendi.").arg(title),
                              SnackKind::success, kUndoMs);
    // Undone through the repository like any other change, so it is journaled and synced.
    QPointer<PaymentListSection> self(this);
    Snack::addAction(bar, QStringLiteral("Geri Al"), [self, installmentId] {
        if (!self)
            return;
        try {
            // Sets the same installment back to unpaid. A failure is logged and shown, and the
            // installment stays paid.
            self->m_repository.toggleInstallmentPaid(installmentId, false);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Toggle paid error"), errorText(error));
            Snack::show(self, QStringLiteral("Geri alınamadı: ") + errorText(error),
                        SnackKind::error);
        }
    });
}
