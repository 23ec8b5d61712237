#pragma once

#include "core/utils/date_time.h"
#include "data/models/payment_item.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class SwitchRow;

// The own alert of one instalment: a dated voice alarm and an e-mail address. Saving calls
// `save`; the dialog closes only when it succeeds.
class CustomAlertDialog : public QDialog {
    Q_OBJECT

public:
    struct Values {
        DateTime alertDate;
        bool voice = false;
        bool email = false;
        QString addressText; // as typed
    };
    // Stores the values; false (or an exception) keeps the dialog open.
    using SaveFunction = std::function<bool(const Values&)>;

    CustomAlertDialog(const PaymentItem& item, const Installment& installment,
                      const QString& defaultAddress, SaveFunction save, QWidget* parent = nullptr);

    // The alert date when the instalment has none: the day before the due date, same time;
    // when that has passed (an overdue instalment), the next full hour from now.
    static DateTime defaultAlertDate(const Installment& installment);
    // Whether the e-mail switch may be saved with `addressText` (trimmed, one "@", a dot after).
    static bool isAddressValid(const QString& addressText);
    // "3. taksit için 🔊 Sesli Alarm ve 📧 E-Posta (a@b.c) ayarlandı!"
    static QString confirmationText(int number, const Values& values);

    Values values() const;
    QString alertDateText() const;
    void pickAlertDate();
    // True when the values were stored and the dialog closed.
    bool saveAlert();

    SwitchRow* voiceSwitch() const { return m_voice; }
    SwitchRow* emailSwitch() const { return m_email; }
    QLineEdit* addressField() const { return m_address; }

Q_SIGNALS:
    void alertSaved(const QString& message);

private:
    void refresh();

    SaveFunction m_save;
    int m_number;
    DateTime m_alertDate;
    QTime m_alertTime;
    QPushButton* m_dateBox;
    SwitchRow* m_voice;
    SwitchRow* m_email;
    QWidget* m_addressBox;
    QLineEdit* m_address;
    QLabel* m_addressError;
};
