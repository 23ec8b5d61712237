/*
 * Implements the chart factory interface: each call creates a new chart view under the given
 * parent.
 */
#include "charts_plugin/expense_charts_plugin.h"

#include "charts_plugin/bar_chart_view.h"
#include "charts_plugin/ring_chart_view.h"

BarChart* ExpenseChartsPlugin::createBarChart(QWidget* parent) {
    return new BarChartView(parent);
}

RingChart* ExpenseChartsPlugin::createRingChart(QWidget* parent) {
    return new RingChartView(parent);
}
