/*
 * Formats numbers in Turkish notation through one shared QLocale: percentages with the sign in
 * front, and compact counts scaled to units of 1e3, 1e6 and 1e9 with a suffix.
 */
#include "core/utils/number_format.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

} // namespace

namespace NumberFormat {

QString percent(double value, int decimals) {
    return QLatin1Char('%') + turkish().toString(value, 'f', decimals);
}

QString compact(double value) {
    // Written as !(value > 0) so that NaN, zero and negatives all give an empty text.
    if (!(value > 0))
        return {};
    if (value < 1000)
        return turkish().toString(std::floor(value), 'f', 0);
    struct Unit {
        double size;
        const char* name;
    };
    static constexpr std::array<Unit, 3> units{{{1e3, "B"}, {1e6, "Mn"}, {1e9, "Mr"}}};
    size_t index = 0;
    // Picks the largest unit that is not above the value: 2 500 000 stops at 1e6.
    while (index + 1 < units.size() && value >= units[index + 1].size)
        ++index;
    // Rounded to tenths of the unit: 2 500 000 gives 25, shown "2,5 Mn"; 3 000 000 gives 30 and
    // loses its decimal, "3 Mn".
    double tenths = std::round(value / units[index].size * 10);
    // 999 950 rounds to "1.000,0 B": the next unit reads better.
    if (tenths >= 10000 && index + 1 < units.size()) {
        // For 999 950 the retry gives 10 tenths of 1e6, shown "1 Mn"; at the last unit there is
        // nothing to move to, so larger values keep counting in it.
        ++index;
        tenths = std::round(value / units[index].size * 10);
    }
    const double shown = tenths / 10;
    const int decimals = std::fmod(tenths, 10) == 0 ? 0 : 1;
    return turkish().toString(shown, 'f', decimals) + QLatin1Char(' ') +
           QLatin1String(units[index].name);
}

} // namespace NumberFormat
