#pragma once

#include "ui/charts/expense_charts.h"

#include <QChartView>

class QChart;
class QPieSeries;

// A ring with one section per category; gaps between sections in the background colour.
class RingChartView : public QChartView, public RingChart {
    Q_OBJECT

public:
    explicit RingChartView(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void setSections(const QList<RingSection>& sections, const ChartColors& colors) override;

private:
    QChart* m_chart;
    QPieSeries* m_series;
};
