#pragma once
// Readable values in test failure messages; included into every test source by the build.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

#include "core/utils/date_time.h"
inline void PrintTo(const DateTime& value, std::ostream* out) {
    *out << value.toIso().toStdString();
}
