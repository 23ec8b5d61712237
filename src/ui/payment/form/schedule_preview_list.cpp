/*
 * Shows the instalment schedule as a scrollable list of rows, each with its number, due date and
 * amount. In a schedule of more than one row, the last row is tagged and toned as the end.
 * showSchedule builds a key from its inputs and rebuilds every row only when that key changes. It
 * fills the row container the constructor sets up.
 */
#include "ui/payment/form/schedule_preview_list.h"

#include "core/utils/currency_formatter.h"
#include "ui/payment/form/payment_form_fields.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/form_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SchedulePreviewList::SchedulePreviewList(QWidget* parent)
    : QScrollArea(parent) {
    // The rows widget follows the viewport's width, and with the horizontal bar off, long date
    // texts wrap instead of scrolling sideways.
    setWidgetResizable(true);
    setMaximumHeight(140);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("previewRows"));
    auto* layout = new QVBoxLayout(m_rows);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(4);
    setWidget(m_rows);
}

void SchedulePreviewList::showSchedule(const QList<Installment>& schedule, bool amountsKnown,
                                       const QString& currency) {
    const int n = int(schedule.size());
    // The key holds whether amounts are known, the currency, and each instalment's Julian day and
    // amount to two decimals, so an identical schedule skips the rebuild.
    QString key = QString::number(amountsKnown) + currency;
    for (const Installment& installment : std::as_const(schedule))
        key += QStringLiteral("|%1:%2")
                   .arg(installment.dueDate.localDate().toJulianDay())
                   .arg(installment.amount, 0, 'f', 2);
    if (key == m_key)
        return;
    m_key = key;

    auto* layout = qobject_cast<QVBoxLayout*>(m_rows->layout());
    // Every previous row is removed; both the widget and the layout item are deleted, since takeAt
    // only detaches them from the layout.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int k = 1; k <= n; ++k) {
        // A single-row schedule has no end row, so a one-time debt gets no end tag or success
        // tone.
        const bool last = k == n && n > 1;
        auto* row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("previewRow%1").arg(k));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(8);
        auto* number = new QLabel(QString::number(k), row);
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(24, 24);
        Style::setRole(number, Style::Role::previewNumber);
        if (last)
            Style::setTone(number, "success");
        line->addWidget(number);
        const Installment& installment = schedule[k - 1];
        auto* date =
            new QLabel(QStringLiteral("%1. Taksit: %2")
                           .arg(k)
                           .arg(PaymentFormFields::shortDate(installment.dueDate.localDate())),
                       row);
        date->setObjectName(QStringLiteral("previewDate"));
        date->setWordWrap(true);
        line->addWidget(date, 1);
        if (last) {
            QLabel* tag = FormWidgets::badge(QStringLiteral("Bitiş"), "success", row);
            tag->setObjectName(QStringLiteral("endTag"));
            line->addWidget(tag);
        }
        auto* value =
            new QLabel(amountsKnown ? CurrencyFormatter::format(installment.amount, currency)
                                    : QStringLiteral("—"),
                       row);
        value->setObjectName(QStringLiteral("previewAmount"));
        line->addWidget(value);
        if (last) {
            for (QLabel* label : {date, value}) {
                Style::setRole(label, Style::Role::strong);
                Style::setTone(label, "success");
            }
        }
        layout->addWidget(row);
        // Shown now, not when the event loop gets to it: the height below counts only rows
        // that are not hidden, and a new child of a shown widget starts hidden.
        row->show();
    }
    // As tall as the rows need, at most 140 pixels; longer lists scroll.
    setFixedHeight(qMin(140, layout->sizeHint().height() + 2));
}
