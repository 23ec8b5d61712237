/*
 * Draws the monthly bar chart with Qt Charts: one bar set of twelve values on a hidden category
 * axis, and a value axis whose labelled categories act as grid lines. Month names and short
 * amounts are separate text items owned by the chart. setData stores the data and colours, refills
 * the bars, grid and label texts, then calls placeLabels. placeLabels also runs on every resize
 * and plot-area change, because label positions come from the current plot rectangle. Hovering a
 * bar shows that month's tooltip from the stored data.
 */
#include "charts_plugin/bar_chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QToolTip>

namespace {

constexpr int kBarWidthPx = 14;
// Used as both the top and bottom chart margin, so the amounts above the bars and the month names
// below them fit outside the plot area.
constexpr int kLabelSpace = 22; // under the bars and over them
constexpr int kMonths = 12;

} // namespace

BarChartView::BarChartView(QWidget* parent)
    : QChartView(parent)
    , m_chart(new QChart)
    , m_series(new QBarSeries)
    , m_bars(new QBarSet(QString()))
    , m_valueAxis(new QCategoryAxis) {
    setObjectName(QStringLiteral("monthlyBarChart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(0, kLabelSpace, 0, kLabelSpace));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(150);

    m_bars->setPen(Qt::NoPen);
    m_series->append(m_bars);
    m_chart->addSeries(m_series);

    // The month axis only places the bars; its texts are ours.
    auto* months = new QBarCategoryAxis;
    // Twelve placeholder categories "0" to "11" put bar i at x position i, which placeLabels
    // relies on when it maps the point (i, value).
    QStringList slots;
    for (int i = 0; i < kMonths; ++i)
        slots.append(QString::number(i));
    months->append(slots);
    months->setLabelsVisible(false);
    months->setGridLineVisible(false);
    months->setLineVisible(false);
    m_chart->addAxis(months, Qt::AlignBottom);
    m_series->attachAxis(months);

    m_valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_valueAxis->setLineVisible(false);
    m_valueAxis->setMinorGridLineVisible(false);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_series->attachAxis(m_valueAxis);
    setChart(m_chart);

    for (int i = 0; i < kMonths; ++i) {
        // Each item is a child of the chart, so the chart owns it; the items are created once, and
        // afterwards only their texts, fonts and positions change.
        m_monthLabels.append(new QGraphicsSimpleTextItem(m_chart));
        m_topLabels.append(new QGraphicsSimpleTextItem(m_chart));
    }
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { placeLabels(); });
    connect(m_bars, &QBarSet::hovered, this, &BarChartView::showToolTip);
}

void BarChartView::setData(const BarChartData& data, const ChartColors& colors) {
    m_data = data;
    m_colors = colors;
    m_chart->setBackgroundBrush(colors.background);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_bars->setColor(colors.primary);
    m_bars->setBorderColor(colors.primary);
    m_bars->setSelectedColor(colors.inactive);

    // Resizing to twelve pads a shorter list with zeros and cuts a longer one: three values give
    // zero bars for the other nine months.
    QList<qreal> values(data.values.begin(), data.values.end());
    values.resize(kMonths);
    // With twelve bars already present their values are replaced in place; otherwise, on the first
    // call, the set is emptied and filled anew.
    if (m_bars->count() == kMonths) {
        for (int i = 0; i < kMonths; ++i)
            m_bars->replace(i, values[i]);
    } else {
        m_bars->remove(0, m_bars->count());
        m_bars->append(values);
    }

    for (const QString& label : m_valueAxis->categoriesLabels())
        m_valueAxis->remove(label);
    m_valueAxis->setStartValue(0);
    // Pairs values with labels up to the shorter list, and drops lines above axisMax: with axisMax
    // 500 and grid values 0, 250, 500 and 750, the 750 line is left out.
    for (qsizetype i = 0; i < data.gridValues.size() && i < data.gridLabels.size(); ++i) {
        if (data.gridValues[i] <= data.axisMax)
            m_valueAxis->append(data.gridLabels[i], data.gridValues[i]);
    }
    m_valueAxis->setRange(0, data.axisMax);
    m_valueAxis->setGridLineColor(colors.grid);
    m_valueAxis->setLabelsColor(colors.axisText);
    m_valueAxis->setLabelsFont(colors.labelFont);

    QFont bold = colors.labelFont;
    bold.setBold(true);
    for (int i = 0; i < kMonths; ++i) {
        const bool active = values[i] > 0;
        QGraphicsSimpleTextItem* month = m_monthLabels[i];
        month->setText(data.monthLabels.value(i));
        // The month name is bold and in the primary colour only when that month's value is
        // positive; a zero month uses the plain axis text colour.
        QFont monthFont = bold;
        monthFont.setBold(active);
        month->setFont(monthFont);
        month->setBrush(active ? colors.primary : colors.axisText);
        QGraphicsSimpleTextItem* top = m_topLabels[i];
        top->setText(data.topLabels.value(i));
        top->setFont(bold);
        top->setBrush(colors.primary);
    }
    placeLabels();
}

void BarChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeLabels();
}

void BarChartView::placeLabels() {
    const QRectF plot = m_chart->plotArea();
    // Before the first layout the plot area can be empty; returning here also keeps the slot width
    // below from being zero.
    if (plot.width() <= 0)
        return;
    const qreal slot = plot.width() / kMonths;
    // Bar width is a fraction of the slot, chosen to keep bars about 14 px wide: a 60 px slot
    // gives 14/60, about 0.23. A 10 px slot gives 1.4, which the bound clamps to 0.9.
    m_series->setBarWidth(qBound(0.1, kBarWidthPx / slot, 0.9));
    for (int i = 0; i < kMonths; ++i) {
        const qreal centre = plot.left() + slot * (i + 0.5);
        QGraphicsSimpleTextItem* month = m_monthLabels[i];
        const QRectF monthBox = month->boundingRect();
        month->setPos(centre - monthBox.width() / 2, plot.bottom() + 4);
        QGraphicsSimpleTextItem* top = m_topLabels[i];
        const QRectF topBox = top->boundingRect();
        // Reads the value back from the bar set, so it matches the padded twelve values and not
        // the raw data.
        const qreal value = m_bars->count() > i ? m_bars->at(i) : 0;
        const QPointF barTop = m_chart->mapToPosition(QPointF(i, value), m_series);
        // The amount label ends 2 px above the top of the bar, and the month name starts 4 px
        // below the plot area.
        top->setPos(centre - topBox.width() / 2, barTop.y() - topBox.height() - 2);
    }
}

void BarChartView::showToolTip(bool entered, int index) {
    // Leaving a bar (entered false) hides the tooltip, as does an index past the end of the
    // tooltip list.
    if (!entered || index < 0 || index >= m_data.toolTips.size()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), m_data.toolTips[index], this);
}
