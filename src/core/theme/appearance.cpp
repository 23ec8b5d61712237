/*
 * Maps each appearance enumerator to its stored name, display texts, accent colour and icon
 * through fixed tables. The lookups index a table with the enumerator's integer value, so each
 * table's rows must stay in the enum's declaration order. Names and the colour index are what the
 * settings store keeps. The *FromName and colorThemeAt functions turn stored values back into
 * enumerators and give nullopt for anything unknown.
 */
#include "core/theme/appearance.h"

namespace {

// value must equal the row's position: colorThemes() reads value, while label() and color() index
// the row by position.
struct ColorThemeInfo {
    AppColorTheme value;
    const char* label;
    QRgb color;
};

// Accent colours chosen to carry white text on headers and filled buttons.
const ColorThemeInfo kColorThemes[] = {
    {AppColorTheme::navy, "Kurumsal Arduvaz / Lacivert", 0xFF1E3A8A},
    {AppColorTheme::blue, "Safir & Okyanus Mavisi", 0xFF1565C0},
    {AppColorTheme::green, "Zümrüt Yeşili & Finans", 0xFF15803D},
    {AppColorTheme::purple, "Kraliyet Moru & Ametist", 0xFF6D28D9},
    {AppColorTheme::crimson, "Yakut Kırmızısı & Gül", 0xFFBE123C},
    {AppColorTheme::sunset, "Ateş & Günbatımı Mercan", 0xFFE64A19},
    {AppColorTheme::teal, "Tropikal Turkuaz & Camgöbeği", 0xFF0E7C86},
    {AppColorTheme::indigo, "Gece Mavisi & İndigo", 0xFF3730A3},
    {AppColorTheme::orange, "Sıcak Kehribar & Altın", 0xFFB45309},
};

// One row per enumerator. name is the stored setting text and is compared exactly; title and
// description are display texts; icon is an icon name.
struct NamedInfo {
    const char* name;
    const char* title;
    const char* description;
    const char* icon;
};

// Row order must follow AppViewMode (minimal, compact, standard).
const NamedInfo kViewModes[] = {
    {"minimal", "Ultra Sıkı Liste", "Maksimum sayıda ödeme kalemini tek ekranda alt alta listeler",
     "view_headline"},
    {"compact", "Kompakt & Ferah (Önerilen)",
     "Yaklaşan ve tüm ödemeleri küçük boyutlu, çok sayıda ve sade gösterir", "view_list"},
    {"standard", "Standart Kart Görünümü", "Daha geniş kartlarla klasik görünüm", "view_agenda"},
};

// Row order must follow AppHeaderStyle (themePrimary, darkSlate, softMatte, gradient).
const NamedInfo kHeaderStyles[] = {
    {"themePrimary", "Canlı Tema Rengi",
     "Başlık ve sabit bölümler seçilen temanın rengini (Lacivert, Safir, Zümrüt vb.) canlı "
     "olarak taşır.",
     "palette"},
    {"darkSlate", "Koyu Arduvaz / Antrasit",
     "Başlık ve sabit bölümler daima şık ve prestijli koyu antrasit tonunda sabit kalır.",
     "dark_mode"},
    {"softMatte", "Sade & Mat Gri",
     "Göz yormayan açık gri/mat ton, sade ve temiz minimalist kurumsal arayüz.", "tonality"},
    {"gradient", "Modern Renkli Gradyan",
     "Başlık ve sabit bölümler tema renginden yumuşak tonlara geçiş yapan estetik bir gradyana "
     "sahip olur.",
     "gradient"},
};

// Order follows AppThemeMode; themeModeFromName's loop bound of 3 is this array's size.
const char* const kThemeModeNames[] = {"light", "dark", "system"};

// A linear, case-sensitive search that returns the enumerator at the matching row's position. For
// example, "compact" matches row 1 and gives AppViewMode::compact, while "Compact" or "" gives
// nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> fromName(const QString& name, const NamedInfo (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(table[i].name))
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace

namespace Appearance {

// Built once, on the first call, in table order; later calls return the same list.
const QList<AppColorTheme>& colorThemes() {
    static const QList<AppColorTheme> all = [] {
        QList<AppColorTheme> list;
        for (const auto& info : kColorThemes)
            list.append(info.value);
        return list;
    }();
    return all;
}

// Written out by hand rather than read from kViewModes, so a new mode must be added in both
// places.
const QList<AppViewMode>& viewModes() {
    static const QList<AppViewMode> all{AppViewMode::minimal, AppViewMode::compact,
                                        AppViewMode::standard};
    return all;
}

const QList<AppHeaderStyle>& headerStyles() {
    static const QList<AppHeaderStyle> all{AppHeaderStyle::themePrimary, AppHeaderStyle::darkSlate,
                                           AppHeaderStyle::softMatte, AppHeaderStyle::gradient};
    return all;
}

// The stored colour theme index is the enumerator's position, for example teal gives 6.
int index(AppColorTheme theme) {
    return static_cast<int>(theme);
}

// Checks the range because the stored value may be anything: for example, -1 or 9 (one past the
// last row) gives nullopt.
std::optional<AppColorTheme> colorThemeAt(qint64 index) {
    if (index < 0 || index >= qint64(std::size(kColorThemes)))
        return std::nullopt;
    return kColorThemes[index].value;
}

// No range check here: valid for any declared enumerator, which is why stored numbers go through
// colorThemeAt first.
QString label(AppColorTheme theme) {
    return QString::fromUtf8(kColorThemes[index(theme)].label);
}

QColor color(AppColorTheme theme) {
    return QColor::fromRgba(kColorThemes[index(theme)].color);
}

QString name(AppThemeMode mode) {
    return QLatin1String(kThemeModeNames[static_cast<int>(mode)]);
}

std::optional<AppThemeMode> themeModeFromName(const QString& name) {
    for (int i = 0; i < 3; ++i) {
        if (name == QLatin1String(kThemeModeNames[i]))
            return static_cast<AppThemeMode>(i);
    }
    return std::nullopt;
}

QString name(AppViewMode mode) {
    return QLatin1String(kViewModes[static_cast<int>(mode)].name);
}

std::optional<AppViewMode> viewModeFromName(const QString& name) {
    return fromName<AppViewMode>(name, kViewModes);
}

QString title(AppViewMode mode) {
    return QString::fromUtf8(kViewModes[static_cast<int>(mode)].title);
}

QString description(AppViewMode mode) {
    return QString::fromUtf8(kViewModes[static_cast<int>(mode)].description);
}

QString iconName(AppViewMode mode) {
    return QLatin1String(kViewModes[static_cast<int>(mode)].icon);
}

// Only standard uses the wide cards.
bool isDense(AppViewMode mode) {
    return mode != AppViewMode::standard;
}

QString name(AppHeaderStyle style) {
    return QLatin1String(kHeaderStyles[static_cast<int>(style)].name);
}

std::optional<AppHeaderStyle> headerStyleFromName(const QString& name) {
    return fromName<AppHeaderStyle>(name, kHeaderStyles);
}

QString title(AppHeaderStyle style) {
    return QString::fromUtf8(kHeaderStyles[static_cast<int>(style)].title);
}

QString description(AppHeaderStyle style) {
    return QString::fromUtf8(kHeaderStyles[static_cast<int>(style)].description);
}

QString iconName(AppHeaderStyle style) {
    return QLatin1String(kHeaderStyles[static_cast<int>(style)].icon);
}

} // namespace Appearance
