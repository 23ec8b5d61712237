#pragma once

#include <QDate>
#include <QTime>

#include <optional>

class QWidget;

// Modal pickers in Turkish (month and day names, Monday first). Empty when cancelled.
// Each opens just below the field that asked for it (`anchor`), or above it when the screen
// has no room below, so it never hides the dialog's title or the field itself.
// Tests answer the next pick in advance with setNext*.
namespace DateTimePickers {

std::optional<QDate> pickDate(QWidget* anchor, QDate initial, QDate first, QDate last);
std::optional<QTime> pickTime(QWidget* anchor, QTime initial);

void setNextDate(std::optional<QDate> date);
void setNextTime(std::optional<QTime> time);

// The date the picker opens on: `initial` moved into [first, last].
QDate clampDate(QDate initial, QDate first, QDate last);

} // namespace DateTimePickers
