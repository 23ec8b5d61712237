/*
 * Builds the yearly archive of paid instalments. historyRows turns the repository's paid-history
 * entries into flat HistoryRow records, with each entry's category icon and colour already
 * resolved. HistoryListModel exposes those records through custom roles, and HistoryRowDelegate
 * paints each row as a card from them. HistoryArchiveScreen owns the model, a list view and an
 * empty page inside a stacked widget. Its refresh reloads the rows for m_year whenever a year
 * arrow is clicked or the repository emits changed, and it switches to the empty page when no row
 * is left. A clicked or activated row looks its item up again by id before opening the detail
 * screen.
 */
#include "ui/payment/history/history_archive_screen.h"

#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "data/repositories/paid_history.h"
#include "data/repositories/payment_repository.h"
#include "ui/payment/payment_display.h"
#include "ui/payment/payment_navigation.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/screen_header.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each row reserves the card height plus the gap. paint then shrinks the card by half the gap at
// the top and bottom, so neighbouring cards end up kGap apart.
constexpr int kRowHeight = 76;
constexpr int kGap = 8;

// Paints one row as a card: category circle, title, instalment line, amount in green.
class HistoryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row reports the same height and the full width of the option rect, which is what lets
    // the view use uniform item sizes.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kRowHeight + kGap};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view paints all rows with one painter, so the save/restore pair keeps this row's
        // pen, brush, font and antialiasing from leaking into the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = option.palette;
        // The application's palette, not the view's: the page's background rule paints the
        // view's own palette in the page colour, which left the rows without a card surface.
        const QPalette& theme = QApplication::palette();
        // With a row 84 pixels high (76 + 8), the card starts 4 pixels below the row's top and
        // ends 5 pixels above its bottom, and sits 1 pixel in on each side, leaving a card 75
        // pixels high.
        const QRectF card = QRectF(option.rect).adjusted(1, kGap / 2.0, -1, -kGap / 2.0 - 1);
        painter->setPen(Qt::NoPen);
        // The shadow is the same rounded rectangle shifted 1.5 pixels down at 18% opacity. The
        // card drawn over it leaves only a thin lower edge of it visible.
        painter->setBrush(AppColors::withOpacity(theme.color(QPalette::Shadow), 0.18));
        painter->drawRoundedRect(card.translated(0, 1.5), 10, 10);
        painter->setPen(QPen(theme.color(QPalette::Midlight), 1));
        painter->setBrush(theme.color(QPalette::Button));
        painter->drawRoundedRect(card, 10, 10);
        // State_MouseOver is only updated because the constructor turns on mouse tracking for the
        // list. The tint is drawn over the card fill at 6% opacity.
        if (option.state & QStyle::State_MouseOver) {
            painter->setBrush(AppColors::withOpacity(theme.color(QPalette::Highlight), 0.06));
            painter->drawRoundedRect(card, 10, 10);
        }

        const QColor color = index.data(HistoryListModel::colorRole).value<QColor>();
        // The 42-pixel disc is centred vertically on the card, so its top is the card's centre
        // minus 21.
        const QRectF circle(card.left() + 14, card.center().y() - 21, 42, 42);
        Icons::paintDisc(*painter, circle, index.data(HistoryListModel::iconRole).toString(), 22,
                         color);

        const QString amount = index.data(HistoryListModel::amountRole).toString();
        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics boldMetrics(bold);
        // The amount is measured and placed first, 16 pixels in from the card's right edge. The
        // text column takes whatever width remains, so a long amount narrows the title instead of
        // overlapping it.
        const qreal amountWidth = boldMetrics.horizontalAdvance(amount);
        const QRectF amountRect(card.right() - 16 - amountWidth, card.top(), amountWidth,
                                card.height());
        painter->setFont(bold);
        painter->setPen(AppColors::success);
        painter->drawText(amountRect, Qt::AlignVCenter | Qt::AlignRight, amount);

        const qreal textLeft = circle.right() + 14;
        // For a 400-pixel row starting at x 0, the card runs from 1 to 399 and the disc from 15 to
        // 57, so textLeft is 71. An 80-pixel amount starts at 303, which leaves 303 - 12 - 71 =
        // 220 pixels for the title and subtitle.
        const qreal textWidth = amountRect.left() - 12 - textLeft;
        const QRectF titleRect(textLeft, card.top() + 14, textWidth, boldMetrics.height());
        painter->setPen(pal.color(QPalette::WindowText));
        // Eliding to textWidth ends a long title with an ellipsis instead of letting it run under
        // the amount.
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                 Qt::ElideRight, int(textWidth)));
        const QFont small = Style::paintFont(option.font, 12);
        const QFontMetrics smallMetrics(small);
        painter->setFont(small);
        // The card surface comes from the application palette, while the two text colours come
        // from the view's palette in pal.
        painter->setPen(pal.color(QPalette::PlaceholderText));
        const QRectF subtitleRect(textLeft, titleRect.bottom() + 4, textWidth,
                                  smallMetrics.height());
        painter->drawText(
            subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(index.data(HistoryListModel::subtitleRole).toString(),
                                    Qt::ElideRight, int(textWidth)));
        painter->restore();
    }
};

// The object name is what tells the two arrow buttons apart for findChild and for style sheet
// selectors.
QToolButton* arrowButton(const QString& icon, const QString& toolTip, const QString& name,
                         QWidget* parent) {
    QToolButton* button = makeHeaderButton(icon, toolTip, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// Copies each entry in the order paidHistory returns it. An entry without a category gets an empty
// icon key and AppColors::grey.
QList<HistoryRow> historyRows(const QList<PaymentItem>& items, const QList<Category>& categories,
                              int year) {
    QList<HistoryRow> rows;
    for (const PaidHistoryEntry& entry : paidHistory(items, categories, year)) {
        HistoryRow row;
        row.itemId = entry.itemId;
        row.title = entry.title;
        row.currency = entry.currency;
        row.installmentNumber = entry.installmentNumber;
        row.totalInstallments = entry.totalInstallments;
        row.amount = entry.amount;
        row.paidDate = entry.paidDate;
        row.iconKey = entry.category ? entry.category->iconKey : QString();
        row.color = entry.category ? AppColors::categoryColor(*entry.category) : AppColors::grey;
        rows.append(row);
    }
    return rows;
}

// Takes the list by value and moves it in between the reset calls, so a caller passing a temporary
// avoids a copy. Attached views drop every index they held.
void HistoryListModel::setRows(QList<HistoryRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so only the invalid root index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes and rows past the end, so an index kept from before a reset yields
    // an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    // Calls data again with the subtitle and amount roles, so the accessible text matches what the
    // delegate paints.
    case Qt::AccessibleTextRole:
        return QString(row.title + QStringLiteral(", ") + data(index, subtitleRole).toString() +
                       QStringLiteral(", ") + data(index, amountRole).toString());
    case subtitleRole:
        // Shows only the date part of the paid date, as two-digit day and month with a four-digit
        // year; instalment 2 of 6 starts "Taksit 2/6 • ".
        return QStringLiteral("Taksit %1/%2 • Ödendiği Tarih: %3")
            .arg(row.installmentNumber)
            .arg(row.totalInstallments)
            .arg(row.paidDate.date().toString(QStringLiteral("dd.MM.yyyy")));
    case amountRole:
        // Each row is formatted in its own item's currency.
        return CurrencyFormatter::format(row.amount, row.currency);
    case iconRole:
        return Icons::categoryIconName(row.iconKey);
    case colorRole:
        return row.color;
    case itemIdRole:
        return row.itemId;
    default:
        return {};
    }
}

// The screen opens on the current year as given by Clock::today.
HistoryArchiveScreen::HistoryArchiveScreen(PaymentRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_year(Clock::today().year()) {
    setObjectName(QStringLiteral("historyArchiveScreen"));
    // A plain QWidget paints its style sheet background only with WA_StyledBackground set, which
    // the page role needs.
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* bar = makeTabHeader(QStringLiteral("Geçmiş Ödemeler Arşivi"), this);
    // The static_cast requires makeTabHeader to give the bar a QHBoxLayout. The arrows and the
    // year label are appended after whatever the header already holds.
    auto* barLayout = static_cast<QHBoxLayout*>(bar->layout());
    m_previous = arrowButton(QStringLiteral("chevron_left"), QStringLiteral("Önceki yıl"),
                             QStringLiteral("previousYearButton"), bar);
    m_yearLabel = new QLabel(bar);
    m_yearLabel->setObjectName(QStringLiteral("yearLabel"));
    Style::setRole(m_yearLabel, Style::Role::title);
    m_next = arrowButton(QStringLiteral("chevron_right"), QStringLiteral("Sonraki yıl"),
                         QStringLiteral("nextYearButton"), bar);
    barLayout->addWidget(m_previous);
    barLayout->addWidget(m_yearLabel);
    barLayout->addWidget(m_next);
    layout->addWidget(bar);
    // The arrows step one year at a time with no bound, and each click reloads through
    // setSelectedYear.
    connect(m_previous, &QToolButton::clicked, this, [this] { setSelectedYear(m_year - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setSelectedYear(m_year + 1); });

    m_pages = new QStackedWidget(this);
    // The model is parented to the screen and the delegate to the list, so Qt ownership deletes
    // both.
    m_model = new HistoryListModel(this);
    m_list = new QListView(m_pages);
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new HistoryRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Uniform sizes let the view skip asking sizeHint for every row, which holds because the
    // delegate's height is constant.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With selection off, rows behave as buttons: clicked covers the mouse and activated covers
    // keyboard activation.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_list, Style::Role::pageList);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex& index) { openRow(index.row()); });

    auto* empty = new QWidget(m_pages);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    QLabel* icon = Icons::label(QStringLiteral("history"), 72, empty);
    icon->setProperty("tint", QStringLiteral("grey"));
    emptyLayout->addWidget(icon, 0, Qt::AlignHCenter);
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("historyEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    Style::setRole(m_emptyText, Style::Role::emptyText);
    emptyLayout->addWidget(m_emptyText);
    emptyLayout->addStretch(2);
    // Page order matters: index 0 is the list and index 1 the empty page, and both isEmptyShown
    // and refresh rely on these numbers.
    m_pages->addWidget(m_list);
    m_pages->addWidget(empty);
    layout->addWidget(m_pages, 1);

    // Every repository change reloads the selected year. The refresh call that follows fills the
    // initial state.
    connect(&m_repository, &PaymentRepository::changed, this, &HistoryArchiveScreen::refresh);
    refresh();
}

// There is no same-year check, so this always reloads and resets the model.
void HistoryArchiveScreen::setSelectedYear(int year) {
    m_year = year;
    refresh();
}

bool HistoryArchiveScreen::isEmptyShown() const {
    return m_pages->currentIndex() == 1;
}

QString HistoryArchiveScreen::emptyText() const {
    return m_emptyText->text();
}

// Rebuilds the whole list from all repository items on each call. The empty text is set even when
// the list is shown, so emptyText always names the selected year.
void HistoryArchiveScreen::refresh() {
    m_yearLabel->setText(QString::number(m_year));
    m_model->setRows(historyRows(m_repository.items(), m_repository.categories(), m_year));
    m_emptyText->setText(
        QStringLiteral("%1 yılına ait ödenmiş geçmiş kayıt bulunamadı.").arg(m_year));
    m_pages->setCurrentIndex(m_model->rowCount() == 0 ? 1 : 0);
}

// Rejects rows out of range, such as -1 from an invalid index. The item is fetched again by id, so
// the detail screen gets the repository's current record rather than the row's copy. If the item
// is gone, nothing opens and no signal is sent.
void HistoryArchiveScreen::openRow(int row) {
    if (row < 0 || row >= m_model->rows().size())
        return;
    const QString id = m_model->rows()[row].itemId;
    const std::optional<PaymentItem> item = m_repository.findItem(id);
    if (!item)
        return;
    openPaymentDetailScreen(this, m_repository, *item);
    Q_EMIT detailOpened(id);
}
