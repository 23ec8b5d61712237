#pragma once

#include "data/repositories/calendar_month.h"
#include "ui/style/chart_style.h"

#include <QDate>
#include <QWidget>

// The days of one month in seven columns, Monday first, under the weekday abbreviations.
// A day with instalments has a dot: orange when one is unpaid, green when all are paid.
// Clicking a day or moving with the arrow keys selects it; Page Up / Page Down step months.
class MonthGridWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr double kCellAspect = 1.42; // width / height, up to kMaxCellHeight
    static constexpr double kMaxCellHeight = 56;
    static constexpr int kHeaderHeight = 26;

    explicit MonthGridWidget(QWidget* parent = nullptr);

    void setMonth(QDate month, const MonthGrid& grid, const QList<DayMarker>& markers);
    void setSelectedDay(QDate day);
    void setToday(QDate today);
    void setColors(const Style::CalendarColors& colors);

    QDate month() const { return m_month; }
    QDate selectedDay() const { return m_selected; }
    DayMarker markerOf(int day) const;
    // The rectangle of a cell (0-based, row by row) in widget coordinates.
    QRectF cellRect(int cell) const;
    QDate dayAt(QPoint pos) const;

    bool hasHeightForWidth() const override { return true; }
    static double cellHeightFor(int width);
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dayClicked(QDate day);
    // Arrow keys: the day `days` away from the selected one.
    void dayStepRequested(int days);
    void monthStepRequested(int months);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateAccessibleText();

    QDate m_month;
    MonthGrid m_grid;
    QList<DayMarker> m_markers;
    QDate m_selected;
    QDate m_today;
    Style::CalendarColors m_colors;
};
