/*
 * Implements the flat model and the painting delegate behind the calendar list. CalendarListModel
 * holds rows that setRows replaces wholesale, and exposes each payment's instalment line,
 * formatted amount, paid flag, category colour and icon through custom roles. CalendarListDelegate
 * reads those roles back to size and paint every row by its kind, laying a payment card out on two
 * lines or, when stacked, three. toggleRect is shared by painting and the tooltip handler, so the
 * paid toggle's hover area matches where it is drawn.
 */
#include "ui/calendar/calendar_list.h"

#include "core/utils/currency_formatter.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Card heights exclude kGap: sizeHint adds it, and paint and toggleRect take half of it off the
// top and half off the bottom. An unstacked row is 72 + 8 = 80 px tall and its card is 72 px.
constexpr int kEntryHeight = 72;
constexpr int kStackedEntryHeight = 94;
constexpr int kGap = 8;
constexpr int kToggleSize = 36;

using Kind = CalendarListRow::Kind;

// An out-of-range index gives an empty variant, whose toInt of 0 maps to the first enumerator,
// heading.
Kind kindOf(const QModelIndex& index) {
    return Kind(index.data(CalendarListModel::kindRole).toInt());
}

} // namespace

// The list is swapped inside a model reset, so views rebuild from scratch instead of receiving
// per-row insert or remove signals.
void CalendarListModel::setRows(QList<CalendarListRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Flat list: only the invisible root has children.
int CalendarListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString CalendarListModel::subtitle(const CalendarEntry& entry) {
    return QStringLiteral("Taksit %1/%2 • Tarih: %3")
        .arg(entry.installmentNumber)
        .arg(entry.totalInstallments)
        .arg(entry.dueDate.toString(QStringLiteral("dd.MM.yyyy")));
}

QVariant CalendarListModel::data(const QModelIndex& index, int role) const {
    // Out-of-range rows yield an empty variant for every role.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CalendarListRow& row = m_rows[index.row()];
    const CalendarEntry& entry = row.entry;
    switch (role) {
    case kindRole:
        return int(row.kind);
    case Qt::DisplayRole:
        return row.kind == Kind::entry ? entry.title : row.text;
    case Qt::AccessibleTextRole:
        if (row.kind != Kind::entry)
            return row.text;
        // The accessible text joins the title, instalment line, formatted amount and paid state,
        // separated by commas.
        return QString(entry.title + QStringLiteral(", ") + subtitle(entry) + QStringLiteral(", ") +
                       CurrencyFormatter::format(entry.amount, entry.currency) +
                       (entry.isPaid ? QStringLiteral(", ödendi") : QStringLiteral(", ödenmedi")));
    case subtitleRole:
        return subtitle(entry);
    case amountRole:
        return CurrencyFormatter::format(entry.amount, entry.currency);
    case paidRole:
        return entry.isPaid;
    case colorRole:
        // categoryArgb carries alpha, so fromRgba keeps any transparency.
        return QColor::fromRgba(entry.categoryArgb);
    case iconRole:
        return Icons::categoryIconName(entry.categoryIconKey);
    default:
        return {};
    }
}

// Mirrors paint's card inset: 1 px off each side and half the gap top and bottom, with the 36 px
// toggle 12 px inside the card's right edge, centred vertically. For an 80 px row at y 0, the card
// spans y 4 to 75 and the toggle's top is 4 + (72 − 36) / 2 = 22.
QRect CalendarListDelegate::toggleRect(const QRect& rowRect) {
    const QRect card = rowRect.adjusted(1, kGap / 2, -1, -kGap / 2);
    const int top = card.top() + (card.height() - kToggleSize) / 2;
    return {card.right() - 12 - kToggleSize, top, kToggleSize, kToggleSize};
}

QSize CalendarListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QFontMetrics metrics(option.font);
    // Heading height follows the font plus 22 px of padding; every kind takes its width from the
    // option rect.
    switch (kindOf(index)) {
    case Kind::heading:
        return {option.rect.width(), metrics.height() + 22};
    case Kind::divider:
        return {option.rect.width(), 17};
    case Kind::empty:
        return {option.rect.width(), 150};
    case Kind::entry:
        break;
    }
    // Entry rows include the gap between cards, so the stacked flag changes row heights; views
    // must relayout after setStacked.
    return {option.rect.width(), (m_stacked ? kStackedEntryHeight : kEntryHeight) + kGap};
}

void CalendarListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The save/restore pair keeps this row's pen, brush and font from carrying into the next row
    // painted.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    const Kind kind = kindOf(index);
    if (kind == Kind::heading) {
        const QFont bold = Style::paintFont(option.font, 15, QFont::Bold);
        painter->setFont(bold);
        painter->setPen(m_colors.text);
        painter->drawText(rect.adjusted(4, 10, -4, -4), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideRight,
                                                        rect.width() - 8));
    } else if (kind == Kind::divider) {
        painter->setPen(QPen(m_colors.cardBorder, 1));
        painter->drawLine(rect.left(), rect.center().y(), rect.right(), rect.center().y());
    } else if (kind == Kind::empty) {
        // A 64 px band at the top holds the glyph drawn in the icon font; the message wraps into a
        // 56 px box from 84 px down, inside the 150 px row.
        painter->setPen(m_colors.muted);
        painter->setFont(Icons::font(56));
        painter->drawText(QRect(rect.left(), rect.top() + 12, rect.width(), 64), Qt::AlignCenter,
                          QStringLiteral("calendar_month"));
        painter->setFont(option.font);
        painter->drawText(QRect(rect.left() + 8, rect.top() + 84, rect.width() - 16, 56),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                          index.data().toString());
    } else {
        const QRectF card = QRectF(rect).adjusted(1, kGap / 2.0, -1, -kGap / 2.0);
        const bool hovered = option.state & QStyle::State_MouseOver;
        // The selected border needs both the focus state and the active window state.
        const bool current =
            (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active);
        painter->setPen(QPen(current ? m_colors.selectedBorder : m_colors.cardBorder, 1));
        painter->setBrush(hovered ? m_colors.hover : m_colors.card);
        painter->drawRoundedRect(card, 10, 10);

        const QColor color = index.data(CalendarListModel::colorRole).value<QColor>();
        const QRectF circle(card.left() + 12, card.center().y() - 20, 40, 40);
        Icons::paintDisc(*painter, circle, index.data(CalendarListModel::iconRole).toString(), 22,
                         color);

        const bool paid = index.data(CalendarListModel::paidRole).toBool();
        const QRect toggle = toggleRect(rect);
        painter->setPen(paid ? m_colors.allPaid : m_colors.pending);
        painter->setFont(Icons::font(28));
        painter->drawText(toggle, Qt::AlignCenter,
                          paid ? QStringLiteral("check_circle")
                               : QStringLiteral("radio_button_unchecked"));

        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics boldMetrics(bold);
        const QFont small = Style::paintFont(option.font, 12);
        const QFontMetrics smallMetrics(small);
        const QString amount = index.data(CalendarListModel::amountRole).toString();
        const qreal amountWidth = boldMetrics.horizontalAdvance(amount);
        // Text starts 12 px right of the 40 px category disc.
        const qreal textLeft = circle.right() + 12;
        // Beside the amount, or (stacked) with the amount on a third line.
        const qreal textRight = m_stacked ? toggle.left() - 8 : toggle.left() - 18 - amountWidth;
        // Clamped at zero so a very narrow row elides to nothing rather than using a negative
        // width.
        const qreal textWidth = qMax<qreal>(0, textRight - textLeft);
        const int lines = m_stacked ? 3 : 2;
        // Two lines give one bold height, one small height and 4 px of spacing; stacked adds
        // another bold line and 4 px. The block is centred on the card.
        const qreal blockHeight =
            boldMetrics.height() * (lines - 1) + smallMetrics.height() + 4 * (lines - 1);
        const qreal top = card.center().y() - blockHeight / 2;
        painter->setFont(bold);
        painter->setPen(m_colors.text);
        painter->drawText(
            QRectF(textLeft, top, textWidth, boldMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            boldMetrics.elidedText(index.data().toString(), Qt::ElideRight, int(textWidth)));
        const qreal subtitleTop = top + boldMetrics.height() + 4;
        if (m_stacked) {
            // Stacked: the amount sits on the third line below the instalment line, still in the
            // bold font and text colour.
            painter->drawText(QRectF(textLeft, subtitleTop + smallMetrics.height() + 4, textWidth,
                                     boldMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, amount);
        } else {
            // Unstacked: the amount is right-aligned, ending 8 px before the toggle. The title
            // stops 18 px before the toggle minus the amount width, leaving 10 px between them.
            painter->drawText(
                QRectF(toggle.left() - 8 - amountWidth, card.top(), amountWidth, card.height()),
                Qt::AlignVCenter | Qt::AlignRight, amount);
        }
        painter->setFont(small);
        painter->setPen(m_colors.muted);
        painter->drawText(
            QRectF(textLeft, subtitleTop, textWidth, smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(index.data(CalendarListModel::subtitleRole).toString(),
                                    Qt::ElideRight, int(textWidth)));
    }
    painter->restore();
}

bool CalendarListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only the toggle area of a payment row gets this tooltip; its label is chosen by the row's
    // paid flag.
    if (event->type() == QEvent::ToolTip && kindOf(index) == Kind::entry &&
        toggleRect(option.rect).contains(event->pos())) {
        const bool paid = index.data(CalendarListModel::paidRole).toBool();
        QToolTip::showText(event->globalPos(),
                           paid ? QStringLiteral("Ödenmedi Yap") : QStringLiteral("Ödendi Yap"),
                           view);
        // Returning true marks the tooltip handled, so the base class shows nothing for the same
        // event.
        return true;
    }
    // Every other position, kind or event type gets the default handling.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
