#pragma once

#include <QWidget>

class PaymentRepository;
class QLabel;
struct YearTotals;

// This year's totals in lira over every loaded item (not the filters): planned, paid, remaining
// and overdue, and a badge with the number of items in the visible list.
class TotalsStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNarrowWidth = 600;

    explicit TotalsStrip(PaymentRepository& repository, QWidget* parent = nullptr);

    // Reads the totals of the current year again; `visibleCount` goes into the badge.
    void refresh(int visibleCount);
    // Shows totals worked out elsewhere (the dashboard keeps them per plan).
    void setTotals(int year, const YearTotals& totals, int visibleCount);

    QLabel* plannedLabel() const { return m_planned; }
    QLabel* paidLabel() const { return m_paid; }
    QLabel* pendingLabel() const { return m_pending; }
    QLabel* overdueLabel() const { return m_overdue; }
    QLabel* countBadge() const { return m_badge; }
    bool isOverdueHighlighted() const { return m_overdueActive; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeBox(const QString& name, const QString& icon, QLabel*& text, QLabel*& glyph);
    // The overdue box's tone and the narrow text size.
    void updateLook();

    PaymentRepository& m_repository;
    QLabel* m_walletIcon = nullptr;
    QLabel* m_planned = nullptr;
    QLabel* m_badge = nullptr;
    QWidget* m_paidBox = nullptr;
    QWidget* m_pendingBox = nullptr;
    QWidget* m_overdueBox = nullptr;
    QLabel* m_paid = nullptr;
    QLabel* m_pending = nullptr;
    QLabel* m_overdue = nullptr;
    QLabel* m_paidIcon = nullptr;
    QLabel* m_pendingIcon = nullptr;
    QLabel* m_overdueIcon = nullptr;
    bool m_overdueActive = false;
    // Narrow: the boxes put their icon above a smaller text.
    bool m_narrow = false;
};
