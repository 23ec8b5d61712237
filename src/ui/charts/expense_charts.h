#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

// The analytics charts live in a plugin module (kavrel_charts) loaded on first use, so that
// starting the program does not load the chart library. Only this header is shared between
// the program and the module: plain data in, a widget out. All texts and colours are made by
// the program; the module only draws them.

struct ChartColors {
    QColor primary;      // bars with a total, labels of those months
    QColor inactive;     // bars without a total
    QColor grid;         // horizontal grid lines
    QColor axisText;     // left-axis labels, labels of empty months
    QColor background;   // behind the plot
    QColor sectionLabel; // labels on the ring sections
    QFont labelFont;     // axis, month and section labels, font scale applied
};

struct BarChartData {
    // One bar per month, January first.
    QList<double> values;
    QStringList monthLabels; // under the bars
    QStringList topLabels;   // over the bars; empty texts draw nothing
    QStringList toolTips;    // shown while the pointer is over a bar
    double axisMax = 100;
    // Grid lines and left-axis labels at these values.
    QList<double> gridValues;
    QStringList gridLabels;
};

struct RingSection {
    double value = 0;
    QColor color;
    QString label; // on the section; empty for none
};

class BarChart {
public:
    virtual ~BarChart() = default;
    // The chart's widget (the object itself); owned by the parent it was created with.
    virtual QWidget* widget() = 0;
    virtual void setData(const BarChartData& data, const ChartColors& colors) = 0;
};

class RingChart {
public:
    virtual ~RingChart() = default;
    virtual QWidget* widget() = 0;
    virtual void setSections(const QList<RingSection>& sections, const ChartColors& colors) = 0;
};

class ExpenseChartFactory {
public:
    virtual ~ExpenseChartFactory() = default;
    virtual BarChart* createBarChart(QWidget* parent) = 0;
    virtual RingChart* createRingChart(QWidget* parent) = 0;
};

#define ExpenseChartFactory_iid "org.kavrel.ExpenseChartFactory/1"
Q_DECLARE_INTERFACE(ExpenseChartFactory, ExpenseChartFactory_iid)

namespace ExpenseCharts {

// The module's factory, loaded on the first call; null (with a diagnostic line) when the
// module cannot be loaded. Looks in KAVREL_PLUGIN_DIR, the program's folder and
// the library folder beside it (../lib/<multiarch>/kavrel on Debian).
ExpenseChartFactory* factory();

} // namespace ExpenseCharts
