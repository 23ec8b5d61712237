/*
 * Builds the modal dialog that edits one instalment's own reminder: an alert date and time, a
 * voice switch, and an e-mail switch with an address field. The constructor seeds m_alertDate from
 * the instalment's stored alert, or from defaultAlertDate when there is none. refresh redraws the
 * date button and shows the address box only while the e-mail switch is on. pickAlertDate runs a
 * date picker and then a time picker, and rebuilds m_alertDate from both. saveAlert checks the
 * address and passes values() to the save function; only when that returns true does it accept the
 * dialog and emit alertSaved with the text from confirmationText.
 */
#include "ui/payment/detail/custom_alert_dialog.h"

#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "ui/payment/payment_display.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Latest day the date picker offers; the earliest is today's date.
const QDate kLastAlertDay(2035, 1, 1);

} // namespace

CustomAlertDialog::CustomAlertDialog(const PaymentItem& item, const Installment& installment,
                                     const QString& defaultAddress, SaveFunction save,
                                     QWidget* parent)
    : QDialog(parent)
    , m_save(std::move(save))
    , m_number(installment.installmentNumber) {
    const QString title = QStringLiteral("%1. Taksit İçin Özel Uyarı").arg(m_number);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    // The dialog frees itself once it is closed, whether by accept or by reject.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(420);
    setMaximumWidth(520);

    // A stored alert is shown in local time. Otherwise the default is computed: for example, a due
    // time of 10.03 14:30 gives 09.03 14:30 if that moment is still ahead.
    m_alertDate = installment.customAlertDate ? installment.customAlertDate->toLocal()
                                              : defaultAlertDate(installment);
    // Hour and minute are kept apart so that picking a new day in pickAlertDate can reuse the
    // previous time. Seconds are dropped.
    m_alertTime = QTime(m_alertDate.hour(), m_alertDate.minute());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addLayout(FormWidgets::dialogTitleRow(this, QStringLiteral("alarm"), title));

    auto* summary = new QLabel(
        QStringLiteral("%1 (%2)\nSon Ödeme Tarihi: %3")
            .arg(item.title, CurrencyFormatter::format(installment.amount, item.currency),
                 installment.dueDate.localDate().toString(QStringLiteral("dd.MM.yyyy"))),
        this);
    summary->setObjectName(QStringLiteral("alertSummary"));
    summary->setWordWrap(true);
    layout->addWidget(summary);
    layout->addWidget(FormWidgets::divider(this));
    auto* dateCaption = new QLabel(QStringLiteral("1. Hatırlatma Tarihi ve Saati:"), this);
    Style::setRole(dateCaption, Style::Role::subheading);
    layout->addWidget(dateCaption);
    m_dateBox = new QPushButton(this);
    m_dateBox->setObjectName(QStringLiteral("alertDateBox"));
    m_dateBox->setCursor(Qt::PointingHandCursor);
    m_dateBox->setIconSize(QSize(20, 20));
    Style::setRole(m_dateBox, Style::Role::pickerBox);
    connect(m_dateBox, &QPushButton::clicked, this, &CustomAlertDialog::pickAlertDate);
    layout->addWidget(m_dateBox);

    m_voice =
        new SwitchRow(QStringLiteral("🔊 Sesli Alarm Bildirimi"),
                      QStringLiteral("Zamanı geldiğinde cihazda sesli alarm ve uyarı çalar"), this);
    m_voice->setObjectName(QStringLiteral("voiceSwitch"));
    m_voice->setChecked(installment.isVoiceAlertEnabled);
    layout->addWidget(m_voice);
    layout->addWidget(FormWidgets::divider(this));
    m_email =
        new SwitchRow(QStringLiteral("📧 E-Posta Hatırlatması"),
                      QStringLiteral("Bu taksit için belirttiğiniz adrese e-posta gönderir"), this);
    m_email->setObjectName(QStringLiteral("emailSwitch"));
    m_email->setChecked(installment.isEmailAlertEnabled);
    // Only the e-mail switch calls refresh, because it alone changes which widgets are shown.
    connect(m_email, &SwitchRow::toggled, this, &CustomAlertDialog::refresh);
    layout->addWidget(m_email);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("alertAddressField"));
    m_address->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // An address stored on the instalment wins over the default address, even when the stored one
    // is an empty string.
    m_address->setText(installment.alertEmail.value_or(defaultAddress));
    m_addressBox =
        FormWidgets::labelled(QStringLiteral("Hatırlatma E-Posta Adresi"), m_address, this);
    // The error label lives inside the labelled box, so hiding that box with the e-mail switch
    // also hides any error that is showing.
    m_addressError = new QLabel(QStringLiteral("Geçerli bir e-posta adresi girin."), m_addressBox);
    m_addressError->setObjectName(QStringLiteral("alertAddressError"));
    Style::setRole(m_addressError, Style::Role::errorText);
    m_addressError->hide();
    m_addressBox->layout()->addWidget(m_addressError);
    // Typing clears the error state raised by saveAlert. textEdited fires only on user edits, not
    // on setText.
    connect(m_address, &QLineEdit::textEdited, this, [this] {
        m_addressError->hide();
        Style::setInvalid(m_address, false);
    });
    layout->addWidget(m_addressBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = makeFlatButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Alarmı Kaydet"), "success", this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setIcon(Icons::icon(QStringLiteral("check"), AppColors::onFill));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The click ignores saveAlert's result; a failed save simply leaves the dialog open.
    connect(confirm, &QPushButton::clicked, this, [this] { saveAlert(); });
    // First draw of the date text and of the address box visibility, done after every widget it
    // touches exists.
    refresh();
}

DateTime CustomAlertDialog::defaultAlertDate(const Installment& installment) {
    // Calendar arithmetic, so a daylight-saving change cannot move it off the day before.
    const DateTime due = installment.dueDate.toLocal();
    // Keeps the due time of day on the previous calendar date. For example, a due time of 01.04
    // 09:00 gives 31.03 09:00.
    const DateTime dayBefore = DateTime::local(due.date().addDays(-1), due.microsOfDay());
    const DateTime now = Clock::now();
    // A day-before equal to now still counts as usable; only a strictly earlier one falls through.
    if (!(dayBefore < now))
        return dayBefore;
    // An alert in the past would never ring.
    const QDateTime next = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
    // Rebuilt as a local DateTime from its parts, with minutes and seconds set to zero.
    return DateTime::local(next.date().year(), next.date().month(), next.date().day(),
                           next.time().hour(), 0);
}

bool CustomAlertDialog::isAddressValid(const QString& addressText) {
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // Leading and trailing spaces are ignored here, which matches the trimmed address the screen's
    // save function stores.
    return address.match(addressText.trimmed()).hasMatch();
}

QString CustomAlertDialog::confirmationText(int number, const Values& values) {
    // With neither switch on, the text holds only the number and the closing phrase, with nothing
    // between them.
    QString text = QString::number(number) + QStringLiteral(". taksit için ");
    if (values.voice)
        text += QStringLiteral("🔊 Sesli Alarm");
    // The joiner appears only when both parts are present.
    if (values.voice && values.email)
        text += QStringLiteral(" ve ");
    if (values.email)
        text += QStringLiteral("📧 E-Posta (") + values.addressText + QLatin1Char(')');
    return text + QStringLiteral(" ayarlandı!");
}

CustomAlertDialog::Values CustomAlertDialog::values() const {
    // Reads the switches and the raw field text at call time; the address is not trimmed here.
    return {m_alertDate, m_voice->isChecked(), m_email->isChecked(), m_address->text()};
}

QString CustomAlertDialog::alertDateText() const {
    // Date and time are joined into a QDateTime so the Turkish locale can write the month out in
    // full.
    return PaymentDisplay::turkish().toString(QDateTime(m_alertDate.date(), m_alertDate.time()),
                                              QStringLiteral("dd MMMM yyyy - HH:mm"));
}

void CustomAlertDialog::refresh() {
    m_dateBox->setText(alertDateText());
    m_dateBox->setIcon(Icons::icon(QStringLiteral("calendar_month"), QPalette::Link));
    m_addressBox->setVisible(m_email->isChecked());
    // Resizes the dialog to fit after the address box is shown or hidden.
    adjustSize();
}

void CustomAlertDialog::pickAlertDate() {
    const std::optional<QDate> day =
        DateTimePickers::pickDate(m_dateBox, m_alertDate.date(), Clock::today(), kLastAlertDay);
    // Cancelling the date picker leaves the current alert unchanged.
    if (!day)
        return;
    const std::optional<QTime> time = DateTimePickers::pickTime(m_dateBox, m_alertTime);
    // Cancelling only the time picker still applies the new day, with the previous time.
    if (time)
        m_alertTime = QTime(time->hour(), time->minute());
    m_alertDate = DateTime::local(day->year(), day->month(), day->day(), m_alertTime.hour(),
                                  m_alertTime.minute());
    refresh();
}

bool CustomAlertDialog::saveAlert() {
    const Values current = values();
    // The address is checked only while e-mail is on. With e-mail off, any text passes, even an
    // empty field.
    if (current.email && !isAddressValid(current.addressText)) {
        m_addressError->show();
        Style::setInvalid(m_address, true);
        m_address->setFocus();
        adjustSize();
        return false;
    }
    bool stored = false;
    try {
        // A missing save function counts as a failed save, so the dialog stays open.
        stored = m_save && m_save(current);
    } catch (const std::exception& error) {
        // The dialog stays open with the user's input; nothing else to tell.
        logDiagnostic(QStringLiteral("Custom alert save error"), errorText(error));
    }
    // A false result and an exception both end here, leaving the dialog open with the input as
    // typed.
    if (!stored)
        return false;
    // The message is built first. accept then closes the dialog, and because of WA_DeleteOnClose
    // it is deleted later, after this call has emitted alertSaved.
    const QString message = confirmationText(m_number, current);
    accept();
    Q_EMIT alertSaved(message);
    return true;
}
