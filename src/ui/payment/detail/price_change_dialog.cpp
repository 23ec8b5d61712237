/*
 * Builds the price-change dialog, which has an amount field, an effective-date box and an info
 * line counting the unpaid instalments that would take the new amount. The constructor seeds the
 * date from PriceChange::defaultEffectiveDate, falling back to today, and then calls refresh.
 * refresh redraws the date box and the info line, and it enables Kaydet only when that count is
 * above zero. Picking a date or calling setEffectiveDate reruns refresh. saveChange reads the
 * amount and passes it, with the date, to the injected save function. It then either shows the
 * failure in the red line or accepts the dialog and emits priceChanged with a summary message.
 */
#include "ui/payment/detail/price_change_dialog.h"

#include "core/utils/amount_text.h"
#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/errors.h"
#include "data/repositories/price_change.h"
#include "ui/payment/payment_display.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/form_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Uses PaymentDisplay's Turkish locale, so the month and weekday appear as Turkish names: a
// two-digit day, the full month name, the year and the full weekday.
QString dayText(QDate date) {
    return PaymentDisplay::turkish().toString(date, QStringLiteral("dd MMMM yyyy, dddd"));
}

} // namespace

PriceChangeDialog::PriceChangeDialog(const PaymentItem& item, SaveFunction save, QWidget* parent)
    : QDialog(parent)
    , m_item(item)
    , m_save(std::move(save))
    , m_date(PriceChange::defaultEffectiveDate(item).value_or(Clock::today())) {
    setObjectName(QStringLiteral("priceChangeDialog"));
    setWindowTitle(QStringLiteral("Fiyat Değişikliği"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(420);
    setMaximumWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addLayout(FormWidgets::dialogTitleRow(this, QStringLiteral("trending_up"),
                                                  QStringLiteral("Fiyat Değişikliği")));

    // current stays empty when no instalment is pending, so the summary then shows only the title;
    // otherwise the amount goes on a second line.
    QString current;
    if (const std::optional<Installment> next = item.nextPendingInstallment())
        current = QStringLiteral("\nŞu anki taksit tutarı: ") +
                  CurrencyFormatter::format(next->amount, item.currency);
    auto* summary = new QLabel(item.title + current, this);
    summary->setObjectName(QStringLiteral("priceSummary"));
    // Plain text keeps a title that contains markup characters from being rendered as rich text.
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    layout->addWidget(FormWidgets::divider(this));

    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("newAmountField"));
    m_amount->setPlaceholderText(QStringLiteral("Örn. 229,99"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* amountRow = new QWidget(this);
    auto* amountLine = new QHBoxLayout(amountRow);
    amountLine->setContentsMargins(0, 0, 0, 0);
    amountLine->addWidget(m_amount, 1);
    auto* symbol = new QLabel(CurrencyFormatter::symbol(item.currency), amountRow);
    Style::setRole(symbol, Style::Role::strong);
    amountLine->addWidget(symbol);
    layout->addWidget(FormWidgets::labelled(QStringLiteral("Yeni taksit tutarı"), amountRow, this));
    // Editing the amount hides the red line left by a failed save, so an old reason does not sit
    // under corrected input.
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        m_error->clear();
        m_error->hide();
    });

    m_dateBox = new QPushButton(this);
    m_dateBox->setObjectName(QStringLiteral("effectiveDateBox"));
    m_dateBox->setCursor(Qt::PointingHandCursor);
    m_dateBox->setIconSize(QSize(20, 20));
    Style::setRole(m_dateBox, Style::Role::pickerBox);
    connect(m_dateBox, &QPushButton::clicked, this, &PriceChangeDialog::pickDate);
    layout->addWidget(FormWidgets::labelled(QStringLiteral("Geçerlilik tarihi"), m_dateBox, this));

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("priceInfo"));
    m_info->setWordWrap(true);
    Style::setRole(m_info, Style::Role::caption);
    layout->addWidget(m_info);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("priceError"));
    m_error->setWordWrap(true);
    Style::setRole(m_error, Style::Role::errorText);
    m_error->hide();
    layout->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = makeFlatButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = makeFilledButton(QStringLiteral("Kaydet"), "success", this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setIcon(Icons::icon(QStringLiteral("check"), AppColors::onFill));
    m_confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { saveChange(); });
    // refresh writes to m_dateBox, m_info and m_confirm, so it can only run once all three exist.
    refresh();
    m_amount->setFocus();
}

void PriceChangeDialog::setEffectiveDate(QDate date) {
    m_date = date;
    refresh();
}

QString PriceChangeDialog::infoText() const {
    return m_info->text();
}

// Reports the error only while the red line is shown; a hidden line counts as no error.
QString PriceChangeDialog::errorText() const {
    return m_error->isVisible() ? m_error->text() : QString();
}

// The picker range runs from the earliest to the latest instalment due date, widened to include
// the current date. For example, dues from 1 March to 1 June with m_date on 15 January give 15
// January to 1 June. With no instalments the range is just m_date. Cancelling the picker leaves
// the date unchanged.
void PriceChangeDialog::pickDate() {
    QDate first = m_date;
    QDate last = m_date;
    for (const Installment& installment : m_item.installments) {
        const QDate due = installment.dueDate.localDate();
        first = std::min(first, due);
        last = std::max(last, due);
    }
    if (const std::optional<QDate> day = DateTimePickers::pickDate(m_dateBox, m_date, first, last))
        setEffectiveDate(*day);
}

void PriceChangeDialog::refresh() {
    m_dateBox->setText(dayText(m_date));
    m_dateBox->setIcon(Icons::icon(QStringLiteral("calendar_month"), QPalette::Link));
    // affectedCount drives both the info text and the Kaydet button; a date after the last unpaid
    // instalment gives 0, which shows the nothing-to-change line and disables saving.
    const int count = PriceChange::affectedCount(m_item, m_date);
    m_info->setText(count > 0 ? QStringLiteral("Bu tarihten itibaren %1 ödenmemiş taksit yeni "
                                               "tutarı alacak; ödenmiş taksitler değişmez.")
                                    .arg(count)
                              : QStringLiteral("Bu tarihten itibaren ödenmemiş taksit yok."));
    m_confirm->setEnabled(count > 0);
}

bool PriceChangeDialog::saveChange() {
    // Text that AmountText::read cannot parse gives no value; zero and negative amounts are
    // refused in the same way, before save is ever called.
    const std::optional<double> amount = AmountText::read(m_amount->text());
    QString problem;
    if (!amount || *amount <= 0) {
        problem = QStringLiteral("Geçerli bir tutar girin (örnek: 229,99).");
    } else {
        // The save function reports failure by throwing; any std::exception becomes the shown
        // message and the dialog stays open for another try.
        try {
            m_save(*amount, m_date);
        } catch (const std::exception& error) {
            problem = ::errorText(error);
        }
    }
    if (!problem.isEmpty()) {
        m_error->setText(problem);
        m_error->show();
        return false;
    }
    // Only reached when problem is empty, which means amount held a positive value and save
    // returned normally.
    const QString message =
        QStringLiteral("Fiyat değişikliği kaydedildi: %1 tarihinden itibaren %2.")
            .arg(m_date.toString(QStringLiteral("dd.MM.yyyy")),
                 CurrencyFormatter::format(*amount, m_item.currency));
    // The dialog is accepted before priceChanged is emitted, so receivers see it already closed.
    accept();
    Q_EMIT priceChanged(message);
    return true;
}
