#pragma once

#include "data/repositories/calendar_month.h"

#include <QDate>
#include <QWidget>

class CalendarListDelegate;
class CalendarListModel;
class MonthGridWidget;
class PaymentRepository;
class ThemeProvider;
class QBoxLayout;
class QFrame;
class QLabel;
class QListView;
class QPushButton;
class QToolButton;

// The "Takvim" tab: the instalments of all plans on a month grid, the selected day's
// instalments and every instalment of the shown month, each with a paid toggle. Redraws from
// the repository on every change; keeps nothing but the shown month and the selected day.
class CalendarTimelineScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideLayoutMinWidth = 750;

    CalendarTimelineScreen(PaymentRepository& repository, ThemeProvider& theme,
                           QWidget* parent = nullptr);

    QDate shownMonth() const { return m_shownMonth; }
    QDate selectedDay() const { return m_selectedDay; }
    const CalendarMonth& month() const { return m_month; }
    bool isWideLayout() const { return m_wide; }

    void showPreviousMonth();
    void showNextMonth();
    // Back to the month of today, with today selected.
    void showToday();
    void selectDay(QDate day);

    // Marks the row's instalment paid or unpaid; rows that are not payments do nothing.
    void toggleRow(int row);
    // Opens the detail screen of the row's item.
    void openRow(int row);

    MonthGridWidget* grid() const { return m_grid; }
    CalendarListModel* listModel() const { return m_model; }
    QListView* list() const { return m_list; }

Q_SIGNALS:
    void detailOpened(const QString& itemId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMonthBar(QWidget* parent);
    QWidget* buildLegend(QWidget* parent);
    void refresh();
    void updateLayout();
    void applyTheme();
    void onListClicked(const QModelIndex& index);

    PaymentRepository& m_repository;
    ThemeProvider& m_theme;
    QDate m_shownMonth;
    QDate m_selectedDay;
    CalendarMonth m_month;
    bool m_wide = false;

    QBoxLayout* m_body = nullptr;
    QWidget* m_calendarPanel = nullptr;
    QWidget* m_listPanel = nullptr;
    QLabel* m_wideHeading = nullptr;
    QToolButton* m_previous = nullptr;
    QPushButton* m_monthButton = nullptr;
    QToolButton* m_next = nullptr;
    MonthGridWidget* m_grid = nullptr;
    QWidget* m_legend = nullptr;
    QFrame* m_narrowDivider = nullptr;
    QWidget* m_narrowStrip = nullptr;
    QLabel* m_stripDate = nullptr;
    QLabel* m_stripCount = nullptr;
    QWidget* m_dayCard = nullptr;
    QLabel* m_dayCardDate = nullptr;
    QLabel* m_dayCardChip = nullptr;
    CalendarListModel* m_model = nullptr;
    CalendarListDelegate* m_delegate = nullptr;
    QListView* m_list = nullptr;
};
