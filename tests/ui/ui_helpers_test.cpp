/*
 * Tests three shared widgets: the date picker's clamping and dialog, ConfirmDialog's answers and
 * its one-shot seam, and BottomSheet's placement and backdrop close. pickDate and ask block in a
 * modal loop. Before each such call, onNextDialog queues a zero-delay timer; it fires inside that
 * loop and drives whatever modal dialog is active. A call made without first arming onNextDialog
 * (or the seam) would block the test.
 */
#include "support/waits.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `drive` on the modal dialog as soon as it is open.
void onNextDialog(std::function<void(QDialog*)> drive) {
    // A zero-delay singleShot runs on the next event-loop pass, which is the modal dialog's own
    // exec loop. ASSERT_NE inside the lambda only leaves the lambda.
    QTimer::singleShot(0, qApp, [drive] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
}

TEST(DateTimePickers, datePickerKeepsToItsRange) {
    QWidget window;
    window.show();
    const QDate first(2025, 1, 1), last(2025, 12, 31);
    // Clamping: before the range gives first, after it gives last, and an invalid date gives
    // first.
    EXPECT_EQ(DateTimePickers::clampDate(QDate(2024, 6, 1), first, last), first);
    EXPECT_EQ(DateTimePickers::clampDate(QDate(2026, 6, 1), first, last), last);
    EXPECT_EQ(DateTimePickers::clampDate({}, first, last), first);

    onNextDialog([](QDialog* dialog) {
        auto* calendar = dialog->findChild<QCalendarWidget*>();
        EXPECT_EQ(calendar->selectedDate(), QDate(2025, 12, 31)); // opened clamped
        EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
        calendar->setSelectedDate(QDate(2026, 3, 1)); // outside: refused
        calendar->setSelectedDate(QDate(2025, 3, 15));
        dialog->accept();
    });
    // Opened with 2027-01-01, the calendar starts at last (2025-12-31). 2026-03-01 is refused, so
    // the accepted result is the 2025-03-15 chosen next.
    EXPECT_EQ(DateTimePickers::pickDate(&window, QDate(2027, 1, 1), first, last),
              QDate(2025, 3, 15));

    onNextDialog([](QDialog* dialog) { dialog->reject(); });
    // A rejected dialog yields an empty optional rather than a date.
    EXPECT_FALSE(DateTimePickers::pickDate(&window, first, first, last).has_value());
}

TEST(ConfirmDialog, escapeCancelsAndTheSeamAnswersOnce) {
    QWidget window;
    window.show();
    onNextDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(
        ConfirmDialog::ask(&window, {QStringLiteral("Sil"), QStringLiteral("Emin misiniz?")}));
    onNextDialog([](QDialog* dialog) { dialog->accept(); });
    EXPECT_TRUE(
        ConfirmDialog::ask(&window, {QStringLiteral("Sil"), QStringLiteral("Emin misiniz?")}));

    // The seam answers the next ask without opening a dialog; no onNextDialog is armed here, so a
    // shown dialog would hang. The following call shows that the seam is consumed.
    ConfirmDialog::setNextAnswer(true);
    EXPECT_TRUE(ConfirmDialog::ask(&window, {}));
    onNextDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(ConfirmDialog::ask(&window, {})); // the seam answered only once
}

TEST(BottomSheet, risesFromTheBottomAndClosesOnTheBackdrop) {
    QWidget window;
    window.resize(900, 700);
    window.show();
    QPointer<BottomSheet> sheet =
        BottomSheet::open(&window, new QLabel(QStringLiteral("Aktarım seçenekleri")));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waits::animationsSettled(sheet));
    // The panel is the content's parent. QRect::bottom() is top + height - 1, so 699 means it
    // touches the bottom of the 700-pixel-high window.
    const QRect panel = sheet->content()->parentWidget()->geometry();
    EXPECT_EQ(panel.bottom(), 699);
    // The window is 900 wide, but the panel's width is capped at 640.
    EXPECT_LE(panel.width(), 640);

    // A click inside the panel keeps it; one on the backdrop closes it.
    QMouseEvent inside(QEvent::MouseButtonPress, QPointF(panel.center()), QPointF(panel.center()),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the inside press is handled before the outside one is sent.
    QApplication::sendEvent(sheet, &inside);
    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &outside);
    // The QPointer goes null once the sheet is deleted, and waits::until polls because the close
    // is not immediate.
    EXPECT_TRUE(waits::until([&] { return sheet.isNull(); }));
}

} // namespace
