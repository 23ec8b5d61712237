#pragma once

#include "ui/charts/expense_charts.h"

#include <QObject>

// The module's entry: makes the chart widgets for the analytics screen.
class ExpenseChartsPlugin : public QObject, public ExpenseChartFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ExpenseChartFactory_iid)
    Q_INTERFACES(ExpenseChartFactory)

public:
    BarChart* createBarChart(QWidget* parent) override;
    RingChart* createRingChart(QWidget* parent) override;
};
