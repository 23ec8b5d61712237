/*
 * Builds the appearance settings page: a header above a scrolling column of six titled cards, each
 * filled by one build method picked from a table of member-function pointers. Every control only
 * calls one ThemeProvider setter and is stored in a map keyed by the value it stands for. The
 * controls never mark themselves; refresh reads the provider back and selects the matching entry
 * in each map. Refresh therefore needs the maps filled, so it first runs at the end of the
 * constructor and then on each changed signal.
 */
#include "ui/settings/ui_settings_screen.h"

#include "core/theme/theme_provider.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/choice_tile.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/option_row.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/screen_header.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The two texts of the font-size value label, matching the slider's stops 0 and 1; the standard
// text also labels the left end of the slider.
const QString kStandardScale = QStringLiteral("Standart (%100)");
const QString kLargeScale = QStringLiteral("Büyük (%115)");

struct ModeInfo {
    AppThemeMode mode;
    const char* label;
    const char* icon;
};

// The order here is the left-to-right order of the light/dark/system buttons; the label is UTF-8
// text and the icon is a glyph name read as Latin-1.
const ModeInfo kModes[] = {
    {AppThemeMode::light, "Açık", "light_mode"},
    {AppThemeMode::dark, "Koyu", "dark_mode"},
    {AppThemeMode::system, "Sistem", "brightness_auto"},
};

} // namespace

UiSettingsScreen::UiSettingsScreen(ThemeProvider& theme, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme) {
    setObjectName(QStringLiteral("uiSettingsScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ScreenHeader(QStringLiteral("Tema ve Görünüm Merkezi"), this);
    layout->addWidget(m_header);
    QVBoxLayout* column = PageParts::scrollColumn(this, layout);
    // The scroll column's parent widget parents every heading and card, so they live inside the
    // scrolled area.
    QWidget* body = column->parentWidget();

    struct Section {
        const char* icon;
        const char* title;
        void (UiSettingsScreen::*build)(QWidget*);
    };
    // Table order is page order; adding a section needs a build method with the same signature,
    // which receives the card already created.
    const Section sections[] = {
        {"auto_awesome", "Hazır Bütüncül Temalar", &UiSettingsScreen::buildPresets},
        {"web_asset", "Sabit Bölümler & Başlık Görünümü", &UiSettingsScreen::buildHeaderStyles},
        {"contrast", "Arka Plan Işık Modu", &UiSettingsScreen::buildThemeModes},
        {"format_color_fill", "Vurgu Rengi Tonu", &UiSettingsScreen::buildAccents},
        {"view_agenda", "Liste ve Kart Yoğunluğu", &UiSettingsScreen::buildViewModes},
        {"format_size", "Yazı Tipi Boyutu", &UiSettingsScreen::buildFontScale},
    };
    for (const Section& section : sections) {
        column->addWidget(PageParts::sectionHeading(QString::fromLatin1(section.icon),
                                                    QString::fromUtf8(section.title), body));
        // The card exists before its build method runs, so the method can install its layout on it
        // and parent its controls to it.
        QFrame* card = FormWidgets::card(body);
        (this->*section.build)(card);
        column->addWidget(card);
    }
    column->addStretch(1);

    // The direct call below shows the current values once; the connection keeps the page in step
    // with every later provider change, including those caused by these controls.
    connect(&m_theme, &ThemeProvider::changed, this, &UiSettingsScreen::refresh);
    refresh();
}

void UiSettingsScreen::buildPresets(QWidget* card) {
    // The card always comes from FormWidgets::card in the constructor, so the cast to QFrame
    // succeeds.
    QVBoxLayout* layout = FormWidgets::cardLayout(qobject_cast<QFrame*>(card));
    auto* intro = new QLabel(QStringLiteral("Karmaşık ayarlarla uğraşmadan tek dokunuşla tüm "
                                            "uygulama görünümünü değiştirin:"),
                             card);
    intro->setWordWrap(true);
    Style::setRole(intro, Style::Role::muted);
    layout->addWidget(intro);
    auto* tiles = new QWidget(card);
    auto* flow = new FlowLayout(tiles, 10);
    for (AppearancePreset preset : AppearancePresets::all()) {
        auto* tile = new ChoiceTile(ChoiceTile::Kind::preset, AppearancePresets::label(preset),
                                    AppearancePresets::iconName(preset),
                                    AppearancePresets::color(preset), tiles);
        // The preset's integer value makes each tile's object name distinct, e.g. presetTile0,
        // presetTile1.
        tile->setObjectName(QStringLiteral("presetTile%1").arg(int(preset)));
        connect(tile, &ChoiceTile::clicked, this,
                [this, preset] { AppearancePresets::apply(preset, m_theme); });
        flow->addWidget(tile);
        m_presets.insert(preset, tile);
    }
    layout->addWidget(tiles);
}

void UiSettingsScreen::buildHeaderStyles(QWidget* card) {
    QVBoxLayout* layout = FormWidgets::cardLayout(qobject_cast<QFrame*>(card));
    for (AppHeaderStyle style : Appearance::headerStyles()) {
        auto* row = new OptionRow(Appearance::iconName(style), Appearance::title(style),
                                  Appearance::description(style), card);
        row->setObjectName(QStringLiteral("headerStyle_") + Appearance::name(style));
        connect(row, &OptionRow::chosen, this, [this, style] { m_theme.setHeaderStyle(style); });
        layout->addWidget(row);
        m_headerRows.insert(style, row);
    }
}

void UiSettingsScreen::buildThemeModes(QWidget* card) {
    QVBoxLayout* layout = FormWidgets::cardLayout(qobject_cast<QFrame*>(card));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // An exclusive group lets at most one mode button be checked; refresh still sets the checked
    // state from the provider after each change.
    auto* group = new QButtonGroup(card);
    group->setExclusive(true);
    for (const ModeInfo& info : kModes) {
        auto* button = new QPushButton(QString::fromUtf8(info.label), card);
        button->setObjectName(QStringLiteral("themeMode_") + Appearance::name(info.mode));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // The glyph name is kept on the button so refresh can rebuild its icon in the current
        // theme's colours.
        button->setProperty("iconName", QString::fromLatin1(info.icon));
        Style::setRole(button, Style::Role::segment);
        group->addButton(button);
        connect(button, &QPushButton::clicked, this,
                [this, mode = info.mode] { m_theme.setThemeMode(mode); });
        // Equal stretch gives the three buttons equal widths.
        row->addWidget(button, 1);
        m_modeButtons.insert(info.mode, button);
    }
    layout->addLayout(row);
}

void UiSettingsScreen::buildAccents(QWidget* card) {
    QVBoxLayout* layout = FormWidgets::cardLayout(qobject_cast<QFrame*>(card));
    auto* chips = new QWidget(card);
    auto* flow = new FlowLayout(chips, 8);
    for (AppColorTheme theme : Appearance::colorThemes()) {
        // Chips carry no icon, only a label and a colour.
        auto* chip = new ChoiceTile(ChoiceTile::Kind::chip, Appearance::label(theme), {},
                                    Appearance::color(theme), chips);
        chip->setObjectName(QStringLiteral("accentChip%1").arg(Appearance::index(theme)));
        connect(chip, &ChoiceTile::clicked, this, [this, theme] { m_theme.setColorTheme(theme); });
        flow->addWidget(chip);
        m_accents.insert(theme, chip);
    }
    layout->addWidget(chips);
}

void UiSettingsScreen::buildViewModes(QWidget* card) {
    QVBoxLayout* layout = FormWidgets::cardLayout(qobject_cast<QFrame*>(card));
    for (AppViewMode mode : Appearance::viewModes()) {
        auto* row = new OptionRow(Appearance::iconName(mode), Appearance::title(mode),
                                  Appearance::description(mode), card);
        row->setObjectName(QStringLiteral("viewMode_") + Appearance::name(mode));
        connect(row, &OptionRow::chosen, this, [this, mode] { m_theme.setViewMode(mode); });
        layout->addWidget(row);
        m_viewRows.insert(mode, row);
    }
}

void UiSettingsScreen::buildFontScale(QWidget* card) {
    QVBoxLayout* layout = FormWidgets::cardLayout(qobject_cast<QFrame*>(card));
    auto* row = new QHBoxLayout;
    auto* left = new QLabel(kStandardScale, card);
    row->addWidget(left);
    row->addStretch(1);
    m_fontValue = new QLabel(card);
    m_fontValue->setObjectName(QStringLiteral("fontScaleValue"));
    Style::setRole(m_fontValue, Style::Role::accent);
    row->addWidget(m_fontValue);
    layout->addLayout(row);
    m_fontSlider = new QSlider(Qt::Horizontal, card);
    m_fontSlider->setObjectName(QStringLiteral("fontScaleSlider"));
    m_fontSlider->setAccessibleName(QStringLiteral("Yazı Tipi Boyutu"));
    PageParts::keepWheelForPage(m_fontSlider);
    // Two stops only: 1.0 and 1.15.
    m_fontSlider->setRange(0, 1);
    m_fontSlider->setPageStep(1);
    m_fontSlider->setTickPosition(QSlider::TicksBelow);
    m_fontSlider->setTickInterval(1);
    // valueChanged fires for a drag, a track click or a key, and maps stop 1 to the large scale
    // and stop 0 to 1.0.
    connect(m_fontSlider, &QSlider::valueChanged, this, [this](int stop) {
        m_theme.setFontScale(stop == 1 ? ThemeProvider::kLargeFontScale : 1.0);
    });
    layout->addWidget(m_fontSlider);
}

// After refresh this is one of the two scale texts, chosen from the provider's scale.
QString UiSettingsScreen::fontScaleText() const {
    return m_fontValue->text();
}

void UiSettingsScreen::refresh() {
    // The theme is read only for the mode buttons' icon colours.
    const AppTheme theme = m_theme.currentTheme();
    for (auto it = m_presets.begin(); it != m_presets.end(); ++it)
        it.value()->setSelected(AppearancePresets::isActive(it.key(), m_theme));
    for (auto it = m_headerRows.begin(); it != m_headerRows.end(); ++it)
        it.value()->setSelected(it.key() == m_theme.headerStyle());
    for (auto it = m_modeButtons.begin(); it != m_modeButtons.end(); ++it) {
        QPushButton* button = it.value();
        button->setChecked(it.key() == m_theme.themeMode());
        // The icon is rebuilt on each refresh so it follows theme changes: onSurface when
        // unchecked and onPrimary when checked.
        button->setIcon(
            Icons::icon(button->property("iconName").toString(), theme.onSurface, theme.onPrimary));
    }
    for (auto it = m_accents.begin(); it != m_accents.end(); ++it)
        it.value()->setSelected(it.key() == m_theme.colorTheme());
    for (auto it = m_viewRows.begin(); it != m_viewRows.end(); ++it)
        it.value()->setSelected(it.key() == m_theme.viewMode());
    // Any scale above 1.0 counts as large: 1.15 gives stop 1 and the large label, and 1.0 gives
    // stop 0 and the standard label.
    const bool large = m_theme.fontScale() > 1.0;
    {
        // The blocker keeps setValue from emitting valueChanged, which would call setFontScale
        // again; a stored scale of 1.1, for example, would be overwritten with the large constant.
        const QSignalBlocker blocker(m_fontSlider);
        m_fontSlider->setValue(large ? 1 : 0);
    }
    m_fontValue->setText(large ? kLargeScale : kStandardScale);
}
