#pragma once

#include "data/repositories/expense_analysis.h"

#include <QString>
#include <QWidget>

#include <optional>

class BarChart;
class PaymentRepository;
class RingChart;
class SettingsStore;
class ShareBar;
class ThemeProvider;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The "Analiz" tab: the planned expenses of one year — total in lira with its split by
// currency, the paid share, a bar chart of the months, the category ring and list, and the
// five largest instalments. Redraws from the repository on every change; stores only
// whether the chart numbers are shown.
class AnalyticsScreen : public QWidget {
    Q_OBJECT

public:
    AnalyticsScreen(PaymentRepository& repository, ThemeProvider& theme, SettingsStore& settings,
                    QWidget* parent = nullptr);

    int selectedYear() const { return m_year; }
    void setSelectedYear(int year);
    const std::optional<QString>& categoryFilter() const { return m_filter; }
    void setCategoryFilter(const std::optional<QString>& categoryId);
    bool showNumbers() const { return m_showNumbers; }
    void toggleShowNumbers();
    const ExpenseAnalysis& analysis() const { return m_analysis; }
    // False when the chart module could not be loaded (the figures are still listed).
    bool hasCharts() const { return m_barChart != nullptr; }

private:
    QWidget* buildHeader();
    QWidget* card(QVBoxLayout*& layout);
    QLabel* heading(const QString& text);
    void createCharts();
    void refresh();
    void refreshFilter();
    void refreshSummary();
    void refreshBars();
    void refreshCategories();
    void refreshTopExpenses();
    void refreshPriceImpacts();
    void applyTheme();

    PaymentRepository& m_repository;
    ThemeProvider& m_theme;
    SettingsStore& m_settings;
    int m_year;
    std::optional<QString> m_filter;
    bool m_showNumbers = true;
    ExpenseAnalysis m_analysis;

    QWidget* m_content = nullptr;
    QLabel* m_yearLabel = nullptr;
    QComboBox* m_filterBox = nullptr;
    QLabel* m_summaryTitle = nullptr;
    QLabel* m_summaryTotal = nullptr;
    QLabel* m_currencySplit = nullptr;
    QLabel* m_paidPercent = nullptr;
    ShareBar* m_paidBar = nullptr;
    QLabel* m_paidText = nullptr;
    QLabel* m_pendingText = nullptr;
    QPushButton* m_numbersButton = nullptr;
    QWidget* m_barCard = nullptr;
    BarChart* m_barChart = nullptr;
    QWidget* m_monthChips = nullptr;
    QWidget* m_monthDivider = nullptr;
    QLabel* m_ringHeading = nullptr;
    QWidget* m_ringCard = nullptr;
    RingChart* m_ringChart = nullptr;
    QWidget* m_legendChips = nullptr;
    QLabel* m_topHeading = nullptr;
    QWidget* m_topList = nullptr;
    QLabel* m_impactHeading = nullptr;
    QWidget* m_impactCard = nullptr;
    QLabel* m_impactTotal = nullptr;
    QWidget* m_impactList = nullptr;
    QWidget* m_categoryList = nullptr;
};
