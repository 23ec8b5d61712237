/*
 * Turns one payment item, its category and its next pending instalment into the texts, colours and
 * flags of a dashboard card, then lays out and paints that card without child widgets. The
 * constructor works out everything that does not depend on size, once. layout() computes the
 * rectangles of check box, icon, text, amount and pay button from the card rectangle and the body
 * font. paint(), hitTest(), payButtonRect() and checkBoxRect() each call layout() afresh, so
 * drawing and clicks use the same geometry. height() is static and uses the same size tables and
 * font metrics, so a list can size its rows before any card exists.
 */
#include "ui/widgets/payment_card.h"

#include "core/utils/currency_formatter.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Day count given to cards without an instalment; it reaches dayColor() and payButtonText() as is.
constexpr int kNoInstallmentDays = 999;

// Sizes of both layouts, in logical pixels at the 14-pixel body font.
struct Sizes {
    // In order: horizontal and vertical padding, icon side, gap after the icon, title and small
    // font sizes, pay-button font size and height, and check-box side. Paddings, icon, gap, button
    // height and check box are multiplied by scaleOf() before use; the font sizes go to
    // Style::paintFont together with the base font.
    int padX, padY, icon, iconGap, titlePx, smallPx, payPx, payHeight, checkBox;
};
constexpr Sizes kDense{10, 9, 28, 10, 14, 12, 12, 26, 18};
constexpr Sizes kStandard{12, 12, 38, 12, 15, 12, 12, 28, 20};

const Sizes& sizesFor(bool dense) {
    return dense ? kDense : kStandard;
}

// Ratio of the list's body font to Style::kBodyPx. It uses the pixel size when the font was set in
// pixels, otherwise the size QFontInfo resolves for a point-sized font. It never goes below 0.6,
// so a tiny font cannot shrink paddings and icons further. If kBodyPx is 14, a 21-pixel font gives
// 1.5.
double scaleOf(const QFont& base) {
    const int px = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    return std::max(0.6, px / double(Style::kBodyPx));
}

// Rounds to the nearest pixel, halves away from zero: a padding of 10 at scale 1.25 is 12.5, which
// becomes 13.
int scaled(int px, const QFont& base) {
    return int(std::lround(px * scaleOf(base)));
}

// Day, month and two-digit year of the date in local time, joined by dots.
QString shortDate(const DateTime& date) {
    return date.localDate().toString(QStringLiteral("dd.MM.yy"));
}

// A pen is centred on the outline, so the rectangle is inset by half the border width to keep the
// whole stroke inside `rect`. A width of zero or less draws the fill only. save() and restore()
// leave the caller's pen, brush and hints as they were.
void drawRoundedRect(QPainter* painter, const QRectF& rect, double radius, const QColor& fill,
                     const QColor& border, double borderWidth) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(borderWidth > 0 ? QPen(border, borderWidth) : Qt::NoPen);
    painter->setBrush(fill);
    const double inset = borderWidth / 2;
    painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter->restore();
}

// Writes the icon name in the icon font at `px` pixels, centred in `rect`, leaving the painter's
// font and pen as they were.
void drawGlyph(QPainter* painter, const QRect& rect, const QString& name, int px,
               const QColor& color) {
    painter->save();
    painter->setFont(Icons::font(px));
    painter->setPen(color);
    painter->drawText(rect, Qt::AlignCenter, name);
    painter->restore();
}

} // namespace

// A negative count means the due date has passed and is shown as a positive number of days with
// the overdue suffix. Zero means the due date is today. Any positive count, including 999, is
// shown as days left.
QString PaymentCard::getDaysText(int days) {
    if (days < 0)
        return QString::number(-days) + QStringLiteral("g geçti");
    if (days == 0)
        return QStringLiteral("Bugün!");
    return QString::number(days) + QStringLiteral(" gün");
}

// Every derived value is fixed here and never changes afterwards. A new item state, a new
// selection or a new view mode needs a new card.
PaymentCard::PaymentCard(Input input)
    : m_input(std::move(input)) {
    const PaymentItem& item = m_input.item;
    const auto& installment = m_input.installment;
    // A stopped item counts as finished even if it is unpaid. Finished cards get a struck-through,
    // muted title and no pay button.
    m_finished = item.isFullyPaid() || item.isStopped;
    m_days = installment ? installment->daysRemaining() : kNoInstallmentDays;
    // The instalment's amount when there is one, otherwise the item's total. Both reach
    // CurrencyFormatter as an optional together with the item's currency.
    m_amount = CurrencyFormatter::format(
        installment ? std::optional<double>(installment->amount) : item.totalAmount, item.currency);
    // An empty subcategory falls back to the category name just as a missing one does.
    m_subtitle = item.subCategory && !item.subCategory->isEmpty() ? *item.subCategory
                                                                  : m_input.category.name;
    // The detail starts with a separator because it is drawn directly after the subtitle. For
    // instalment 2 of 6, the dense form is " • 2/6 • " followed by the short date, and the
    // standard form is " • Taksit 2/6 (" with the date and ")".
    if (installment) {
        const QString number = QString::number(installment->installmentNumber) + QLatin1Char('/') +
                               QString::number(installment->totalInstallments);
        if (isDense()) {
            m_detail = QStringLiteral(" • ") + number + QStringLiteral(" • ") +
                       shortDate(installment->dueDate);
        } else {
            m_detail = QStringLiteral(" • Taksit ") + number + QStringLiteral(" (") +
                       shortDate(installment->dueDate) + QLatin1Char(')');
        }
    }
    // Only the dense layout shows a tag. In it, exactly one of the status word and the day badge
    // is set; in the standard layout both stay empty. The green "Ödendi" word also appears when
    // there is no pending instalment, whether or not the item is fully paid.
    if (isDense()) {
        if (!installment || m_finished) {
            m_statusWord = item.isStopped ? QStringLiteral("Durduruldu") : QStringLiteral("Ödendi");
            m_statusColor = item.isStopped ? AppColors::red : AppColors::green;
        } else {
            m_dayBadge = getDaysText(m_days);
        }
    }
    // A pay button needs a pending instalment on an item that is neither fully paid nor stopped.
    m_hasPay = installment.has_value() && !m_finished;
}

QColor PaymentCard::dayColor() const {
    return AppColors::dayColor(m_days);
}

// The standard button carries the day count, as in "ÖDE (12 gün)". The dense one is bare because
// its day badge already shows the count.
QString PaymentCard::payButtonText() const {
    if (isDense())
        return QStringLiteral("ÖDE");
    return QStringLiteral("ÖDE (") + getDaysText(m_days) + QLatin1Char(')');
}

// Mirrors layout() without a card. The left side needs the title line, a 3-pixel gap and the small
// line, and at least the icon's height. The standard layout also needs the amount line, a 4-pixel
// gap and the pay button on the right. Twice the vertical padding is then added. Since nothing
// here depends on the item, every card of one view mode has the same height. At scale 1 a standard
// card is at least 38 + 2 × 12 = 62 pixels tall.
int PaymentCard::height(AppViewMode viewMode, const QFont& base) {
    const bool dense = Appearance::isDense(viewMode);
    const Sizes& s = sizesFor(dense);
    const QFontMetrics title(Style::paintFont(base, s.titlePx, QFont::Bold));
    const QFontMetrics small(Style::paintFont(base, s.smallPx));
    const int lines = title.height() + scaled(3, base) + small.height();
    int inner = std::max(lines, scaled(s.icon, base));
    if (!dense) {
        const int right = title.height() + scaled(4, base) + scaled(s.payHeight, base);
        inner = std::max(inner, right);
    }
    return inner + 2 * scaled(s.padY, base);
}

// Places the parts inward from both edges. The check box (multi-select only) and the icon go at
// the left. The pay button and the amount go at the right. The text gets whatever width remains
// between them, clamped at zero.
PaymentCard::Geometry PaymentCard::layout(const QRect& rect, const QFont& base) const {
    const bool dense = isDense();
    const Sizes& s = sizesFor(dense);
    Geometry g;
    const QRect inner = rect.adjusted(scaled(s.padX, base), scaled(s.padY, base),
                                      -scaled(s.padX, base), -scaled(s.padY, base));
    int left = inner.left();
    if (m_input.isMultiSelectMode) {
        const int box = scaled(s.checkBox, base);
        g.checkBox = QRect(left, inner.center().y() - box / 2, box, box);
        left += box + scaled(10, base);
    }
    const int icon = scaled(s.icon, base);
    g.icon = QRect(left, inner.center().y() - icon / 2, icon, icon);
    // QRect::right() is left + width − 1, so the +1 yields the first free column.
    left = g.icon.right() + 1 + scaled(s.iconGap, base);

    const QFontMetrics amountFm(Style::paintFont(base, s.titlePx, QFont::Bold));
    const QFontMetrics payFm(Style::paintFont(base, s.payPx, QFont::Bold));
    const int amountWidth = amountFm.horizontalAdvance(m_amount) + 2;
    const int payHeight = scaled(s.payHeight, base);
    const int payWidth = payFm.horizontalAdvance(payButtonText()) + scaled(dense ? 18 : 20, base);
    // The same +1 makes `right` an exclusive edge, so `right - width` gives a left edge that ends
    // flush with the inner rectangle.
    int right = inner.right() + 1;
    // Dense: the pay button and the amount sit side by side. The button is centred vertically, and
    // the amount rectangle spans the full inner height.
    if (dense) {
        if (m_hasPay) {
            g.payButton =
                QRect(right - payWidth, inner.center().y() - payHeight / 2, payWidth, payHeight);
            right = g.payButton.left() - scaled(10, base);
        }
        g.amount = QRect(right - amountWidth, inner.top(), amountWidth, inner.height());
        right = g.amount.left() - scaled(10, base);
    } else {
        // Standard: the amount sits above the pay button in one column as wide as the wider of the
        // two, and the pair is centred vertically as a block. Both are right-aligned to the inner
        // edge, so a narrower button sits under the amount's right end.
        const int column = std::max(amountWidth, m_hasPay ? payWidth : 0);
        const int top = inner.center().y() -
                        (amountFm.height() + (m_hasPay ? scaled(4, base) + payHeight : 0)) / 2;
        g.amount = QRect(right - column, top, column, amountFm.height());
        if (m_hasPay) {
            g.payButton = QRect(right - payWidth, g.amount.bottom() + 1 + scaled(4, base), payWidth,
                                payHeight);
        }
        right -= column + scaled(12, base);
    }
    g.text = QRect(left, inner.top(), std::max(0, right - left), inner.height());
    return g;
}

QRect PaymentCard::payButtonRect(const QRect& rect, const QFont& base) const {
    return layout(rect, base).payButton;
}

QRect PaymentCard::checkBoxRect(const QRect& rect, const QFont& base) const {
    return layout(rect, base).checkBox;
}

// The pay button is tested first, with 3 extra pixels around it, then the check box, with 6. These
// margins are not scaled with the font. A point inside the card that hits neither counts as the
// body; a point outside the card counts as none.
PaymentCard::Part PaymentCard::hitTest(const QRect& rect, const QPoint& pos,
                                       const QFont& base) const {
    if (!rect.contains(pos))
        return Part::none;
    const Geometry g = layout(rect, base);
    if (m_hasPay && g.payButton.adjusted(-3, -3, 3, 3).contains(pos))
        return Part::payButton;
    if (m_input.isMultiSelectMode && g.checkBox.adjusted(-6, -6, 6, 6).contains(pos))
        return Part::checkBox;
    return Part::body;
}

// Draws background, check box, icon, texts, amount and pay button in that order, so later parts
// lie over earlier ones. The painter state is saved and restored around the whole card.
void PaymentCard::paint(QPainter* painter, const QRect& rect, const AppTheme& theme,
                        const QFont& base, Part hovered) const {
    const bool dense = isDense();
    const Sizes& s = sizesFor(dense);
    const Geometry g = layout(rect, base);
    const QColor categoryColor = AppColors::categoryColor(m_input.category);
    painter->save();

    // Card background and border.
    QColor fill = theme.cardColor;
    QColor border = theme.cardBorder;
    double borderWidth = 1;
    // Selection outranks hover. Hover over any part changes only the border, to a faint primary
    // colour.
    if (m_input.isSelected) {
        fill = AppColors::blend(fill, theme.primary, dense ? 0.10 : 0.12);
        border = theme.primary;
        borderWidth = dense ? 1.4 : 1.5;
    } else if (hovered != Part::none) {
        border = AppColors::withOpacity(theme.primary, 0.35);
    }
    drawRoundedRect(painter, rect, scaled(10, base), fill, border, borderWidth);

    // Check box.
    if (m_input.isMultiSelectMode) {
        const QColor boxBorder = m_input.isSelected ? theme.primary : theme.mutedText;
        // An unchecked box is filled with the card's own fill, so only its border shows.
        drawRoundedRect(painter, g.checkBox, 4, m_input.isSelected ? theme.primary : fill,
                        boxBorder, 1.6);
        if (m_input.isSelected)
            drawGlyph(painter, g.checkBox, QStringLiteral("check"), g.checkBox.width() - 2,
                      theme.onPrimary);
    }

    // Category icon: a rounded tile (dense) or a circle (standard).
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::withOpacity(categoryColor, dense ? 0.14 : 0.15));
    if (dense)
        painter->drawRoundedRect(g.icon, scaled(7, base), scaled(7, base));
    else
        painter->drawEllipse(g.icon);
    // The glyph takes 60% of the icon side: a 38-pixel icon holds a 22-pixel glyph.
    drawGlyph(painter, g.icon, m_input.category.iconData(), int(g.icon.width() * 0.6),
              categoryColor);

    if (dense)
        paintDenseText(painter, g, theme, base);
    else
        paintStandardText(painter, g, theme, base);

    // Amount.
    painter->setFont(Style::paintFont(base, s.titlePx, QFont::Bold));
    painter->setPen(theme.onSurface);
    // Dense: the amount is centred vertically in its full-height rectangle. Standard: it is
    // top-aligned in its one-line rectangle above the pay button.
    painter->drawText(g.amount, (dense ? Qt::AlignVCenter : Qt::AlignTop) | Qt::AlignRight,
                      m_amount);

    // Pay button.
    if (m_hasPay) {
        const bool hot = hovered == Part::payButton;
        if (dense) {
            const QColor accent = Style::accentText(theme);
            const QColor tint = AppColors::withOpacity(accent, hot ? 0.22 : 0.1);
            drawRoundedRect(painter, g.payButton, scaled(7, base), tint, accent, 1);
            painter->setPen(accent);
        } else {
            // Standard: a solid primary button. When hovered, it is lighter on dark themes and
            // darker on light ones.
            const QColor color =
                hot ? (theme.isDark ? theme.primary.lighter(115) : theme.primary.darker(112))
                    : theme.primary;
            drawRoundedRect(painter, g.payButton, scaled(8, base), color, color, 0);
            painter->setPen(theme.onPrimary);
        }
        painter->setFont(Style::paintFont(base, s.payPx, QFont::Bold));
        painter->drawText(g.payButton, Qt::AlignCenter, payButtonText());
    }
    painter->restore();
}

// Draws two lines centred as a block in the text rectangle. On the first line, the title is elided
// to leave room for the tag plus 8 scaled pixels. The tag then follows the title's actual drawn
// width rather than sitting at the right edge.
void PaymentCard::paintDenseText(QPainter* painter, const Geometry& g, const AppTheme& theme,
                                 const QFont& base) const {
    const QFont titleFont = Style::paintFont(base, kDense.titlePx, QFont::Bold);
    const QFont smallFont = Style::paintFont(base, kDense.smallPx);
    const QFont badgeFont = Style::paintFont(base, 11, QFont::Bold);
    const QFontMetrics titleFm(titleFont);
    const QFontMetrics smallFm(smallFont);
    const QFontMetrics badgeFm(badgeFont);
    const int gap = scaled(3, base);
    const int top = g.text.center().y() - (titleFm.height() + gap + smallFm.height()) / 2;

    // First line: title, then the status word or the day badge.
    const QString tag = m_statusWord.isEmpty() ? m_dayBadge : m_statusWord;
    const QFont& tagFont = m_statusWord.isEmpty() ? badgeFont : Style::paintFont(base, 12, 600);
    // The badge adds 12 scaled pixels of padding to its text width; the bare status word adds
    // none.
    const int tagWidth = QFontMetrics(tagFont).horizontalAdvance(tag) +
                         (m_statusWord.isEmpty() ? scaled(12, base) : 0);
    const int spacing = scaled(8, base);
    // For example, a 300-pixel text area with a 60-pixel tag and 8 pixels of spacing leaves 232
    // pixels for the title.
    const int titleRoom = std::max(0, g.text.width() - tagWidth - spacing);
    const QString title = titleFm.elidedText(m_input.item.title, Qt::ElideRight, titleRoom);
    QFont drawnTitle = titleFont;
    drawnTitle.setStrikeOut(m_finished);
    painter->setFont(drawnTitle);
    painter->setPen(m_finished ? theme.mutedText : theme.onSurface);
    // The extra pixel keeps the last glyph from being clipped by the rectangle's edge.
    const QRect titleRect(g.text.left(), top, titleFm.horizontalAdvance(title) + 1,
                          titleFm.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    const int tagLeft = titleRect.right() + spacing;
    if (m_statusWord.isEmpty()) {
        const QColor color = dayColor();
        // The badge is a pill: its radius is half its height, and its height is the badge font
        // plus 2 scaled pixels.
        const int height = badgeFm.height() + scaled(2, base);
        const QRect badge(tagLeft, titleRect.center().y() - height / 2, tagWidth, height);
        drawRoundedRect(painter, badge, height / 2.0, AppColors::withOpacity(color, 0.13), color,
                        0);
        painter->setFont(badgeFont);
        painter->setPen(color);
        painter->drawText(badge, Qt::AlignCenter, tag);
    } else {
        painter->setFont(tagFont);
        painter->setPen(m_statusColor);
        painter->drawText(QRect(tagLeft, titleRect.top(), tagWidth + 2, titleRect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, tag);
    }

    // Second line: subtitle in the category colour, instalment and date in grey.
    const QRect line(g.text.left(), titleRect.bottom() + 1 + gap, g.text.width(), smallFm.height());
    // The detail keeps its full width first, and the subtitle is elided into what is left. With a
    // 200-pixel line and a 90-pixel detail, the subtitle gets 110 pixels. The detail is elided
    // only if it still does not fit after the subtitle.
    painter->setFont(smallFont);
    const int detailWidth = smallFm.horizontalAdvance(m_detail);
    const int subtitleRoom = std::max(0, line.width() - detailWidth);
    const QString subtitle = smallFm.elidedText(m_subtitle, Qt::ElideRight, subtitleRoom);
    painter->setPen(AppColors::categoryColor(m_input.category));
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    // The detail starts right where the drawn subtitle ends, so the two read as one line in two
    // colours.
    const int after = line.left() + smallFm.horizontalAdvance(subtitle);
    painter->setPen(theme.mutedText);
    painter->drawText(QRect(after, line.top(), std::max(0, line.right() - after), line.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      smallFm.elidedText(m_detail, Qt::ElideRight, line.right() - after));
}

// Same two-line block as the dense text, with a 4-pixel gap and no tag, so the title may use the
// full width.
void PaymentCard::paintStandardText(QPainter* painter, const Geometry& g, const AppTheme& theme,
                                    const QFont& base) const {
    const QFont titleFont = Style::paintFont(base, kStandard.titlePx, QFont::Bold);
    const QFont smallFont = Style::paintFont(base, kStandard.smallPx);
    const QFontMetrics titleFm(titleFont);
    const QFontMetrics smallFm(smallFont);
    const int gap = scaled(4, base);
    const int top = g.text.center().y() - (titleFm.height() + gap + smallFm.height()) / 2;

    QFont drawnTitle = titleFont;
    drawnTitle.setStrikeOut(m_finished);
    painter->setFont(drawnTitle);
    painter->setPen(m_finished ? theme.mutedText : theme.onSurface);
    const QRect titleRect(g.text.left(), top, g.text.width(), titleFm.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleFm.elidedText(m_input.item.title, Qt::ElideRight, g.text.width()));

    const QRect line(g.text.left(), titleRect.bottom() + 1 + gap, g.text.width(), smallFm.height());
    painter->setFont(smallFont);
    const int detailWidth = smallFm.horizontalAdvance(m_detail);
    const QString subtitle =
        smallFm.elidedText(m_subtitle, Qt::ElideRight, std::max(0, line.width() - detailWidth));
    painter->setPen(AppColors::categoryColor(m_input.category));
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    const int after = line.left() + smallFm.horizontalAdvance(subtitle);
    painter->setPen(theme.mutedText);
    painter->drawText(QRect(after, line.top(), std::max(0, line.right() - after), line.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      smallFm.elidedText(m_detail, Qt::ElideRight, line.right() - after));
}
