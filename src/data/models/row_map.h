#pragma once

#include "core/utils/date_time.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A record's flat key-value form: at once the database row, the backup object and the
// cloud object. Ordered, because the exchanged documents keep their key order.
using RowMap = nlohmann::ordered_json;

// Reading helpers shared by the record readers. `field` names the key in error messages.
namespace row {

// An empty object with room for `keys` members. The ordered map is a vector of pairs with a
// constant key, which it copies, nested values and all, each time it grows.
RowMap objectWithRoom(std::size_t keys);

QString toQString(const std::string& utf8);
std::string toStd(const QString& text);

const RowMap* find(const RowMap& map, const char* key); // null when missing or null

QString anyText(const RowMap& map, const char* key, const QString& fallback = {});
std::optional<QString> optionalAnyText(const RowMap& map, const char* key);
QString requiredText(const RowMap& map, const char* key);                 // fails unless a text
std::optional<QString> optionalText(const RowMap& map, const char* key);  // fails on non-text
int integer(const RowMap& map, const char* key, int fallback);            // fails unless an integer
std::optional<double> optionalNumber(const RowMap& map, const char* key); // fails unless a number
bool isNumberOne(const RowMap& value);
bool flagOneOrTrue(const RowMap& map, const char* key); // true, 1 or "1"
std::optional<DateTime> optionalDate(const RowMap& map, const char* key);
DateTime dateOrNowUtc(const RowMap& map, const char* key);

QList<int> intList(const QString& joined, int invalidPiece);
QString joinInts(const QList<int>& values);

// Value of an optional field: its text, or JSON null when absent.
RowMap textOrNull(const std::optional<QString>& value);
RowMap dateOrNull(const std::optional<DateTime>& value);

} // namespace row
