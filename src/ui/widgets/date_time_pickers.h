#pragma once

#include <QDate>
#include <QTime>

#include <functional>
#include <optional>

class QWidget;

// The toolkit's date and time pickers in Turkish. Screens call them through these function
// objects so that tests can answer in place of a user.
struct DateTimePickers {
    // A date between `first` and `last`, starting at `initial`; empty when cancelled.
    using DateFunction = std::function<std::optional<QDate>(QWidget* parent, QDate first,
                                                            QDate initial, QDate last)>;
    // A time of day starting at `initial`; empty when cancelled.
    using TimeFunction = std::function<std::optional<QTime>(QWidget* parent, QTime initial)>;

    DateFunction pickDate;
    TimeFunction pickTime;

    // The modal dialogs of the program.
    static DateTimePickers dialogs();
};

std::optional<QDate> pickDateDialog(QWidget* parent, QDate first, QDate initial, QDate last);
std::optional<QTime> pickTimeDialog(QWidget* parent, QTime initial);
