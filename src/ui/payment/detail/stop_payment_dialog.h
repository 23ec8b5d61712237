#pragma once

#include "data/models/payment_item.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// Early close of a plan: the user picks the instalment from which every remaining one is
// cancelled. Offers the pending instalments; `confirmed` carries the chosen number.
class StopPaymentDialog : public QDialog {
    Q_OBJECT

public:
    explicit StopPaymentDialog(const PaymentItem& item, QWidget* parent = nullptr);

    QComboBox* numberList() const { return m_numbers; }
    int chosenNumber() const { return m_chosen; }
    QPushButton* confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void confirmed(int number);

private:
    QComboBox* m_numbers;
    QPushButton* m_confirm;
    int m_chosen = 1;
};
