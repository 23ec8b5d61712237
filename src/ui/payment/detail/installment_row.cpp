/*
 * Builds one instalment row from a PaymentItem and an Installment: a disc with the number or a
 * cross, a title with an optional stopped badge, dated lines, the amount, an action button and a
 * menu button. A cancelled instalment gets a reopen button and a menu with only the resume entry.
 * Any other instalment gets a pay/unpay button and menu entries for a custom alert, for cancelling
 * it, and for cancelling it together with all later ones. Each button and menu entry only emits a
 * signal carrying the stored id or the instalment number; the row itself never changes data.
 * lineTexts reads the title and line labels back by object name.
 */
#include "ui/payment/detail/installment_row.h"

#include "core/utils/currency_formatter.h"
#include "ui/payment/payment_display.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/form_widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Menus read "&" as the mark of a keyboard shortcut; the program's texts mean the character.
QString menuText(QString text) {
    // For example, 'Sesli & E-Posta' becomes 'Sesli && E-Posta', which the menu draws as a single
    // ampersand with no shortcut.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A small line under the title; `tone` (when given) colours it and its icon.
QLabel* line(const QString& text, const char* tone, QWidget* parent, const QString& iconName = {}) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("installmentLine"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    Style::setRole(label, Style::Role::smallText);
    // A null tone keeps the default text colour.
    if (tone)
        Style::setTone(label, tone);
    if (iconName.isEmpty())
        return label;
    // The icon sits in front of the text inside one widget so the row stays a list of lines.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QLabel* icon = Icons::label(iconName, 14, box);
    if (tone)
        Style::setTone(icon, tone);
    row->addWidget(icon);
    label->setParent(box);
    row->addWidget(label, 1);
    // The box pointer is stored on the label so callers still hold one QLabel per line, and placed
    // can find the widget to lay out.
    label->setProperty("iconBox", QVariant::fromValue<QObject*>(box));
    return label;
}

// Returns the icon wrapper for a label made with an icon, and the label itself otherwise. A plain
// label has no such property, so the cast is skipped.
QWidget* placed(QLabel* label) {
    if (auto* box = label->property("iconBox").value<QObject*>())
        return qobject_cast<QWidget*>(box);
    return label;
}

} // namespace

InstallmentRow::InstallmentRow(const PaymentItem& item, const Installment& installment,
                               QWidget* parent)
    : QFrame(parent)
    , m_id(installment.id) {
    // Named by number, for example installmentRow3, so each row can be found by its instalment
    // number.
    setObjectName(QStringLiteral("installmentRow%1").arg(installment.installmentNumber));
    setAttribute(Qt::WA_StyledBackground);
    const bool cancelled = installment.isCancelled;
    const bool paid = installment.isPaid;
    Style::setRole(this, Style::Role::card);
    if (cancelled)
        Style::setTone(this, "cancelled");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 2, 10);
    row->setSpacing(8);

    auto* circle = new QLabel(this);
    circle->setObjectName(QStringLiteral("installmentCircle"));
    circle->setFixedSize(38, 38);
    circle->setAlignment(Qt::AlignCenter);
    Style::setRole(circle, Style::Role::numberDisc);
    if (cancelled) {
        Icons::setGlyph(circle, QStringLiteral("close"), 20);
        // The disc size is set again after setGlyph, so the cross disc keeps the same 38 by 38 box
        // as the number disc.
        circle->setFixedSize(38, 38);
        Style::setTone(circle, "cancelled");
    } else {
        circle->setText(QString::number(installment.installmentNumber));
        Style::setTone(circle, paid ? "paid" : "pending");
    }
    row->addWidget(circle, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // The badge moves under the title when the row is narrow.
    auto* titleBox = new QWidget(this);
    auto* titleRow = new FlowLayout(titleBox, 8);
    auto* title = new QLabel(QStringLiteral("Taksit %1 / %2")
                                 .arg(installment.installmentNumber)
                                 .arg(installment.totalInstallments),
                             titleBox);
    title->setObjectName(QStringLiteral("installmentTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Paid and cancelled titles are struck through. The amount is struck through only for
    // cancelled instalments.
    titleFont.setStrikeOut(paid || cancelled);
    title->setFont(titleFont);
    if (cancelled)
        Style::setTone(title, "grey");
    titleRow->addWidget(title);
    if (cancelled) {
        QLabel* stopped = FormWidgets::badge(QStringLiteral("DURDURULDU"), "stopped", titleBox);
        stopped->setObjectName(QStringLiteral("stoppedBadge"));
        titleRow->addWidget(stopped);
    }
    texts->addWidget(titleBox);

    QList<QLabel*> lines;
    lines.append(line(QStringLiteral("Son Ödeme: ") +
                          PaymentDisplay::date(installment.dueDate.localDate(),
                                               QStringLiteral("dd MMMM yyyy, dddd")),
                      cancelled ? "grey" : nullptr, this));
    // Each dated line needs both its flag and its date, so a paid instalment without a paid date
    // shows no paid line.
    if (paid && installment.paidDate) {
        lines.append(
            line(QStringLiteral("Ödendi: ") + PaymentDisplay::localDateTime(*installment.paidDate),
                 "paid", this));
    }
    if (cancelled && installment.cancelledDate) {
        lines.append(
            line(QStringLiteral("Durduruldu: ") +
                     installment.cancelledDate->localDate().toString(QStringLiteral("dd.MM.yyyy")),
                 "danger", this));
    }
    // The voice line needs a stored alert date; the switch alone shows nothing.
    if (installment.isVoiceAlertEnabled && installment.customAlertDate) {
        lines.append(line(QStringLiteral("Sesli Alarm: ") +
                              PaymentDisplay::localDateTime(*installment.customAlertDate),
                          "info", this, QStringLiteral("volume_up")));
    }
    // An empty stored address counts as no address.
    if (installment.isEmailAlertEnabled && installment.alertEmail &&
        !installment.alertEmail->isEmpty()) {
        lines.append(line(QStringLiteral("E-Posta: ") + *installment.alertEmail, "teal", this,
                          QStringLiteral("mail")));
    }
    // Lines are laid out in the order they were appended: due, paid, stopped, voice, e-mail.
    for (QLabel* label : lines)
        texts->addWidget(placed(label));
    row->addLayout(texts, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* amount = new QLabel(CurrencyFormatter::format(installment.amount, item.currency), this);
    amount->setObjectName(QStringLiteral("installmentAmount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont amountFont = amount->font();
    amountFont.setBold(true);
    amountFont.setStrikeOut(cancelled);
    amount->setFont(amountFont);
    if (cancelled)
        Style::setTone(amount, "grey");
    right->addWidget(amount);

    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("installmentAction"));
    m_action->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_action, Style::Role::rowAction);
    if (cancelled) {
        m_action->setText(QStringLiteral("AÇ"));
        Style::setTone(m_action, "resume");
        // Reopening from this button sends the same request as the menu's resume entry.
        connect(m_action, &QPushButton::clicked, this, [this] { Q_EMIT resumeRequested(m_id); });
    } else {
        m_action->setText(paid ? QStringLiteral("ÖDENDİ") : QStringLiteral("ÖDE"));
        Style::setTone(m_action, paid ? "paid" : "pay");
        // paid is captured at build time, and a click asks for its opposite, so an unpaid row asks
        // for paid = true. A second click asks for the same state again until the row is rebuilt.
        connect(m_action, &QPushButton::clicked, this,
                [this, paid] { Q_EMIT togglePaidRequested(m_id, !paid); });
    }
    right->addWidget(m_action, 0, Qt::AlignRight);
    row->addLayout(right);

    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("installmentMenuButton"));
    m_more->setFont(Icons::font(22));
    m_more->setText(QStringLiteral("more_vert"));
    m_more->setToolTip(QStringLiteral("Diğer işlemler"));
    m_more->setAccessibleName(QStringLiteral("Taksit işlemleri"));
    m_more->setAutoRaise(true);
    // Sized for the glyph: the size hint measures the ligature's name, which took the room of
    // the texts and pushed a row with a long address past a phone's width.
    m_more->setFixedWidth(36);
    // InstantPopup opens the menu on press, without a separate arrow area.
    m_more->setPopupMode(QToolButton::InstantPopup);
    Style::setRole(m_more, Style::Role::menuButton);
    // Parented to the button, so the menu is deleted together with the row.
    m_menu = new QMenu(m_more);
    // Copied out for the lambda, because stop-from-here is asked for by number rather than by id.
    const int number = installment.installmentNumber;
    if (cancelled) {
        QAction* resume = m_menu->addAction(Icons::icon(QStringLiteral("replay"), AppColors::info),
                                            QStringLiteral("Taksiti Yeniden Aktifleştir"));
        // Each action carries a data string, so code can pick an entry from menu() without
        // matching its visible text.
        resume->setData(QStringLiteral("resume_this"));
        connect(resume, &QAction::triggered, this, [this] { Q_EMIT resumeRequested(m_id); });
    } else {
        QAction* alert =
            m_menu->addAction(Icons::icon(QStringLiteral("alarm_add"), AppColors::info),
                              menuText(QStringLiteral("Sesli & E-Posta Alarmı Kur")));
        alert->setData(QStringLiteral("custom_alert"));
        connect(alert, &QAction::triggered, this, [this] { Q_EMIT customAlertRequested(m_id); });
        QAction* cancel =
            m_menu->addAction(Icons::icon(QStringLiteral("block"), AppColors::warning),
                              QStringLiteral("Bu Taksiti Durdur / Kapat"));
        cancel->setData(QStringLiteral("cancel_this"));
        connect(cancel, &QAction::triggered, this, [this] { Q_EMIT cancelRequested(m_id); });
        QAction* fromHere =
            m_menu->addAction(Icons::icon(QStringLiteral("stop_circle"), AppColors::error),
                              QStringLiteral("%1. ve Sonraki Taksitleri Kapat").arg(number));
        fromHere->setData(QStringLiteral("cancel_from_here"));
        connect(fromHere, &QAction::triggered, this,
                [this, number] { Q_EMIT stopFromHereRequested(number); });
    }
    m_more->setMenu(m_menu);
    row->addWidget(m_more, 0, Qt::AlignVCenter);
}

// Searches all descendant labels recursively, so lines inside icon wrappers are included. Labels
// are selected only by object name, which leaves out the badge, the disc and the amount.
QStringList InstallmentRow::lineTexts() const {
    QStringList texts;
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->objectName() == u"installmentTitle" || label->objectName() == u"installmentLine")
            texts.append(label->text());
    }
    return texts;
}
