#include "core/utils/amount_text.h"

#include <QRegularExpression>

#include <cmath>

namespace {

bool allDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "1.250" and "12.500.000": one to three digits, then groups of exactly three, not led by a
// zero ("0.500" is half a lira).
bool isGroupedWhole(const QString& text) {
    static const QRegularExpression grouped(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    return grouped.match(text).hasMatch();
}

std::optional<double> toNumber(const QString& whole, const QString& decimals) {
    bool ok = false;
    const QString plain = decimals.isEmpty() ? whole : whole + u'.' + decimals;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

namespace AmountText {

std::optional<double> read(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;

    const qsizetype comma = trimmed.indexOf(u',');
    if (comma >= 0) {
        // A comma is the decimal mark; dots before it can only group thousands.
        if (trimmed.indexOf(u',', comma + 1) >= 0)
            return std::nullopt;
        QString whole = trimmed.left(comma);
        const QString decimals = trimmed.mid(comma + 1);
        if (!allDigits(decimals))
            return std::nullopt;
        if (whole.contains(u'.')) {
            if (!isGroupedWhole(whole))
                return std::nullopt;
            whole.remove(u'.');
        }
        return allDigits(whole) ? toNumber(whole, decimals) : std::nullopt;
    }

    const qsizetype dots = trimmed.count(u'.');
    if (dots == 0)
        return allDigits(trimmed) ? toNumber(trimmed, {}) : std::nullopt;
    // Three digits after a dot group thousands as Turkish writes them ("12.500"); any other
    // single dot is a decimal point ("499.90").
    if (isGroupedWhole(trimmed))
        return toNumber(QString(trimmed).remove(u'.'), {});
    if (dots > 1)
        return std::nullopt;
    const qsizetype dot = trimmed.indexOf(u'.');
    const QString whole = trimmed.left(dot);
    const QString decimals = trimmed.mid(dot + 1);
    if (!allDigits(whole) || !allDigits(decimals))
        return std::nullopt;
    return toNumber(whole, decimals);
}

QString refusalHint() {
    return QStringLiteral("Tutar anlaşılamadı. Örnek: 1.250,50 veya 1250.50");
}

} // namespace AmountText
