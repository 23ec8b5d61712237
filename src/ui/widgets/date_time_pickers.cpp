#include "ui/widgets/date_time_pickers.h"

#include "ui/style/theme_style.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

std::optional<std::optional<QDate>> g_nextDate;
std::optional<std::optional<QTime>> g_nextTime;

const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);

QDialogButtonBox* buttons(QDialog& dialog) {
    auto* box = new QDialogButtonBox(&dialog);
    auto* cancel = box->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    auto* ok = box->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    Style::setRole(cancel, Style::Role::textButton);
    Style::setRole(ok, Style::Role::primaryButton);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

} // namespace

namespace DateTimePickers {

void setNextDate(std::optional<QDate> date) {
    g_nextDate = date;
}

void setNextTime(std::optional<QTime> time) {
    g_nextTime = time;
}

QDate clampDate(QDate initial, QDate first, QDate last) {
    if (!initial.isValid())
        initial = first;
    if (first.isValid() && initial < first)
        return first;
    if (last.isValid() && initial > last)
        return last;
    return initial;
}

std::optional<QDate> pickDate(QWidget* parent, QDate initial, QDate first, QDate last) {
    if (g_nextDate) {
        auto answer = *g_nextDate;
        g_nextDate.reset();
        return answer;
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("datePicker"));
    dialog.setWindowTitle(QStringLiteral("Tarih Seçin"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setLocale(kTurkish);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (first.isValid())
        calendar->setMinimumDate(first);
    if (last.isValid())
        calendar->setMaximumDate(last);
    calendar->setSelectedDate(clampDate(initial, first, last));
    layout->addWidget(calendar);
    layout->addWidget(buttons(dialog));
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

std::optional<QTime> pickTime(QWidget* parent, QTime initial) {
    if (g_nextTime) {
        auto answer = *g_nextTime;
        g_nextTime.reset();
        return answer;
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("timePicker"));
    dialog.setWindowTitle(QStringLiteral("Saat Seçin"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QTimeEdit(initial.isValid() ? initial : QTime(9, 0), &dialog);
    edit->setLocale(kTurkish);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setMinimumHeight(44);
    layout->addWidget(edit);
    layout->addWidget(buttons(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->time();
}

} // namespace DateTimePickers
