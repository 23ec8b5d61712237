/*
 * Shows the yearly expense analysis as one scrolling column of cards: category filter, summary,
 * paid share, monthly bars, category ring, top five, price impact and category totals. The
 * constructor builds every widget once. refresh then computes a single ExpenseAnalysis for m_year
 * and m_filter from the repository, and each refresh method rewrites its part from that value.
 * Rows and chips are reused through reusedRow, and leftovers are hidden with hideRowsFrom.
 * Repository changes, theme changes, the year buttons, the filter box and the numbers switch all
 * end in refresh. Charts come from an optional factory; without one, a text line takes their
 * place.
 */
#include "ui/analytics/analytics_screen.h"

#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/number_format.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "ui/analytics/analytics_rows.h"
#include "ui/charts/expense_charts.h"
#include "ui/payment/payment_display.h"
#include "ui/style/chart_style.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/screen_header.h"
#include "ui/widgets/share_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed pixel heights for the two charts, applied in createCharts.
constexpr int kBarChartHeight = 200;
constexpr int kRingChartHeight = 220;
// Caps the column width so the cards do not stretch across a wide window.
constexpr int kContentMaxWidth = 960;

QString lira(double amount) {
    return CurrencyFormatter::format(amount, QStringLiteral("TRY"));
}

QString percent(double value, int decimals) {
    return NumberFormat::percent(value, decimals);
}

// A coloured bullet as rich text. Labels that show it use Qt::RichText and escape the rest of
// their text.
QString dot(const QColor& color) {
    return Style::colorSpan(color, QStringLiteral("●"));
}

// A null name leaves the object name unset.
QLabel* label(const char* role, QWidget* parent, const char* name = nullptr) {
    auto* text = new QLabel(parent);
    Style::setRole(text, role);
    if (name)
        text->setObjectName(QString::fromLatin1(name));
    return text;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    Style::setRole(line, Style::Role::divider);
    return line;
}

} // namespace

// The year starts at today's year and the numbers switch at its saved setting. Nothing is filled
// in until applyTheme, at the end, runs the first refresh.
AnalyticsScreen::AnalyticsScreen(PaymentRepository& repository, ThemeProvider& theme,
                                 SettingsStore& settings, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_theme(theme)
    , m_settings(settings)
    , m_year(Clock::today().year())
    , m_showNumbers(settings.value(SettingKeys::showExpenseNumbers)) {
    setObjectName(QStringLiteral("analyticsScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("analyticsScroll"));
    // The page follows the viewport width and the horizontal bar stays off. Narrow windows
    // therefore wrap labels and flow layouts instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(12, 12, 12, 24);
    // m_content must exist before card and heading are called, because they parent their widgets
    // to it.
    m_content = new QWidget(page);
    m_content->setMaximumWidth(kContentMaxWidth);
    pageLayout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    // 1. Category filter.
    auto* filterRow = new QHBoxLayout;
    QLabel* filterIcon = Icons::label(QStringLiteral("filter_list"), 20, m_content);
    Style::setRole(filterIcon, Style::Role::muted);
    auto* filterText = label(Style::Role::subheading, m_content);
    filterText->setText(QStringLiteral("Kategori Filtresi: "));
    m_filterBox = new QComboBox(m_content);
    m_filterBox->setObjectName(QStringLiteral("categoryFilter"));
    m_filterBox->setAccessibleName(QStringLiteral("Kategori Filtresi"));
    m_filterBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_filterBox->setMinimumContentsLength(8);
    PageParts::keepWheelForPage(m_filterBox);
    filterRow->addWidget(filterIcon);
    filterRow->addWidget(filterText);
    filterRow->addWidget(m_filterBox, 1);
    column->addLayout(filterRow);
    // activated fires only on a user's choice, so the setCurrentIndex in refreshFilter does not
    // call back here. The first item carries no data, which maps to no filter.
    connect(m_filterBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_filterBox->itemData(index);
        setCategoryFilter(id.isNull() ? std::nullopt : std::optional<QString>(id.toString()));
    });

    // 2. Summary.
    QVBoxLayout* summary = nullptr;
    // card fills summary through its reference parameter before the labels are added to it.
    column->addWidget(card(summary));
    m_summaryTitle = label(Style::Role::subheading, m_content, "summaryTitle");
    m_summaryTitle->setWordWrap(true);
    m_summaryTotal = label(Style::Role::bigFigure, m_content, "summaryTotal");
    m_summaryTotal->setWordWrap(true);
    m_currencySplit = label(Style::Role::caption, m_content, "currencySplit");
    m_currencySplit->setWordWrap(true);
    summary->addWidget(m_summaryTitle);
    summary->addWidget(m_summaryTotal);
    summary->addWidget(m_currencySplit);

    // 3. Paid share.
    QVBoxLayout* paid = nullptr;
    column->addWidget(card(paid));
    auto* paidHead = new QHBoxLayout;
    auto* paidTitle = label(Style::Role::subheading, m_content);
    paidTitle->setText(QStringLiteral("Ödenmiş / Ödenmemiş Oranı"));
    paidTitle->setWordWrap(true);
    m_paidPercent = label(Style::Role::positive, m_content, "paidPercent");
    paidHead->addWidget(paidTitle, 1);
    paidHead->addWidget(m_paidPercent);
    paid->addLayout(paidHead);
    m_paidBar = new ShareBar(m_content, 10);
    m_paidBar->setObjectName(QStringLiteral("paidBar"));
    paid->addWidget(m_paidBar);
    // The paid and pending figures wrap onto two lines when the card is narrow.
    auto* paidFigures = new FlowLayout(nullptr, 16);
    m_paidText = label(Style::Role::caption, m_content, "paidText");
    m_pendingText = label(Style::Role::caption, m_content, "pendingText");
    m_paidText->setTextFormat(Qt::RichText);
    m_pendingText->setTextFormat(Qt::RichText);
    paidFigures->addWidget(m_paidText);
    paidFigures->addWidget(m_pendingText);
    paid->addLayout(paidFigures);

    // 4, 5. Monthly bars.
    auto* chartHead = new QHBoxLayout;
    QLabel* barsTitle = heading(QStringLiteral("Aylık Gider Dağılımı (12 Ay)"));
    barsTitle->setWordWrap(true);
    m_numbersButton = new QPushButton(m_content);
    m_numbersButton->setObjectName(QStringLiteral("numbersSwitch"));
    m_numbersButton->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_numbersButton, Style::Role::textButton);
    connect(m_numbersButton, &QPushButton::clicked, this, &AnalyticsScreen::toggleShowNumbers);
    chartHead->addWidget(barsTitle, 1);
    chartHead->addWidget(m_numbersButton);
    column->addLayout(chartHead);
    QVBoxLayout* bars = nullptr;
    // The bar and ring cards must exist before createCharts, which parents the charts to them.
    m_barCard = card(bars);
    column->addWidget(m_barCard);
    m_monthChips = new QWidget(m_barCard);
    m_monthChips->setObjectName(QStringLiteral("monthChips"));
    // The chip containers get their FlowLayout here; reusedRow later adds chips to it.
    new FlowLayout(m_monthChips, 6);

    // 6. Category ring.
    m_ringHeading = heading(QStringLiteral("Kategori Oran Dağılımı"));
    column->addWidget(m_ringHeading);
    QVBoxLayout* ring = nullptr;
    m_ringCard = card(ring);
    column->addWidget(m_ringCard);
    m_legendChips = new QWidget(m_ringCard);
    m_legendChips->setObjectName(QStringLiteral("categoryLegend"));
    new FlowLayout(m_legendChips, 8);

    // 7. Top five.
    m_topHeading = heading(QStringLiteral("En Büyük 5 Gider Kalemi"));
    column->addWidget(m_topHeading);
    m_topList = new QWidget(m_content);
    m_topList->setObjectName(QStringLiteral("topExpenses"));
    auto* topLayout = new QVBoxLayout(m_topList);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(8);
    column->addWidget(m_topList);

    // The raises of the year against the prices of 1 January.
    m_impactHeading = heading(QStringLiteral("Zam Etkisi"));
    m_impactHeading->setObjectName(QStringLiteral("priceImpactHeading"));
    column->addWidget(m_impactHeading);
    QVBoxLayout* impact = nullptr;
    m_impactCard = card(impact);
    m_impactCard->setObjectName(QStringLiteral("priceImpactCard"));
    column->addWidget(m_impactCard);
    m_impactTotal = label(Style::Role::figure, m_content, "priceImpactTotal");
    auto* impactCaption = label(Style::Role::caption, m_content);
    impactCaption->setText(
        QStringLiteral("Fiyat değişikliklerinin bu yıla etkisi (1 Ocak fiyatlarına göre)"));
    impactCaption->setWordWrap(true);
    m_impactList = new QWidget(m_impactCard);
    m_impactList->setObjectName(QStringLiteral("priceImpactList"));
    auto* impactLayout = new QVBoxLayout(m_impactList);
    impactLayout->setContentsMargins(0, 0, 0, 0);
    impactLayout->setSpacing(4);
    impact->addWidget(m_impactTotal);
    impact->addWidget(impactCaption);
    impact->addWidget(divider(m_impactCard));
    impact->addWidget(m_impactList);

    // 8. Category totals.
    column->addWidget(heading(QStringLiteral("Kategori Bazlı Toplamlar")));
    m_categoryList = new QWidget(m_content);
    m_categoryList->setObjectName(QStringLiteral("categoryTotals"));
    auto* categoryLayout = new QVBoxLayout(m_categoryList);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->setSpacing(8);
    column->addWidget(m_categoryList);
    column->addStretch(1);

    // The charts are placed once the cards exist. When the factory gave none, missingChart puts an
    // explanatory label in their slot.
    createCharts();
    const auto missingChart = [](QWidget* parent) {
        QLabel* text = label(Style::Role::muted, parent);
        text->setText(QStringLiteral("Grafik gösterilemiyor; rakamlar aşağıda."));
        text->setWordWrap(true);
        return text;
    };
    bars->addWidget(m_barChart ? m_barChart->widget() : missingChart(m_barCard));
    m_monthDivider = divider(m_barCard);
    // m_monthDivider is kept so refreshBars can hide it together with the chips.
    bars->addWidget(m_monthDivider);
    bars->addWidget(m_monthChips);
    ring->addWidget(m_ringChart ? m_ringChart->widget() : missingChart(m_ringCard));
    ring->addWidget(divider(m_ringCard));
    ring->addWidget(m_legendChips);

    // Both signals only redraw; applyTheme also does the first fill of the screen.
    connect(&m_repository, &PaymentRepository::changed, this, &AnalyticsScreen::refresh);
    connect(&m_theme, &ThemeProvider::changed, this, &AnalyticsScreen::applyTheme);
    applyTheme();
}

// The year buttons move m_year by one, with no bound, and redraw through setSelectedYear.
QWidget* AnalyticsScreen::buildHeader() {
    auto* bar = new QWidget(this);
    bar->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(bar, Style::Role::appHeader);
    bar->setMinimumHeight(60);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 4, 8, 4);
    layout->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Gider Analizi & Grafikler"), bar);
    title->setWordWrap(true);
    Style::setRole(title, Style::Role::title);
    layout->addWidget(title, 1);
    QToolButton* previous =
        makeHeaderButton(QStringLiteral("arrow_back"), QStringLiteral("Önceki yıl"), bar);
    previous->setObjectName(QStringLiteral("previousYearButton"));
    m_yearLabel = new QLabel(bar);
    m_yearLabel->setObjectName(QStringLiteral("yearLabel"));
    Style::setRole(m_yearLabel, Style::Role::title);
    QToolButton* next =
        makeHeaderButton(QStringLiteral("arrow_forward"), QStringLiteral("Sonraki yıl"), bar);
    next->setObjectName(QStringLiteral("nextYearButton"));
    layout->addWidget(previous);
    layout->addWidget(m_yearLabel);
    layout->addWidget(next);
    connect(previous, &QToolButton::clicked, this, [this] { setSelectedYear(m_year - 1); });
    connect(next, &QToolButton::clicked, this, [this] { setSelectedYear(m_year + 1); });
    return bar;
}

// Returns the card and hands back its layout through the reference, so callers declare a null
// layout pointer and pass it in.
QWidget* AnalyticsScreen::card(QVBoxLayout*& layout) {
    auto* box = new QWidget(m_content);
    box->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(box, Style::Role::card);
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    return box;
}

QLabel* AnalyticsScreen::heading(const QString& text) {
    QLabel* title = label(Style::Role::heading, m_content);
    title->setText(text);
    return title;
}

// A null factory leaves both charts null, and the constructor, refreshBars and refreshCategories
// check for that. With a factory, both charts are made and sized.
void AnalyticsScreen::createCharts() {
    ExpenseChartFactory* factory = ExpenseCharts::factory();
    if (factory) {
        m_barChart = factory->createBarChart(m_barCard);
        m_barChart->widget()->setFixedHeight(kBarChartHeight);
        m_barChart->widget()->setAccessibleName(QStringLiteral("Aylık gider grafiği"));
        m_ringChart = factory->createRingChart(m_ringCard);
        m_ringChart->widget()->setFixedHeight(kRingChartHeight);
        m_ringChart->widget()->setAccessibleName(QStringLiteral("Kategori oran grafiği"));
    }
}

// No clamp is applied: any year is passed on to the analysis.
void AnalyticsScreen::setSelectedYear(int year) {
    m_year = year;
    refresh();
}

void AnalyticsScreen::setCategoryFilter(const std::optional<QString>& categoryId) {
    m_filter = categoryId;
    refresh();
}

void AnalyticsScreen::toggleShowNumbers() {
    m_showNumbers = !m_showNumbers;
    refresh();
    m_settings.set(SettingKeys::showExpenseNumbers, m_showNumbers);
}

// Theme colours are read during refresh (accent text and chart colours), so a theme change needs
// only a redraw.
void AnalyticsScreen::applyTheme() {
    refresh();
}

void AnalyticsScreen::refresh() {
    // A filter on a category that no longer exists shows everything again.
    if (m_filter && std::none_of(m_repository.categories().begin(), m_repository.categories().end(),
                                 [this](const Category& c) { return c.id == *m_filter; }))
        m_filter.reset();
    // The analysis runs after the filter check, so a removed category never reaches it.
    // refreshFilter then moves the box back to the first entry.
    m_analysis =
        ExpenseAnalyses::analyse(m_repository.items(), m_repository.categories(), m_year, m_filter);
    m_yearLabel->setText(QString::number(m_year));
    refreshFilter();
    refreshSummary();
    refreshBars();
    refreshCategories();
    refreshTopExpenses();
    refreshPriceImpacts();
}

void AnalyticsScreen::refreshFilter() {
    // Each entry is the id and name joined by a newline. Kept in the box's "entries" property,
    // this list reveals any added, removed or renamed category.
    QStringList wanted{QStringLiteral("Tüm Kategoriler")};
    for (const Category& category : m_repository.categories())
        wanted.append(category.id + QLatin1Char('\n') + category.name);
    // The box is rebuilt only when that list differs, including the first refresh, when the
    // property is still empty. Ordinary redraws leave its items alone.
    if (m_filterBox->property("entries").toStringList() != wanted) {
        m_filterBox->clear();
        m_filterBox->addItem(QStringLiteral("Tüm Kategoriler"));
        for (const Category& category : m_repository.categories())
            m_filterBox->addItem(category.name, category.id);
        m_filterBox->setProperty("entries", wanted);
    }
    // findData gives -1 for an id no longer in the box, and qMax turns that into the first entry;
    // no filter also selects the first entry.
    const int index = m_filter ? m_filterBox->findData(*m_filter) : 0;
    m_filterBox->setCurrentIndex(qMax(0, index));
}

void AnalyticsScreen::refreshSummary() {
    const ExpenseAnalysis& a = m_analysis;
    m_summaryTitle->setText(QString::number(m_year) +
                            QStringLiteral(" Yıllık Toplam Planlanan Gider"));
    m_summaryTotal->setText(QLatin1Char('~') + lira(a.estimatedTotalTRY));
    m_currencySplit->setVisible(!a.currencyTotals.isEmpty());
    m_currencySplit->setText(QStringLiteral("Para Birimi Kırılımı: ") +
                             CurrencyFormatter::formatMultiCurrency(a.currencyTotals));

    // paidRatio is a fraction: 0.456 becomes 45.6 with one decimal, and the same fraction fills
    // the bar.
    m_paidPercent->setText(percent(100 * a.paidRatio(), 1) + QStringLiteral(" Ödendi"));
    m_paidBar->setValue(a.paidRatio());
    m_paidBar->setColors(AppColors::success, AppColors::withOpacity(AppColors::error, 0.18));
    // The figures are HTML-escaped because these labels render rich text for the bullet.
    m_paidText->setText(dot(AppColors::success) + QStringLiteral(" Ödendi: ~") +
                        lira(a.paidTRY).toHtmlEscaped());
    m_pendingText->setText(dot(AppColors::error) + QStringLiteral(" Bekliyor: ~") +
                           lira(a.pendingTRY).toHtmlEscaped());
}

// The switch's text and icon follow m_showNumbers, and the icon colour follows the current theme.
void AnalyticsScreen::refreshBars() {
    const ExpenseAnalysis& a = m_analysis;
    m_numbersButton->setText(m_showNumbers ? QStringLiteral("Rakamlar Açık")
                                           : QStringLiteral("Rakamlar Gizli"));
    const AppTheme theme = m_theme.currentTheme();
    m_numbersButton->setIcon(
        Icons::icon(m_showNumbers ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                    Style::accentText(theme)));

    BarChartData data;
    QStringList description;
    const double largest = a.largestMonthTotal();
    // The grid runs from 0 to axisMax in whole steps. The 1e-9 slack keeps the top line when
    // repeated adding lands a hair above it: three steps of 0.1 sum to slightly more than 0.3.
    data.axisMax = ExpenseAnalyses::chartAxisMax(largest);
    const double step = ExpenseAnalyses::chartGridStep(largest);
    for (double value = 0; value <= data.axisMax + 1e-9; value += step) {
        data.gridValues.append(value);
        data.gridLabels.append(CurrencyFormatter::formatCompact(value, QStringLiteral("TRY")));
    }
    int chips = 0;
    // Each list gets one entry per month, month 1 at index 0, so values, labels, tool tips and top
    // labels stay aligned. Hidden numbers use empty top labels rather than dropping entries.
    for (int month = 1; month <= 12; ++month) {
        const double total = a.monthTotals[size_t(month - 1)];
        const QString name = ExpenseAnalyses::monthName(month);
        data.values.append(total);
        data.monthLabels.append(ExpenseAnalyses::shortMonthName(month));
        data.topLabels.append(m_showNumbers ? NumberFormat::compact(total) : QString());
        data.toolTips.append(QStringLiteral("<p align=\"center\"><b>%1<br>%2</b></p>")
                                 .arg(name, lira(total).toHtmlEscaped()));
        description.append(name + QStringLiteral(": ") + lira(total));
        // Chips exist only for months above zero while numbers are shown. chips counts them and
        // names the next reused slot.
        if (m_showNumbers && total > 0) {
            QLabel* chip = reusedRow<QLabel>(m_monthChips, chips++, [](QWidget* parent) {
                return label(Style::Role::chip, parent);
            });
            chip->setText(ExpenseAnalyses::shortMonthName(month) + QStringLiteral(": ~") +
                          lira(total));
        }
    }
    // Chips beyond this redraw's count are hidden. With none left, the whole chip area and its
    // divider go too.
    hideRowsFrom(m_monthChips, chips);
    const bool anyChip = chips > 0;
    m_monthChips->setVisible(anyChip);
    m_monthDivider->setVisible(anyChip);
    // The description is the plain-text month list for assistive tools.
    if (m_barChart) {
        m_barChart->setData(data, Style::chartColors(theme, font()));
        m_barChart->widget()->setAccessibleDescription(description.join(QStringLiteral("; ")));
    }
}

void AnalyticsScreen::refreshCategories() {
    const ExpenseAnalysis& a = m_analysis;
    const double total = a.scanTotalTRY();
    const AppTheme theme = m_theme.currentTheme();
    // With a zero total the ring and its heading disappear, while the category rows below are
    // still filled from categoryShares.
    m_ringHeading->setVisible(total > 0);
    m_ringCard->setVisible(total > 0);

    QList<RingSection> sections;
    QStringList description;
    int chips = 0;
    int rows = 0;
    for (const CategoryShare& share : a.categoryShares) {
        const QColor color = AppColors::categoryColor(share.category);
        const QString name = share.category.name;
        // Every share gets a ring section, but only one above 5 gets a label: 5.4 gets a
        // whole-number label, exactly 5 gets none.
        sections.append(
            {share.amountTRY, color, share.percent > 5 ? percent(share.percent, 0) : QString()});
        // Legend chips and the accessible description skip zero amounts, while the ring section
        // and the total row are made for every share.
        if (share.amountTRY > 0) {
            description.append(name + QStringLiteral(": ") + lira(share.amountTRY) +
                               QStringLiteral(" (") + percent(share.percent, 1) + QLatin1Char(')'));
            // Legend chips are rich text for the coloured bullet and percentage, so the name and
            // amount are escaped.
            QLabel* chip = reusedRow<QLabel>(m_legendChips, chips++, [](QWidget* parent) {
                QLabel* text = label(Style::Role::caption, parent);
                text->setTextFormat(Qt::RichText);
                return text;
            });
            chip->setText(dot(color) + QLatin1Char(' ') + name.toHtmlEscaped() +
                          QStringLiteral(": ") + lira(share.amountTRY).toHtmlEscaped() + u' ' +
                          Style::colorSpan(color, u'(' + percent(share.percent, 1) + u')'));
        }
        // Rows are refilled in share order, and setShare divides by the scan total computed once
        // above.
        reusedRow<CategoryTotalRow>(m_categoryList, rows++, [](QWidget* parent) {
            return new CategoryTotalRow(parent);
        })->setShare(share, total);
    }
    // The two counts are separate because chips skip zero shares and rows do not.
    hideRowsFrom(m_legendChips, chips);
    hideRowsFrom(m_categoryList, rows);
    if (m_ringChart) {
        m_ringChart->setSections(sections, Style::chartColors(theme, font()));
        m_ringChart->widget()->setAccessibleDescription(description.join(QStringLiteral("; ")));
    }
}

void AnalyticsScreen::refreshTopExpenses() {
    const ExpenseAnalysis& a = m_analysis;
    // Visibility follows scannedCount, not the length of topExpenses.
    m_topHeading->setVisible(a.scannedCount > 0);
    m_topList->setVisible(a.scannedCount > 0);
    int rows = 0;
    // Rows come from topExpenses in order and are refilled in place.
    for (const TopExpense& top : a.topExpenses) {
        reusedRow<TopExpenseRow>(m_topList, rows++, [](QWidget* parent) {
            return new TopExpenseRow(parent);
        })->setExpense(top);
    }
    hideRowsFrom(m_topList, rows);
}

void AnalyticsScreen::refreshPriceImpacts() {
    const ExpenseAnalysis& a = m_analysis;
    // The card shows only when some plan's price changed. The total follows the same tone rule as
    // the rows: positive is danger, anything else success.
    const bool shown = !a.priceImpacts.isEmpty();
    m_impactHeading->setVisible(shown);
    m_impactCard->setVisible(shown);
    m_impactTotal->setText(signedLira(a.priceImpactTRY));
    Style::setTone(m_impactTotal, a.priceImpactTRY > 0 ? "danger" : "success");
    int rows = 0;
    for (const PlanPriceImpact& impact : a.priceImpacts) {
        reusedRow<PriceImpactRow>(m_impactList, rows++, [](QWidget* parent) {
            return new PriceImpactRow(parent);
        })->setImpact(impact);
    }
    // Impact rows left over from a year with more changed plans are hidden.
    hideRowsFrom(m_impactList, rows);
}
