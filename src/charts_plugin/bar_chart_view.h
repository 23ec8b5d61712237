#pragma once

#include "ui/charts/expense_charts.h"

#include <QChartView>
#include <QList>

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QGraphicsSimpleTextItem;

// Twelve monthly bars over a grid of horizontal lines; the month names under the bars and
// the short amounts over them are drawn by the view, so each can take its own colour.
class BarChartView : public QChartView, public BarChart {
    Q_OBJECT

public:
    explicit BarChartView(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void setData(const BarChartData& data, const ChartColors& colors) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLabels();
    void showToolTip(bool entered, int index);

    QChart* m_chart;
    QBarSeries* m_series;
    QBarSet* m_bars;
    QCategoryAxis* m_valueAxis;
    QList<QGraphicsSimpleTextItem*> m_monthLabels;
    QList<QGraphicsSimpleTextItem*> m_topLabels;
    BarChartData m_data;
    ChartColors m_colors;
};
