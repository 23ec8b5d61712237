#pragma once

#include "data/models/payment_item.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Fiyat Değişikliği": a new instalment amount from a chosen date on. The unpaid instalments
// due on or after the date take it; the line under the fields says how many. Saving runs
// `save`; a failure stays in the dialog as a red line.
class PriceChangeDialog : public QDialog {
    Q_OBJECT

public:
    // Throws (KavrelError) with the message to show when the change cannot be saved.
    using SaveFunction = std::function<void(double amount, QDate effectiveDate)>;

    PriceChangeDialog(const PaymentItem& item, SaveFunction save, QWidget* parent = nullptr);

    QLineEdit* amountField() const { return m_amount; }
    QPushButton* dateBox() const { return m_dateBox; }
    QPushButton* confirmButton() const { return m_confirm; }
    QDate effectiveDate() const { return m_date; }
    void setEffectiveDate(QDate date);
    // The line under the fields: how many instalments change, or why nothing can.
    QString infoText() const;
    QString errorText() const;

    // Saves when the input reads; false (and the reason shown) otherwise.
    bool saveChange();

Q_SIGNALS:
    // After a successful save, with the message for the screen.
    void priceChanged(const QString& message);

private:
    void pickDate();
    void refresh();

    PaymentItem m_item;
    SaveFunction m_save;
    QDate m_date;
    QLineEdit* m_amount;
    QPushButton* m_dateBox;
    QLabel* m_info;
    QLabel* m_error;
    QPushButton* m_confirm;
};
