/*
 * Builds the dashboard's strip of upcoming instalments. Entries are folded into groups by a key
 * taken from each payment item, and the first kMaxTiles groups are shown on painted tiles, one or
 * two rows deep, in a horizontally scrolling area. setCards and setStrip store the entries and
 * counts, then showCards regroups, sizes and places the pre-made tiles and the strip. applyTheme
 * and resizeEvent redo the parts that depend on font scale and width. Tile i always shows
 * m_groups[i]. A click on it either reports the single item through itemTapped or opens a bottom
 * sheet listing the group's instalments.
 */
#include "ui/widgets/upcoming_section.h"

#include "core/theme/theme_provider.h"
#include "core/utils/currency_formatter.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/payment_card.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

// One group of the strip: its soonest instalment, painted.
class UpcomingTile : public QWidget {
public:
    // The theme provider is held by reference and read on every paint, so it must outlive the
    // tile.
    UpcomingTile(ThemeProvider& theme, QWidget* parent)
        : QWidget(parent)
        , m_theme(theme) {
        setCursor(Qt::PointingHandCursor);
        // WA_Hover makes Qt repaint the tile when the mouse enters or leaves, which paintEvent
        // needs for its hover highlight.
        setAttribute(Qt::WA_Hover);
        // TabFocus lets the keyboard reach the tile without a mouse click taking focus.
        setFocusPolicy(Qt::TabFocus);
    }

    // extra is how many more instalments the group has besides this one; 0 draws no "+n" badge.
    void set(const UpcomingEntry& entry, int extra) {
        QString amount = CurrencyFormatter::format(entry.installment.amount, entry.item->currency);
        // A payment elsewhere redraws the strip: a tile that looks the same is not painted again.
        const bool same = m_entry.item && m_entry.item->title == entry.item->title &&
                          m_entry.daysRemaining == entry.daysRemaining &&
                          m_entry.category == entry.category && m_extra == extra &&
                          m_amount == amount;
        // The entry is stored even when the visible fields match, so the item pointer and
        // instalment data stay current for later paints and clicks.
        m_entry = entry;
        if (same)
            return;
        m_extra = extra;
        m_amount = std::move(amount);
        m_day = UpcomingSection::tileDayText(entry.daysRemaining);
        // These dynamic properties mirror the painted texts for readers outside the widget;
        // paintEvent uses the member fields, not these.
        setProperty("titleText", entry.item->title);
        setProperty("dayText", m_day);
        setProperty("extraText",
                    extra > 0 ? QStringLiteral("+") + QString::number(extra) : QString());
        setProperty("amountText", m_amount);
        setProperty("dayColor", AppColors::dayColor(entry.daysRemaining));
        setAccessibleName(entry.item->title + QStringLiteral(", ") + m_amount +
                          QStringLiteral(", ") + m_day);
        setToolTip(entry.item->title);
        update();
    }
    // Called on a left-button release inside the tile or on Return or Space while it has focus; it
    // may be left empty.
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override {
        const AppTheme theme = m_theme.currentTheme();
        const QFont base = font();
        const QColor day = AppColors::dayColor(m_entry.daysRemaining);
        const QColor categoryColor = AppColors::categoryColor(m_entry.category);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Hover and keyboard focus share one highlight: a stronger border and a card colour
        // blended slightly toward the day colour.
        const bool hot = underMouse() || hasFocus();
        painter.setPen(QPen(AppColors::withOpacity(day, hot ? 0.95 : 0.6), 1.2));
        painter.setBrush(hot ? AppColors::blend(theme.cardColor, day, 0.06) : theme.cardColor);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 9, 9);

        // The inner area is split into two equal lines. At 150×44 it is 136×36, giving two 18 px
        // lines.
        const QRect inner = rect().adjusted(7, 4, -7, -4);
        const QFont titleFont = Style::paintFont(base, 12, QFont::Bold);
        const QFont smallFont = Style::paintFont(base, 11, QFont::DemiBold);
        const QFontMetrics titleFm(titleFont);
        const QFontMetrics smallFm(smallFont);
        const int lineHeight = inner.height() / 2;
        const QRect top(inner.left(), inner.top(), inner.width(), lineHeight);
        const QRect bottom(inner.left(), inner.top() + lineHeight, inner.width(),
                           inner.height() - lineHeight);

        // First line: icon, title, "+n".
        painter.setFont(Icons::font(15));
        painter.setPen(categoryColor);
        // The icon box is 16×16, vertically centred on the first line; the title starts 5 px to
        // its right.
        const QRect icon(top.left(), top.center().y() - 8, 16, 16);
        painter.drawText(icon, Qt::AlignCenter, m_entry.category.iconData());
        int right = top.right();
        if (m_extra > 0) {
            const QString extra = QStringLiteral("+") + QString::number(m_extra);
            const int width = smallFm.horizontalAdvance(extra) + 8;
            const int height = smallFm.height();
            // The "+n" badge is right-aligned on the first line, and `right` then moves 4 px left
            // of it so the title stops before the badge.
            const QRect badge(right - width + 1, top.center().y() - height / 2, width, height);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::withOpacity(theme.primary, theme.isDark ? 0.35 : 0.14));
            painter.drawRoundedRect(badge, height / 2.0, height / 2.0);
            painter.setFont(smallFont);
            painter.setPen(theme.isDark ? theme.onSurface : theme.primary);
            painter.drawText(badge, Qt::AlignCenter, extra);
            right = badge.left() - 4;
        }
        const int titleLeft = icon.right() + 5;
        painter.setFont(titleFont);
        painter.setPen(theme.onSurface);
        // max(0, …) keeps the width non-negative when the badge takes all the room; the title is
        // elided to exactly that width.
        painter.drawText(QRect(titleLeft, top.top(), std::max(0, right - titleLeft), top.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         titleFm.elidedText(m_entry.item->title, Qt::ElideRight,
                                            std::max(0, right - titleLeft)));

        // Second line: amount, day badge.
        const int dayWidth = smallFm.horizontalAdvance(m_day) + 8;
        const int dayHeight = smallFm.height();
        // The day badge is right-aligned on the second line. The amount gets the remaining width
        // minus a 4 px gap and is elided to fit.
        const QRect dayRect(bottom.right() - dayWidth + 1, bottom.center().y() - dayHeight / 2,
                            dayWidth, dayHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::withOpacity(day, 0.13));
        painter.drawRoundedRect(dayRect, dayHeight / 2.0, dayHeight / 2.0);
        painter.setFont(smallFont);
        painter.setPen(day);
        painter.drawText(dayRect, Qt::AlignCenter, m_day);
        painter.setPen(theme.mutedText);
        const QRect amount(bottom.left(), bottom.top(),
                           std::max(0, dayRect.left() - 4 - bottom.left()), bottom.height());
        painter.drawText(amount, Qt::AlignLeft | Qt::AlignVCenter,
                         smallFm.elidedText(m_amount, Qt::ElideRight, amount.width()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left-button release inside the tile triggers, so dragging off before releasing
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick)
            onClick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Return or Space activate the tile. Other keys go to QWidget, so focus handling still
        // works.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && onClick) {
            onClick();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    ThemeProvider& m_theme;
    UpcomingEntry m_entry;
    int m_extra = 0;
    QString m_amount;
    QString m_day;
};

// Uses two lookups. The first is by item pointer, so further entries of the same item skip
// computing the key. The second is by key, so different items with equal keys share a group.
// Groups follow the order of first occurrence, and each group's indices keep input order, so with
// soonest-first cards a group's first index is its soonest. For cards [x1, y, x2], where x1 and x2
// share one item with key K and y has key L, the result is [K:{0,2}, L:{1}]. Every entry must have
// a non-null item.
QList<UpcomingSection::Group> UpcomingSection::groupEntries(const QList<UpcomingEntry>& cards) {
    QList<Group> groups;
    // An item has one entry per open instalment, all sharing one copy of it: fold each
    // item's title once.
    QHash<const PaymentItem*, qsizetype> groupOfItem;
    QHash<QString, qsizetype> groupOfKey;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const PaymentItem* item = cards[i].item.get();
        auto found = groupOfItem.constFind(item);
        if (found == groupOfItem.constEnd()) {
            const QString key = PaymentTotals::upcomingGroupKey(*item);
            auto byKey = groupOfKey.constFind(key);
            if (byKey == groupOfKey.constEnd()) {
                byKey = groupOfKey.insert(key, groups.size());
                groups.append(Group{key, {}});
            }
            found = groupOfItem.insert(item, *byKey);
        }
        groups[*found].entries.append(i);
    }
    return groups;
}

// The indices are positions in m_cards, so the group must come from groups() for the current
// cards.
QList<UpcomingEntry> UpcomingSection::entriesOf(const Group& group) const {
    QList<UpcomingEntry> entries;
    entries.reserve(group.entries.size());
    for (qsizetype index : group.entries)
        entries.append(m_cards.at(index));
    return entries;
}

// Negative days use the overdue form with the absolute value (-3 gives "3g geçti"), zero uses the
// "today" text, and positive days get a short suffix.
QString UpcomingSection::tileDayText(int days) {
    if (days < 0)
        return QString::number(-days) + QStringLiteral("g geçti");
    if (days == 0)
        return QStringLiteral("Bugün!");
    return QString::number(days) + QStringLiteral("g");
}

// The same three cases as tileDayText, with longer wording for the sheet rows.
QString UpcomingSection::sheetDayText(int days) {
    if (days < 0)
        return QString::number(-days) + QStringLiteral(" gün gecikti");
    if (days == 0)
        return QStringLiteral("Bugün!");
    return QString::number(days) + QStringLiteral(" gün kaldı");
}

// All kMaxTiles tiles are created here, hidden, and reused by every showCards call. The section
// stays hidden until showCards finds at least one group.
UpcomingSection::UpcomingSection(ThemeProvider& theme, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme) {
    setObjectName(QStringLiteral("upcomingSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_bell = Icons::label(QStringLiteral("notifications_active"), 20, this);
    m_bell->setProperty("tint", QStringLiteral("urgent"));
    header->addWidget(m_bell);
    auto* title = new QLabel(QStringLiteral("Yaklaşan Ödemeler"), this);
    Style::setRole(title, Style::Role::heading);
    header->addWidget(title, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("upcomingCount"));
    Style::setRole(m_count, Style::Role::caption);
    header->addWidget(m_count);
    column->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("upcomingStrip"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip is not resized to the viewport: it keeps the fixed size showCards gives it and
    // scrolls sideways when wider.
    m_scroll->setWidgetResizable(false);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("upcomingTiles"));
    m_scroll->setWidget(m_strip);
    column->addWidget(m_scroll);
    for (int i = 0; i < kMaxTiles; ++i) {
        auto* tile = new UpcomingTile(theme, m_strip);
        tile->setObjectName(QStringLiteral("upcomingTile%1").arg(i));
        tile->hide();
        // Tile i reports its position, and onTileClicked reads m_groups[i], because showCards puts
        // group i on tile i.
        tile->onClick = [this, i] { onTileClicked(i); };
        m_tiles.append(tile);
    }
    // A theme change may change the font scale and so the tile size; applyTheme relays out only
    // then.
    connect(&m_theme, &ThemeProvider::changed, this, &UpcomingSection::applyTheme);
    applyTheme();
    hide();
}

// -1 tells showCards to take both counts from the list itself.
void UpcomingSection::setCards(const QList<UpcomingEntry>& cards) {
    m_cards = cards;
    m_entryCount = -1;
    showCards();
}

// The entries may hold only the shown groups, so the whole list's counts come with them and are
// kept as given.
void UpcomingSection::setStrip(UpcomingStrip strip) {
    m_cards = std::move(strip.entries);
    m_entryCount = strip.entryCount;
    m_groupCount = strip.groupCount;
    showCards();
}

void UpcomingSection::showCards() {
    m_groups = groupEntries(m_cards);
    // With no groups the section hides and keeps its earlier header and tiles.
    if (m_groups.isEmpty()) {
        hide();
        return;
    }
    // Whole lists count themselves.
    if (m_entryCount < 0) {
        m_entryCount = m_cards.size();
        m_groupCount = m_groups.size();
    }
    m_count->setText(QString::number(m_entryCount) + QStringLiteral(" taksit (") +
                     QString::number(m_groupCount) + QStringLiteral(" grup)"));
    // One or two groups use one row; three or more use two. Five groups give 2 rows and (5+1)/2 =
    // 3 columns, filled column by column.
    const int shown = int(std::min<qsizetype>(m_groups.size(), kMaxTiles));
    m_rows = shown > 2 ? 2 : 1;
    const int columns = (shown + m_rows - 1) / m_rows;
    const QSize size = tileSize();
    for (int i = 0; i < kMaxTiles; ++i) {
        UpcomingTile* tile = m_tiles[i];
        if (i >= shown) {
            tile->hide();
            continue;
        }
        const Group& group = m_groups[i];
        // Each tile shows its group's soonest entry, with the rest counted as "+n".
        tile->set(m_cards.at(group.entries.first()), int(group.entries.size()) - 1);
        const QPoint cell = tileCell(i);
        tile->setFixedSize(size);
        // tileCell returns the row in x and the column in y. At scale 1, tile 4 of five sits in
        // column 2 and row 0, so it moves to (2*155, 0) = (310, 0).
        tile->move(cell.y() * (size.width() + kColumnGap), cell.x() * (size.height() + kRowGap));
        tile->show();
    }
    // Three columns and two rows at scale 1 give 3*150 + 2*5 = 460 by 2*44 + 4 = 92.
    m_strip->setFixedSize(columns * size.width() + (columns - 1) * kColumnGap,
                          m_rows * size.height() + (m_rows - 1) * kRowGap);
    updateStripHeight();
    show();
}

// The row goes in x and the column in y. With 2 rows, index 3 gives (1,1); with 1 row, every index
// is (0, index).
QPoint UpcomingSection::tileCell(int index) const {
    // Column by column: first column top then bottom, then the next column.
    return QPoint(index % m_rows, index / m_rows);
}

// Counts tiles not explicitly hidden, which after showCards is the number of shown groups.
int UpcomingSection::tileCount() const {
    return int(std::count_if(m_tiles.begin(), m_tiles.end(),
                             [](const UpcomingTile* tile) { return !tile->isHidden(); }));
}

// Returns null for indices outside the tiles and for tiles hidden because they have no group.
QWidget* UpcomingSection::tile(int index) const {
    if (index < 0 || index >= m_tiles.size() || m_tiles[index]->isHidden())
        return nullptr;
    return m_tiles[index];
}

void UpcomingSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateStripHeight();
}

void UpcomingSection::updateStripHeight() {
    // Room for the scroll bar only when the tiles are wider than the strip.
    const bool scrolls =
        m_strip->width() > m_scroll->viewport()->width() || m_strip->width() > width();
    const int bar = scrolls ? m_scroll->horizontalScrollBar()->sizeHint().height() + 2 : 0;
    // The scroll area is fixed to the strip's height plus the bar's height and 2 px when
    // scrolling. A 92 px strip stays 92 px without scrolling.
    m_scroll->setFixedHeight(m_strip->height() + bar);
}

void UpcomingSection::onTileClicked(int index) {
    // Indices past the current groups do nothing.
    if (index < 0 || index >= m_groups.size())
        return;
    const Group& group = m_groups[index];
    const UpcomingEntry& first = m_cards.at(group.entries.first());
    // A single-instalment group reports its item directly. A larger group opens the sheet, titled
    // from its soonest entry's item.
    if (group.entries.size() == 1) {
        Q_EMIT itemTapped(first.item->id);
        return;
    }
    showGroupInstallmentsSheet(first.item->title, entriesOf(group));
}

QSize UpcomingSection::tileSize() const {
    // The tile grows with the text, so a larger font shows the same amount uncut.
    const double scale = std::max(1.0, m_theme.fontScale());
    return {int(std::lround(kTileWidth * scale)), int(std::lround(kTileHeight * scale))};
}

void UpcomingSection::applyTheme() {
    // A new tile size needs a full relayout. Otherwise only colours may have changed, and the
    // tiles read those from the theme when they paint.
    if (!m_groups.isEmpty() && m_tiles.first()->size() != tileSize()) {
        showCards();
        return;
    }
    for (UpcomingTile* tile : std::as_const(m_tiles))
        tile->update();
}

// Builds a panel with a heading, a close button and one row per entry, then opens it with
// BottomSheet::open. sheetRef is shared by the button lambdas and filled only after the open call.
// Its QPointer goes null once the sheet is destroyed, so a late click does not call dismiss on it.
// If open returns null, the close button does nothing, while "Detay" still emits itemTapped.
BottomSheet* UpcomingSection::showGroupInstallmentsSheet(const QString& title,
                                                         const QList<UpcomingEntry>& entries) {
    const AppTheme theme = m_theme.currentTheme();
    auto* panel = new QWidget;
    auto* content = new QVBoxLayout(panel);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(10);
    // Set once the sheet is open; the rows' buttons close it.
    auto sheetRef = std::make_shared<QPointer<BottomSheet>>();

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* icon = new QLabel(panel);
    Icons::setGlyph(icon, QStringLiteral("event_repeat"), 24);
    icon->setProperty("tint", QStringLiteral("primary"));
    header->addWidget(icon);
    auto* heading = new QLabel(title + QStringLiteral(" - ") + QString::number(entries.size()) +
                                   QStringLiteral(" Yaklaşan Taksit"),
                               panel);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    heading->setWordWrap(true);
    Style::setRole(heading, Style::Role::heading);
    header->addWidget(heading, 1);
    auto* close = new QToolButton(panel);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setIcon(Icons::icon(QStringLiteral("close"), theme.mutedText));
    close->setIconSize(QSize(22, 22));
    close->setToolTip(QStringLiteral("Kapat"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    header->addWidget(close);
    content->addLayout(header);
    // The panel is the connection's context, so the connection ends when the panel is destroyed.
    connect(close, &QToolButton::clicked, panel, [sheetRef] {
        if (*sheetRef)
            (*sheetRef)->dismiss();
    });

    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 4, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const UpcomingEntry& entry = entries[i];
        if (i > 0) {
            auto* line = new QFrame(list);
            Style::setRole(line, Style::Role::divider);
            line->setFixedHeight(1);
            rows->addWidget(line);
        }
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("sheetRow"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 8, 0, 8);
        rowLayout->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* label = new QLabel(
            QStringLiteral("Taksit ") + QString::number(entry.installment.installmentNumber) +
                QLatin1Char('/') + QString::number(entry.installment.totalInstallments) +
                QStringLiteral(" • ") +
                entry.installment.dueDate.localDate().toString(QStringLiteral("dd.MM.yyyy")),
            row);
        label->setObjectName(QStringLiteral("sheetRowTitle"));
        Style::setRole(label, Style::Role::semibold);
        texts->addWidget(label);
        auto* days = new QLabel(sheetDayText(entry.daysRemaining), row);
        days->setObjectName(QStringLiteral("sheetRowDays"));
        Style::setRole(days, Style::Role::dueText);
        days->setProperty("due", Style::dueTone(entry.daysRemaining));
        texts->addWidget(days);
        rowLayout->addLayout(texts, 1);
        auto* amount = new QLabel(
            CurrencyFormatter::format(entry.installment.amount, entry.item->currency), row);
        amount->setObjectName(QStringLiteral("sheetRowAmount"));
        Style::setRole(amount, Style::Role::strong);
        rowLayout->addWidget(amount);
        auto* detail = new QPushButton(QStringLiteral("Detay"), row);
        detail->setObjectName(QStringLiteral("sheetRowDetail"));
        detail->setCursor(Qt::PointingHandCursor);
        Style::setRole(detail, Style::Role::textButton);
        rowLayout->addWidget(detail);
        const QString itemId = entry.item->id;
        // The sheet is dismissed before itemTapped is emitted. The id is copied into the lambda
        // rather than holding a reference into `entries`.
        connect(detail, &QPushButton::clicked, this, [this, sheetRef, itemId] {
            if (*sheetRef)
                (*sheetRef)->dismiss();
            Q_EMIT itemTapped(itemId);
        });
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    // Show every row when they fit; the sheet caps its height at most of the window.
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), 420));
    content->addWidget(scroll, 1);
    BottomSheet* sheet = BottomSheet::open(this, panel);
    if (sheet)
        sheet->setObjectName(QStringLiteral("groupInstallmentsSheet"));
    *sheetRef = sheet;
    return sheet;
}
