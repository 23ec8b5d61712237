#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `drive` on the modal dialog as soon as it is open.
void onNextDialog(std::function<void(QDialog*)> drive) {
    QTimer::singleShot(0, qApp, [drive] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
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

    ConfirmDialog::setNextAnswer(true);
    EXPECT_TRUE(ConfirmDialog::ask(&window, {}));
    onNextDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(ConfirmDialog::ask(&window, {})); // the seam answered only once
}

TEST(BottomSheet, risesFromTheBottomAndClosesOnTheBackdrop) {
    QWidget window;
    window.resize(900, 700);
    window.show();
    QPointer<BottomSheet> sheet = BottomSheet::open(&window, QStringLiteral("sheet"));
    ASSERT_TRUE(sheet);
    sheet->contentLayout()->addWidget(new QLabel(QStringLiteral("Aktarım seçenekleri")));
    sheet->relayout();
    for (int i = 0; i < 40 && sheet->panel()->geometry().bottom() != 699; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    const QRect panel = sheet->panel()->geometry();
    EXPECT_EQ(panel.bottom(), 699);
    EXPECT_LE(panel.width(), 640);

    // A click inside the panel keeps it; one on the backdrop closes it.
    QMouseEvent inside(QEvent::MouseButtonPress, QPointF(panel.center()), QPointF(panel.center()),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &inside);
    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &outside);
    for (int i = 0; i < 60 && sheet; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(10);
    }
    EXPECT_FALSE(sheet);
}

} // namespace
