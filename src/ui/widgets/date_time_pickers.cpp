#include "ui/widgets/date_time_pickers.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

QDialogButtonBox* buttons(QDialog* dialog) {
    auto* box = new QDialogButtonBox(dialog);
    box->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    QPushButton* ok = box->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace

std::optional<QDate> pickDateDialog(QWidget* parent, QDate first, QDate initial, QDate last) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Tarih Seçin"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("pickerCalendar"));
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(initial, first, last));
    layout->addWidget(calendar);
    layout->addWidget(buttons(&dialog));
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

std::optional<QTime> pickTimeDialog(QWidget* parent, QTime initial) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Saat Seçin"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QTimeEdit(initial, &dialog);
    edit->setObjectName(QStringLiteral("pickerTime"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    layout->addWidget(edit);
    layout->addWidget(buttons(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->time();
}

DateTimePickers DateTimePickers::dialogs() {
    return {&pickDateDialog, &pickTimeDialog};
}
