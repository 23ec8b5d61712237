#pragma once

#include "data/models/payment_item.h"

#include <QFrame>

class QPushButton;
class QToolButton;
class QMenu;

// One instalment on the payment detail screen: number circle, title, dated lines, amount,
// the pay / reopen button and the "more" menu. It only reports what the user chose.
class InstallmentRow : public QFrame {
    Q_OBJECT

public:
    InstallmentRow(const PaymentItem& item, const Installment& installment,
                   QWidget* parent = nullptr);

    const QString& installmentId() const { return m_id; }
    QPushButton* actionButton() const { return m_action; }
    QMenu* menu() const { return m_menu; }
    // The texts of the title and the lines under it, in order (for tests and accessibility).
    QStringList lineTexts() const;

Q_SIGNALS:
    void togglePaidRequested(const QString& installmentId, bool paid);
    void resumeRequested(const QString& installmentId);
    void cancelRequested(const QString& installmentId);
    void customAlertRequested(const QString& installmentId);
    void stopFromHereRequested(int number);

private:
    QString m_id;
    QPushButton* m_action = nullptr;
    QToolButton* m_more = nullptr;
    QMenu* m_menu = nullptr;
};
