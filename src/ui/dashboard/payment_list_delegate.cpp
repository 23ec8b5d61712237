/*
 * Sizes and paints the dashboard list's rows. sizeHint and paint both look up the row in
 * PaymentListModel. rowHeight adds up per-kind constants, and paint draws that row's slice of the
 * group frame and then either the header or a PaymentCard. Every constant is scaled by the body
 * font size, so consecutive slices line up into one rounded card per group. Theme and selection
 * state are read on each paint; only the card height is cached, per view mode and font. setHover
 * stores the hovered row and card part for the next paint.
 */
#include "ui/dashboard/payment_list_delegate.h"

#include "core/theme/theme_provider.h"
#include "ui/dashboard/dashboard_list_state.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Logical pixels at the 14-pixel body font.
constexpr int kGroupGap = 10; // below every group
constexpr int kHeaderHeight = 64;
constexpr int kDividerPad = 9; // divider under an expanded header, and the space after it
constexpr int kCardGap = 8;    // below every card
constexpr int kCardInset = 10; // cards inside the group frame
constexpr int kRadius = 12;

// Uses the font's pixel size, or the resolved one for point-sized fonts, with the factor floored
// at 0.6. Example: 10 at a 21 px font gives 10 × 1.5 = 15; at a 7 px font the factor 0.5 is raised
// to 0.6, giving 6.
int scaled(int px, const QFont& base) {
    const int body = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    return int(std::lround(px * std::max(0.6, body / 14.0)));
}

} // namespace

PaymentListDelegate::PaymentListDelegate(ThemeProvider& theme, const DashboardListState& state,
                                         QObject* parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
    , m_state(state) {}

int PaymentListDelegate::cardHeight(const QFont& base) const {
    const AppViewMode mode = m_theme.viewMode();
    // Re-measures when nothing was measured yet (-1), when the view mode changed, or when the font
    // differs. Otherwise every row reuses one value.
    if (m_cardHeight < 0 || mode != m_cardHeightMode || !(base == m_cardHeightFont)) {
        m_cardHeight = PaymentCard::height(mode, base);
        m_cardHeightMode = mode;
        m_cardHeightFont = base;
    }
    return m_cardHeight;
}

int PaymentListDelegate::rowHeight(const PaymentListModel::Row& row, const QFont& base) const {
    int height = 0;
    // At a 14 px font, an expanded header is 64 + 9 = 73. A collapsed header, which the model
    // marks last in its group, is 64 + 10 = 74. A middle card is its height + 8, and a group's
    // last card is height + 8 + 2 + 10.
    if (row.kind == PaymentListModel::Kind::groupHeader) {
        height = scaled(kHeaderHeight, base);
        if (row.expanded)
            height += scaled(kDividerPad, base);
    } else {
        height = cardHeight(base) + scaled(kCardGap, base);
        if (row.lastInGroup)
            height += scaled(2, base);
    }
    if (row.lastInGroup)
        height += scaled(kGroupGap, base);
    return height;
}

QSize PaymentListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // The static_cast only holds when the view's model is a PaymentListModel; any other model here
    // is undefined behaviour.
    const auto* model = static_cast<const PaymentListModel*>(index.model());
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Rows span the viewport width. The option rect is used only when option.widget is not an item
    // view.
    const int width = view ? view->viewport()->width() : option.rect.width();
    return {width, rowHeight(model->row(index.row()), option.font)};
}

PaymentCard PaymentListDelegate::card(const PaymentListModel::Row& row) const {
    PaymentCard::Input input;
    input.item = row.item;
    input.category = row.category;
    input.installment = row.installment;
    input.isMultiSelectMode = m_state.isMultiSelectMode();
    input.isSelected = m_state.isSelected(row.item.id);
    input.viewMode = m_theme.viewMode();
    return PaymentCard(std::move(input));
}

QRect PaymentListDelegate::cardRect(const PaymentListModel::Row& row, const QRect& rowRect,
                                    const QFont& base) const {
    Q_UNUSED(row)
    const int inset = scaled(kCardInset, base);
    return QRect(rowRect.left() + inset, rowRect.top(), rowRect.width() - 2 * inset,
                 cardHeight(base));
}

QRect PaymentListDelegate::headerRect(const QRect& rowRect, const QFont& base) const {
    return QRect(rowRect.left(), rowRect.top(), rowRect.width(), scaled(kHeaderHeight, base));
}

void PaymentListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* model = static_cast<const PaymentListModel*>(index.model());
    const PaymentListModel::Row& row = model->row(index.row());
    const QFont& base = option.font;
    // A header is always the first row of its group; card rows continue a frame begun above them.
    const bool first = row.kind == PaymentListModel::Kind::groupHeader;
    painter->save();
    paintFrame(painter, row, first, option.rect, base);
    // The card gets the hovered part only on the hovered row; every other row paints with
    // Part::none.
    const bool hovered = m_hover.row == index.row();
    if (first) {
        paintHeader(painter, row, option.rect, base, hovered);
    } else {
        card(row).paint(painter, cardRect(row, option.rect, base), m_theme.currentTheme(), base,
                        hovered ? m_hover.part : PaymentCard::Part::none);
    }
    painter->restore();
}

void PaymentListDelegate::paintFrame(QPainter* painter, const PaymentListModel::Row& row,
                                     bool first, const QRect& rect, const QFont& base) const {
    const AppTheme theme = m_theme.currentTheme();
    // The row's slice of the group card; the frame continues past the slice where the group
    // goes on, so only the group's first and last rows show rounded corners.
    QRect slice = rect;
    // The group gap at the bottom of a group's last row stays outside the frame, leaving empty
    // space between groups.
    if (row.lastInGroup)
        slice.setBottom(slice.bottom() - scaled(kGroupGap, base));
    const int radius = scaled(kRadius, base);
    QRectF frame = slice;
    // With radius 12, the frame starts 14 px above the slice, so its rounded top corners fall
    // outside the clip and this slice shows straight edges. The bottom is extended the same way
    // when the group goes on.
    if (!first)
        frame.setTop(frame.top() - radius - 2);
    if (!row.lastInGroup)
        frame.setBottom(frame.bottom() + radius + 2);

    // Card rows only exist in expanded groups, so they always use the expanded look. A collapsed
    // header gets a thinner, fainter border and a lower shadow.
    const bool expanded = first ? row.expanded : true;
    const QColor categoryColor = AppColors::categoryColor(row.category);
    const double borderWidth = expanded ? 1.2 : 0.8;
    const double elevation = expanded ? 1.5 : 0.5;

    painter->setRenderHint(QPainter::Antialiasing);
    if (row.lastInGroup) {
        // A soft shadow under the group's bottom edge.
        painter->save();
        // The clip reaches ceil(elevation) + 1 px below the slice (3 px when expanded, 2 px when
        // collapsed), so only the shadow's lower rim shows, inside the group gap.
        painter->setClipRect(slice.adjusted(0, 0, 0, int(std::ceil(elevation)) + 1));
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::withOpacity(theme.cardShadow, theme.isDark ? 0.5 : 0.18));
        painter->drawRoundedRect(frame.translated(0, elevation), radius, radius);
        painter->restore();
    }
    painter->save();
    // Only this row's slice is drawn; the parts of the frame extended above or below are painted
    // by the neighbouring rows.
    painter->setClipRect(slice);
    painter->setPen(
        QPen(AppColors::withOpacity(categoryColor, expanded ? 0.55 : 0.25), borderWidth));
    painter->setBrush(theme.cardColor);
    // Pulling the outline in by half the pen width keeps the whole stroke inside the frame, so it
    // is not cut by the clip at the sides.
    const double inset = borderWidth / 2;
    painter->drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter->restore();
}

void PaymentListDelegate::paintHeader(QPainter* painter, const PaymentListModel::Row& row,
                                      const QRect& rect, const QFont& base, bool hovered) const {
    const AppTheme theme = m_theme.currentTheme();
    const QRect line = headerRect(rect, base);
    const QColor color = AppColors::categoryColor(row.category);
    if (hovered) {
        QPainterPath path;
        const int radius = scaled(kRadius, base);
        // The fill is inset 1.5 px to stay inside the border. When the group is expanded, its
        // bottom is not inset, so it meets the divider drawn under the line.
        path.addRoundedRect(QRectF(line).adjusted(1.5, 1.5, -1.5, row.expanded ? 0 : -1.5), radius,
                            radius);
        painter->fillPath(path, AppColors::withOpacity(color, 0.06));
    }

    const int pad = scaled(14, base);
    const int avatar = scaled(40, base);
    const QRect avatarRect(line.left() + pad, line.center().y() - avatar / 2, avatar, avatar);
    Icons::paintDisc(*painter, QRectF(avatarRect), row.category.iconData(), scaled(22, base), color,
                     0.15);

    // Arrow at the right.
    const int arrow = scaled(26, base);
    // QRect::right() is left + width − 1, hence the + 1 to place the arrow exactly pad pixels from
    // the edge. The arrow is drawn as text in the icon font from Icons::font.
    const QRect arrowRect(line.right() - pad - arrow + 1, line.center().y() - arrow / 2, arrow,
                          arrow);
    painter->setFont(Icons::font(arrow));
    painter->setPen(theme.mutedText);
    painter->drawText(arrowRect, Qt::AlignCenter,
                      row.expanded ? QStringLiteral("keyboard_arrow_up")
                                   : QStringLiteral("keyboard_arrow_down"));

    const QFont nameFont = Style::paintFont(base, 15, QFont::Bold);
    const QFont badgeFont = Style::paintFont(base, 11, QFont::DemiBold);
    const QFont sumFont = Style::paintFont(base, 12, QFont::DemiBold);
    const QFontMetrics nameFm(nameFont);
    const QFontMetrics badgeFm(badgeFont);
    const QFontMetrics sumFm(sumFont);
    const int left = avatarRect.right() + 1 + scaled(12, base);
    const int right = arrowRect.left() - scaled(8, base);
    const int gap = scaled(3, base);
    // Vertically centres the two-line block made of the name, the gap and the sum.
    const int top = line.center().y() - (nameFm.height() + gap + sumFm.height()) / 2;

    const QString badge = QString::number(row.itemCount) + QStringLiteral(" Kalem (Açılır Liste)");
    const int badgeWidth = badgeFm.horizontalAdvance(badge) + scaled(14, base);
    const int spacing = scaled(8, base);
    // The name gets whatever width is left after the full badge and its spacing, never less than
    // 0, and is elided to fit. The badge then follows the name directly rather than sitting at the
    // right edge.
    const int nameRoom = std::max(0, right - left - badgeWidth - spacing);
    const QString name = nameFm.elidedText(row.category.name, Qt::ElideRight, nameRoom);
    const QRect nameRect(left, top, nameFm.horizontalAdvance(name) + 1, nameFm.height());
    painter->setFont(nameFont);
    painter->setPen(theme.onSurface);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);

    const int badgeHeight = badgeFm.height() + scaled(4, base);
    // The badge is cut to the room left of the arrow, and its text is elided with 3 px spare on
    // each side.
    const QRect badgeRect(nameRect.right() + spacing, nameRect.center().y() - badgeHeight / 2,
                          std::min(badgeWidth, std::max(0, right - nameRect.right() - spacing)),
                          badgeHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::withOpacity(color, 0.14));
    painter->drawRoundedRect(badgeRect, badgeHeight / 2.0, badgeHeight / 2.0);
    painter->setFont(badgeFont);
    painter->setPen(theme.isDark ? color.lighter(140) : color.darker(115));
    painter->drawText(badgeRect, Qt::AlignCenter,
                      badgeFm.elidedText(badge, Qt::ElideRight, badgeRect.width() - 6));

    painter->setFont(sumFont);
    painter->setPen(theme.mutedText);
    // The sum spans the whole text column under the name, including the space the badge takes on
    // the line above.
    const QRect sumRect(left, nameRect.bottom() + 1 + gap, std::max(0, right - left),
                        sumFm.height());
    painter->drawText(sumRect, Qt::AlignLeft | Qt::AlignVCenter,
                      sumFm.elidedText(row.sumText, Qt::ElideRight, sumRect.width()));

    if (row.expanded) {
        // The first pixel under the header line. This lies inside the extra kDividerPad height
        // that rowHeight adds for expanded headers.
        const int y = line.bottom() + 1;
        painter->setPen(QPen(theme.divider, 1));
        painter->drawLine(line.left() + pad, y, line.right() - pad, y);
    }
}
