#pragma once

#include "data/repositories/expense_analysis.h"

#include <QWidget>

class IconBadge;
class QLabel;
class ShareBar;

// The rows of the analytics lists. They are kept and refilled on every redraw: building and
// styling new widgets for each year step cost more than everything else on the screen.

// A category with its circle, name, share bar, lira amount and percentage.
class CategoryTotalRow : public QWidget {
    Q_OBJECT

public:
    explicit CategoryTotalRow(QWidget* parent = nullptr);
    void setShare(const CategoryShare& share, double scanTotal);

private:
    IconBadge* m_badge;
    QLabel* m_name;
    ShareBar* m_bar;
    QLabel* m_amount;
    QLabel* m_percent;
};

// One of the five largest instalments: star, title, instalment and date, the "Zam Etkisi" of
// its plan when its price changed within the year, amount.
class TopExpenseRow : public QWidget {
    Q_OBJECT

public:
    explicit TopExpenseRow(QWidget* parent = nullptr);
    void setExpense(const TopExpense& expense);

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_impact;
    QLabel* m_amount;
    QLabel* m_converted;
};

// One plan of the "Zam Etkisi" card: its title and what its price changes cost in the year.
class PriceImpactRow : public QWidget {
    Q_OBJECT

public:
    explicit PriceImpactRow(QWidget* parent = nullptr);
    void setImpact(const PlanPriceImpact& impact);

private:
    QLabel* m_title;
    QLabel* m_amount;
};

// "+~1.234,56 ₺" / "-~50,00 ₺": a signed lira figure of the "Zam Etkisi".
QString signedLira(double amount);

// The `index`-th child of type T in `container`'s layout, made (and added) when missing; shown.
// Rows after the last index used are hidden with hideFrom.
template <typename T, typename Make> T* reusedRow(QWidget* container, int index, Make make);
void hideRowsFrom(QWidget* container, int index);

#include <QLayout>

template <typename T, typename Make> T* reusedRow(QWidget* container, int index, Make make) {
    QLayout* layout = container->layout();
    T* row = nullptr;
    if (index < layout->count())
        row = qobject_cast<T*>(layout->itemAt(index)->widget());
    if (!row) {
        row = make(container);
        layout->addWidget(row);
    }
    row->setVisible(true);
    return row;
}
