/*
 * Helpers that read typed fields out of a RowMap and write them back. Through find, a missing key
 * and a JSON null both read as absent. Each reader then falls back to a default, gives nullopt, or
 * throws FormatError when a present value has the wrong type; requiredText alone looks its key up
 * itself. Integer lists travel as comma-joined text through joinInts and intList, and empty
 * optional fields are written as JSON null.
 */
#include "data/models/row_map.h"

#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/number_text.h"

#include <string_view>

namespace row {

RowMap objectWithRoom(std::size_t keys) {
    RowMap map = RowMap::object();
    // Reserves the ordered map's underlying vector of pairs, so inserting up to `keys` members
    // never reallocates it.
    map.get_ref<RowMap::object_t&>().reserve(keys);
    return map;
}

namespace {

// The expected type is a Turkish word: the literals are UTF-8, not Latin-1.
[[noreturn]] void typeError(const char* key, const char* expected, const RowMap& value) {
    // The message names the key, the expected type word and the JSON type actually found.
    throw FormatError(QStringLiteral("'%1' %2 olmalı, %3 bulundu")
                          .arg(QString::fromUtf8(key), QString::fromUtf8(expected),
                               QString::fromUtf8(value.type_name())));
}

} // namespace

QString toQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string toStd(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

const RowMap* find(const RowMap& map, const char* key) {
    if (!map.is_object())
        return nullptr;
    // The ordered map's own search measures `key` again for every member it passes; records
    // are read by the hundred thousand, a dozen keys each.
    const std::string_view wanted(key);
    // A linear scan over the members in order; the first matching name wins, and a null value
    // counts as missing.
    for (const auto& [name, value] : map.get_ref<const RowMap::object_t&>()) {
        if (name == wanted)
            return value.is_null() ? nullptr : &value;
    }
    return nullptr;
}

// Strings come out as they are, integers in decimal, floats through doubleToText, booleans as
// "true" or "false", and arrays or objects as their compact JSON: 42 gives "42" and [1,2] gives
// "[1,2]".
static QString textOfValue(const RowMap& value) {
    if (value.is_string())
        return toQString(value.get_ref<const std::string&>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_float())
        return doubleToText(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return toQString(value.dump());
}

QString anyText(const RowMap& map, const char* key, const QString& fallback) {
    const RowMap* value = find(map, key);
    return value ? textOfValue(*value) : fallback;
}

std::optional<QString> optionalAnyText(const RowMap& map, const char* key) {
    const RowMap* value = find(map, key);
    return value ? std::optional<QString>(textOfValue(*value)) : std::nullopt;
}

QString requiredText(const RowMap& map, const char* key) {
    // Looks the key up without find, so a JSON null counts as present and fails the text check
    // instead of being reported missing. A map that is not an object reports the key as missing.
    const auto it = map.find(key);
    if (it == map.end())
        throw FormatError(QStringLiteral("'%1' eksik").arg(QString::fromUtf8(key)));
    if (!it->is_string())
        typeError(key, "metin", *it);
    return toQString(it->get_ref<const std::string&>());
}

std::optional<QString> optionalText(const RowMap& map, const char* key) {
    const RowMap* value = find(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        typeError(key, "metin", *value);
    return toQString(value->get_ref<const std::string&>());
}

int integer(const RowMap& map, const char* key, int fallback) {
    const RowMap* value = find(map, key);
    if (!value)
        return fallback;
    // Only JSON integers pass: 2.0 or "2" throws.
    if (!value->is_number_integer())
        typeError(key, "tam sayı", *value);
    return int(value->get<qint64>());
}

std::optional<double> optionalNumber(const RowMap& map, const char* key) {
    const RowMap* value = find(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        typeError(key, "sayı", *value);
    // Integers are accepted too and widened to double.
    return value->get<double>();
}

// True only for the integer 1 or a float exactly equal to 1.0; text, booleans and every other
// value give false.
bool isNumberOne(const RowMap& value) {
    if (value.is_number_integer())
        return value.get<qint64>() == 1;
    if (value.is_number_float())
        return value.get<double>() == 1.0;
    return false;
}

bool flagOneOrTrue(const RowMap& map, const char* key) {
    const RowMap* value = find(map, key);
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    // Text counts only when it is exactly "1": "true" and " 1" both read as false.
    if (value->is_string())
        return value->get_ref<const std::string&>() == "1";
    return isNumberOne(*value);
}

std::optional<DateTime> optionalDate(const RowMap& map, const char* key) {
    const RowMap* value = find(map, key);
    // A non-text value, or text that does not parse, gives nullopt rather than an error.
    if (!value || !value->is_string())
        return std::nullopt;
    return DateTime::parse(toQString(value->get_ref<const std::string&>()));
}

DateTime dateOrNowUtc(const RowMap& map, const char* key) {
    if (const auto date = optionalDate(map, key))
        return date->toUtc();
    return Clock::nowUtc();
}

// Splits on commas and trims each piece; a piece that fails to parse becomes invalidPiece, so "
// 30, x,7" with 0 gives {30, 0, 7}. An empty string still yields one piece and so gives
// {invalidPiece}, which is why callers test for empty text first.
QList<int> intList(const QString& joined, int invalidPiece) {
    QList<int> values;
    for (const QStringView piece : QStringView(joined).split(u',')) {
        bool ok = false;
        const int value = piece.trimmed().toInt(&ok);
        values.append(ok ? value : invalidPiece);
    }
    return values;
}

// The inverse of intList without spaces: {30, 7} gives "30,7", and an empty list gives "".
QString joinInts(const QList<int>& values) {
    QString joined;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            joined += u',';
        joined += QString::number(values[i]);
    }
    return joined;
}

RowMap textOrNull(const std::optional<QString>& value) {
    return value ? RowMap(toStd(*value)) : RowMap(nullptr);
}

RowMap dateOrNull(const std::optional<DateTime>& value) {
    // Dates are written with toIso in the zone they carry; only the callers convert updatedAt to
    // UTC first.
    return value ? RowMap(toStd(value->toIso())) : RowMap(nullptr);
}

} // namespace row
