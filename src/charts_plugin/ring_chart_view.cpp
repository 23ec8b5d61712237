/*
 * Draws category shares as a ring: a Qt Charts pie series with a hole. The constructor fixes sizes
 * and style once. setSections clears the series and rebuilds every slice on each call, skipping
 * any value of zero or less. Each slice border is drawn in the background colour, so borders read
 * as gaps between sections.
 */
#include "charts_plugin/ring_chart_view.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QPieSeries>
#include <QPieSlice>

namespace {

// Outer radius 46 and hole radius 36 of the design, as a ratio of the chart's size; gaps 4.
constexpr qreal kHoleRatio = 36.0 / 46.0;
// The border width of every slice; because borders take the background colour, this sets the gap
// between sections.
constexpr int kGapPx = 4;

} // namespace

RingChartView::RingChartView(QWidget* parent)
    : QChartView(parent)
    , m_chart(new QChart)
    , m_series(new QPieSeries) {
    setObjectName(QStringLiteral("categoryRingChart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(0, 0, 0, 0));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(150);
    m_series->setPieSize(0.95);
    // The hole size is measured on the same scale as the pie size, so 0.95 × 36/46, about 0.74,
    // keeps the hole at 36/46 of the outer radius.
    m_series->setHoleSize(0.95 * kHoleRatio);
    m_chart->addSeries(m_series);
    setChart(m_chart);
}

void RingChartView::setSections(const QList<RingSection>& sections, const ChartColors& colors) {
    m_chart->setBackgroundBrush(colors.background);
    m_series->clear();
    QFont labelFont = colors.labelFont;
    labelFont.setBold(true);
    for (const RingSection& section : sections) {
        // Zero and negative values get no slice, so they leave no empty gap in the ring.
        if (section.value <= 0)
            continue;
        auto* slice = m_series->append(section.label, section.value);
        slice->setColor(section.color);
        slice->setBorderColor(colors.background);
        slice->setBorderWidth(kGapPx);
        // A section with an empty label gets a slice without any label.
        slice->setLabelVisible(!section.label.isEmpty());
        slice->setLabelPosition(QPieSlice::LabelInsideNormal);
        slice->setLabelColor(colors.sectionLabel);
        slice->setLabelFont(labelFont);
    }
}
