/*
 * Builds the early-close dialog for a plan: an explanation, a list of the instalments that are
 * neither paid nor cancelled, and Vazgeç and Durdur ve Kapat buttons. Each list entry carries its
 * instalment number as item data. m_chosen follows the current entry and starts at the first one,
 * or at 1 when the list is empty. Confirming emits confirmed with m_chosen and then accepts the
 * dialog, which deletes itself on close.
 */
#include "ui/payment/detail/stop_payment_dialog.h"

#include "core/utils/currency_formatter.h"
#include "ui/payment/payment_display.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/page_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StopPaymentDialog::StopPaymentDialog(const PaymentItem& item, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ödemeyi Durdur / Kapat"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(400);
    setMaximumWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    QLabel* icon = Icons::label(QStringLiteral("pause_circle"), 26, this);
    Style::setTone(icon, "warning");
    titleRow->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Ödemeyi Durdur / Kapat"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    Style::setRole(title, Style::Role::title);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    auto* text = new QLabel(QStringLiteral("\"%1\" için erken sonlandırma işlemi:\nSeçilen aydan "
                                           "itibaren kalan tüm taksitler kapatılacak, "
                                           "hatırlatıcılar iptal edilecek ve borç listesinden "
                                           "çıkarılacaktır.")
                                .arg(item.title),
                            this);
    text->setObjectName(QStringLiteral("dialogText"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* question = new QLabel(QStringLiteral("Hangi taksitten itibaren kapatılsın?"), this);
    Style::setRole(question, Style::Role::subheading);
    layout->addWidget(question);

    m_numbers = new QComboBox(this);
    m_numbers->setObjectName(QStringLiteral("stopNumberList"));
    // Paid and cancelled instalments are skipped. For example, with 1–3 paid and 4–6 pending, the
    // list offers 4, 5 and 6, each labelled with its number and formatted amount.
    for (const Installment& installment : item.installments) {
        if (installment.isPaid || installment.isCancelled)
            continue;
        m_numbers->addItem(QStringLiteral("%1. Taksit ve Sonrası (%2)")
                               .arg(installment.installmentNumber)
                               .arg(CurrencyFormatter::format(installment.amount, item.currency)),
                           installment.installmentNumber);
    }
    PageParts::keepWheelForPage(m_numbers);
    // An empty list leaves m_chosen at 1; otherwise it takes the number stored on the first entry.
    m_chosen = m_numbers->count() > 0 ? m_numbers->itemData(0).toInt() : 1;
    // index is -1 when the list has no current entry; that case leaves m_chosen as it was.
    connect(m_numbers, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_chosen = m_numbers->itemData(index).toInt();
    });
    layout->addWidget(m_numbers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = makeFlatButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = makeFilledButton(QStringLiteral("Durdur ve Kapat"), "warning", this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    // Only the cancel button is the default, so pressing Enter rejects the dialog rather than
    // confirming.
    cancel->setDefault(true); // Enter never stops a plan
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal goes out before accept, so the receiver gets the number while the dialog is still
    // open.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        Q_EMIT confirmed(m_chosen);
        accept();
    });
}
