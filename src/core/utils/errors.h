#pragma once

#include <QString>

#include <stdexcept>

// Typed failures of the data layer; services catch them at their boundary.
class KavrelError : public std::runtime_error {
public:
    explicit KavrelError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A stored or exchanged value that does not have the expected shape.
class FormatError : public KavrelError {
public:
    using KavrelError::KavrelError;
};

// SQLite refused a statement, or the database could not be opened.
class DatabaseError : public KavrelError {
public:
    using KavrelError::KavrelError;
};

// Text of any exception, for diagnostic lines and messages.
QString errorText(const std::exception& error);
