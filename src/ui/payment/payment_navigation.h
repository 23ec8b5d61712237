#pragma once

#include "data/models/payment_item.h"

#include <optional>

class AddEditPaymentScreen;
class PaymentDetailScreen;
class PaymentRepository;
class QWidget;

// Opening the payment screens on top of the screen `from` is shown in. Outside a screen
// stack (a test, a bare window) the screen becomes a window of its own.
void showScreenOnTop(QWidget* from, QWidget* screen);
AddEditPaymentScreen* openAddPaymentScreen(QWidget* from, PaymentRepository& repository,
                                           const std::optional<PaymentItem>& item = std::nullopt);
PaymentDetailScreen* openPaymentDetailScreen(QWidget* from, PaymentRepository& repository,
                                             const PaymentItem& item);
