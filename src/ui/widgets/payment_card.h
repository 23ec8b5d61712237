#pragma once

#include "core/theme/app_theme.h"
#include "core/theme/appearance.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

// One payment item as a card of the dashboard list: category, title, the next pending
// instalment with its due date and day count, the amount and the pay button. The card is
// painted rather than built from child widgets, so a list of thousands of cards stays light;
// the list view turns clicks into the card's actions (tap, long press, pay).
class PaymentCard {
public:
    struct Input {
        PaymentItem item;
        Category category;
        std::optional<Installment> installment; // the item's next pending instalment
        bool isMultiSelectMode = false;
        bool isSelected = false;
        AppViewMode viewMode = AppViewMode::minimal;
    };

    enum class Part { none, body, checkBox, payButton };

    // Day count as the card shows it: "3g geçti", "Bugün!", "12 gün".
    static QString getDaysText(int days);

    explicit PaymentCard(Input input);

    const Input& input() const { return m_input; }
    bool isDense() const { return Appearance::isDense(m_input.viewMode); }
    // Fully paid or stopped.
    bool isFinished() const { return m_finished; }
    // The instalment's days remaining; 999 without an instalment.
    int days() const { return m_days; }

    QString title() const { return m_input.item.title; }
    bool isTitleStruckThrough() const { return m_finished; }
    // Subcategory, or the category name.
    QString subtitle() const { return m_subtitle; }
    // Instalment number and due date after the subtitle; empty without an instalment.
    QString detail() const { return m_detail; }
    QString amountText() const { return m_amount; }
    // Dense layout: "Durduruldu" / "Ödendi" instead of the day badge (empty when the badge shows).
    QString statusWord() const { return m_statusWord; }
    QColor statusColor() const { return m_statusColor; }
    // Dense layout: text of the day badge (empty when the status word shows).
    QString dayBadgeText() const { return m_dayBadge; }
    QColor dayColor() const;
    bool hasPayButton() const { return m_hasPay; }
    // What a screen reader says for the card: title, amount, instalment and due date, state,
    // and how to pay from the keyboard.
    QString accessibleText() const;
    QString payButtonText() const;

    // Height of a card in the layout of `viewMode`; `base` is the list's body font.
    static int height(AppViewMode viewMode, const QFont& base);
    Part hitTest(const QRect& rect, const QPoint& pos, const QFont& base) const;
    QRect payButtonRect(const QRect& rect, const QFont& base) const;
    QRect checkBoxRect(const QRect& rect, const QFont& base) const;
    void paint(QPainter* painter, const QRect& rect, const AppTheme& theme, const QFont& base,
               Part hovered = Part::none) const;

private:
    struct Geometry {
        QRect checkBox;
        QRect icon;
        QRect text;
        QRect amount;
        QRect payButton;
    };
    Geometry layout(const QRect& rect, const QFont& base) const;
    void paintDenseText(QPainter* painter, const Geometry& g, const AppTheme& theme,
                        const QFont& base) const;
    void paintStandardText(QPainter* painter, const Geometry& g, const AppTheme& theme,
                           const QFont& base) const;

    Input m_input;
    bool m_finished = false;
    int m_days = 999;
    QString m_subtitle;
    QString m_detail;
    QString m_amount;
    QString m_statusWord;
    QColor m_statusColor;
    QString m_dayBadge;
    bool m_hasPay = false;
};
