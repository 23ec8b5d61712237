/*
 * Creates the add/edit and detail screens and shows them above the caller. The screen is pushed
 * onto the ScreenStack that `from` belongs to; without one, it is shown as its own window, sized
 * like the caller's window.
 */
#include "ui/payment/payment_navigation.h"

#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/widgets/screen_stack.h"

void showScreenOnTop(QWidget* from, QWidget* screen) {
    if (ScreenStack* stack = from ? ScreenStack::of(from) : nullptr) {
        stack->push(screen);
        return;
    }
    // Without a stack nothing owns the parentless screen, so it deletes itself when closed.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (from)
        screen->resize(from->window()->size());
    screen->show();
}

AddEditPaymentScreen* openAddPaymentScreen(QWidget* from, PaymentRepository& repository,
                                           const std::optional<PaymentItem>& item) {
    auto* screen = new AddEditPaymentScreen(repository, item);
    showScreenOnTop(from, screen);
    return screen;
}

PaymentDetailScreen* openPaymentDetailScreen(QWidget* from, PaymentRepository& repository,
                                             const PaymentItem& item) {
    auto* screen = new PaymentDetailScreen(repository, item);
    showScreenOnTop(from, screen);
    return screen;
}
