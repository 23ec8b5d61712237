/*
 * Shows one payment item in detail and turns user actions into repository calls. The screen keeps
 * the item it was opened with and, on each rebuild, shows the repository's current copy of it,
 * falling back to the opening copy when the repository no longer has it. rebuild runs once at
 * construction and again on every repository changed signal, replacing the whole body: stopped
 * banner, summary, stop offer, price card, instalment rows, thresholds and notes. Row signals and
 * header buttons lead either to direct repository calls through runChange or to confirmation and
 * editor dialogs whose save paths call the repository. Each successful change then triggers the
 * next rebuild.
 */
#include "ui/payment/detail/payment_detail_screen.h"

#include "core/utils/currency_formatter.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/price_history.h"
#include "ui/payment/detail/custom_alert_dialog.h"
#include "ui/payment/detail/installment_row.h"
#include "ui/payment/detail/price_change_dialog.h"
#include "ui/payment/detail/stop_payment_dialog.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/payment/payment_display.h"
#include "ui/payment/payment_navigation.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/screen_header.h"
#include "ui/widgets/screen_stack.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A plain-text label with a role and, when given, a tone of its text colour.
QLabel* styled(const QString& text, const char* role, QWidget* parent, const char* tone = nullptr) {
    // Plain text, so titles and notes typed by the user are never read as rich text.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (role)
        Style::setRole(label, role);
    if (tone)
        Style::setTone(label, tone);
    return label;
}

// A caption over a value, aligned left or right.
QWidget* captioned(const QString& caption, QLabel* value, Qt::Alignment align, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(caption, box);
    Style::setRole(label, Style::Role::caption);
    label->setAlignment(align);
    // The value label is moved into the box, so the caption and the value share one aligned
    // column.
    value->setParent(box);
    value->setAlignment(align);
    value->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(value);
    return box;
}

} // namespace

PaymentDetailScreen::PaymentDetailScreen(PaymentRepository& repository, const PaymentItem& item,
                                         QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_input(item) {
    setObjectName(QStringLiteral("paymentDetailScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ScreenHeader(item.title, this);
    // Header buttons are created once; only the body below them is rebuilt.
    QToolButton* edit = m_header->addAction(QStringLiteral("edit"), QStringLiteral("Düzenle"));
    edit->setObjectName(QStringLiteral("editButton"));
    connect(edit, &QToolButton::clicked, this, &PaymentDetailScreen::editItem);
    QToolButton* remove = m_header->addAction(QStringLiteral("delete"), QStringLiteral("Sil"));
    remove->setObjectName(QStringLiteral("deleteButton"));
    Style::setTone(remove, "danger");
    connect(remove, &QToolButton::clicked, this, &PaymentDetailScreen::confirmDelete);
    layout->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget below hands the container to the scroll area.
    m_container = new QWidget;
    auto* centring = new QHBoxLayout(m_container);
    centring->setContentsMargins(12, 16, 12, 24);
    auto* column = new QWidget(m_container);
    // The column stops at 820 pixels wide. The stretches of 1 on each side, against 100 for the
    // column, keep it centred on wide windows.
    column->setMaximumWidth(820);
    m_containerLayout = new QVBoxLayout(column);
    m_containerLayout->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(1);
    centring->addWidget(column, 100);
    centring->addStretch(1);
    m_scroll->setWidget(m_container);
    layout->addWidget(m_scroll, 1);

    // Every repository change, whichever item it concerns, rebuilds this screen.
    connect(&m_repository, &PaymentRepository::changed, this, &PaymentDetailScreen::rebuild);
    rebuild();
}

PaymentItem PaymentDetailScreen::shownItem() const {
    // For example, after a delete findItem finds nothing, and the screen shows the copy it was
    // opened with.
    return m_repository.findItem(m_input.id).value_or(m_input);
}

void PaymentDetailScreen::rebuild() {
    const PaymentItem item = shownItem();
    // Updates the header title in place, found by its object name, because the header itself is
    // not rebuilt.
    if (auto* title = m_header->findChild<QLabel*>(QStringLiteral("screenTitle")))
        title->setText(item.title);

    // The old body may be the sender of the change that got us here: let it finish first.
    if (m_body) {
        // Hidden and detached at once so the new body takes its place now; deleteLater keeps the
        // old object alive until control returns to the event loop.
        m_body->hide();
        m_containerLayout->removeWidget(m_body);
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(m_containerLayout->parentWidget());
    m_body->setObjectName(QStringLiteral("detailBody"));
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);

    // Pending means neither paid nor cancelled. The count decides both the stop offer and the
    // price change button.
    int pending = 0;
    for (const Installment& installment : item.installments) {
        if (!installment.isPaid && !installment.isCancelled)
            ++pending;
    }
    const int cancelled = item.cancelledInstallmentCount();

    if (item.isStopped)
        body->addWidget(buildStoppedBanner(item, m_body));
    body->addWidget(buildSummary(item, m_body));
    // The offer appears only for an item that is still running and has at least one pending
    // instalment.
    if (!item.isStopped && pending > 0)
        body->addWidget(buildStopOffer(pending, m_body));
    // buildPriceCard returns null when it has nothing to show, and then no card is added.
    if (QWidget* prices = buildPriceCard(item, pending, m_body))
        body->addWidget(prices);

    auto* listHeader = new QHBoxLayout;
    auto* heading =
        new QLabel(QStringLiteral("Taksitler (%1)").arg(item.installments.size()), m_body);
    heading->setObjectName(QStringLiteral("installmentsHeading"));
    Style::setRole(heading, Style::Role::heading);
    listHeader->addWidget(heading, 1);
    // The reopen-all button needs both a stopped item and at least one cancelled instalment.
    if (item.isStopped && cancelled > 0) {
        auto* reopen = new QPushButton(QStringLiteral("Tümünü Aç"), m_body);
        reopen->setObjectName(QStringLiteral("reopenAllButton"));
        reopen->setIcon(Icons::icon(QStringLiteral("refresh"), QPalette::Link));
        Style::setRole(reopen, Style::Role::textButton);
        connect(reopen, &QPushButton::clicked, this, &PaymentDetailScreen::confirmResume);
        listHeader->addWidget(reopen);
    }
    body->addLayout(listHeader);

    for (const Installment& installment : item.installments) {
        auto* row = new InstallmentRow(item, installment, m_body);
        connect(row, &InstallmentRow::togglePaidRequested, this,
                [this](const QString& id, bool paid) {
                    // The inner lambda captures by reference, but runChange calls it before this
                    // slot returns, so id and paid are still alive.
                    runChange([&] { m_repository.toggleInstallmentPaid(id, paid); });
                });
        connect(row, &InstallmentRow::resumeRequested, this, [this](const QString& id) {
            runChange([&] { m_repository.resumeInstallment(id); });
        });
        connect(row, &InstallmentRow::cancelRequested, this, [this](const QString& id) {
            runChange([&] { m_repository.cancelInstallment(id); });
        });
        connect(row, &InstallmentRow::customAlertRequested, this,
                &PaymentDetailScreen::showCustomAlertDialog);
        connect(row, &InstallmentRow::stopFromHereRequested, this,
                [this, id = item.id](int number) { confirmStopFromHere(id, number); });
        body->addWidget(row);
    }
    // The thresholds card is always added; with no thresholds it holds an empty chip box.
    body->addWidget(buildThresholds(item, m_body));
    // Notes appear only when they are present and non-empty.
    if (item.notes && !item.notes->isEmpty())
        body->addWidget(buildNotes(item, m_body));
    body->addStretch(1);
    m_containerLayout->addWidget(m_body);
}

QWidget* PaymentDetailScreen::buildStoppedBanner(const PaymentItem& item, QWidget* parent) {
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("stoppedBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(banner, Style::Role::dangerCard);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    QLabel* icon = Icons::label(QStringLiteral("stop_circle"), 30, banner);
    Style::setTone(icon, "danger");
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* title = styled(QStringLiteral("Ödeme / Abonelik Erken Kapatıldı (Durduruldu)"),
                           Style::Role::strong, banner, "danger");
    title->setWordWrap(true);
    texts->addWidget(title);
    QString detail = QStringLiteral("Kalan taksitler iptal edildi, borç olarak sayılmaz.");
    if (item.stoppedDate) {
        // With a stop date, the date line comes first and the fixed sentence follows on a second
        // line.
        detail = QStringLiteral("Kapatılma Tarihi: ") +
                 PaymentDisplay::localDateTime(*item.stoppedDate) + QLatin1Char('\n') + detail;
    }
    QLabel* detailLabel = styled(detail, Style::Role::smallText, banner);
    detailLabel->setObjectName(QStringLiteral("stoppedDetail"));
    detailLabel->setWordWrap(true);
    texts->addWidget(detailLabel);
    row->addLayout(texts, 1);
    QPushButton* resume = makeFilledButton(QStringLiteral("Devam Et"), "dangerDeep", banner);
    resume->setObjectName(QStringLiteral("resumeItemButton"));
    resume->setIcon(Icons::icon(QStringLiteral("play_arrow"), AppColors::onFill));
    connect(resume, &QPushButton::clicked, this, &PaymentDetailScreen::confirmResume);
    row->addWidget(resume, 0, Qt::AlignVCenter);
    return banner;
}

QWidget* PaymentDetailScreen::buildSummary(const PaymentItem& item, QWidget* parent) {
    // An item whose category is not found uses the fallback category, so the card always has a
    // colour and an icon.
    const Category category = PaymentDisplay::categoryOf(item, m_repository.categories())
                                  .value_or(PaymentTotals::fallbackCategory());
    const QColor color = AppColors::categoryColor(category);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("summaryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(card, Style::Role::tintedCard);
    Style::tint(card, color);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* circle = new QLabel(card);
    Icons::setGlyph(circle, Icons::categoryIconName(category.iconKey), 26);
    circle->setFixedSize(48, 48);
    Style::setRole(circle, Style::Role::categoryDisc);
    Style::tint(circle, color);
    top->addWidget(circle, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* title = styled(item.title, Style::Role::summaryTitle, card);
    title->setObjectName(QStringLiteral("summaryTitle"));
    title->setWordWrap(true);
    names->addWidget(title);
    QLabel* categoryLine =
        styled(category.name + QStringLiteral(" • ") + item.subCategory.value_or(QString()),
               Style::Role::categoryLine, card);
    Style::tint(categoryLine, color);
    categoryLine->setObjectName(QStringLiteral("summaryCategory"));
    names->addWidget(categoryLine);
    top->addLayout(names, 1);
    // When an item is both stopped and fully paid, the stopped badge wins.
    if (item.isStopped || item.isFullyPaid()) {
        const bool stopped = item.isStopped;
        QLabel* badge =
            FormWidgets::badge(stopped ? QStringLiteral("KAPATILDI") : QStringLiteral("TAMAMLANDI"),
                               stopped ? "danger" : "success", card);
        badge->setObjectName(QStringLiteral("statusBadge"));
        top->addWidget(badge, 0, Qt::AlignTop);
    }
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // Without a total amount, a fixed text is shown in place of a figure.
    QLabel* total =
        styled(item.totalAmount ? CurrencyFormatter::format(*item.totalAmount, item.currency)
                                : QStringLiteral("Değişken"),
               Style::Role::figure, card);
    total->setObjectName(QStringLiteral("totalValue"));
    QLabel* period = styled(PaymentDisplay::periodName(item.period), Style::Role::strong, card);
    period->setObjectName(QStringLiteral("periodValue"));
    grid->addWidget(captioned(QStringLiteral("Toplam Tutar"), total, Qt::AlignLeft, card), 0, 0);
    grid->addWidget(captioned(QStringLiteral("Ödeme Periyodu"), period, Qt::AlignRight, card), 0,
                    1);
    // Each date takes its own cell in grid row 1. A missing start leaves the left cell empty, and
    // the end date stays on the right.
    if (item.startDate || item.endDate) {
        if (item.startDate) {
            QLabel* start =
                styled(item.startDate->localDate().toString(QStringLiteral("dd.MM.yyyy")),
                       Style::Role::strong, card);
            start->setObjectName(QStringLiteral("startDateValue"));
            grid->addWidget(
                captioned(QStringLiteral("Başlangıç Tarihi"), start, Qt::AlignLeft, card), 1, 0);
        }
        if (item.endDate) {
            QLabel* end = styled(item.endDate->localDate().toString(QStringLiteral("dd.MM.yyyy")),
                                 Style::Role::strong, card, "primary");
            end->setObjectName(QStringLiteral("endDateValue"));
            grid->addWidget(captioned(QStringLiteral("Bitiş Tarihi"), end, Qt::AlignRight, card), 1,
                            1);
        }
    }
    layout->addLayout(grid);
    layout->addWidget(FormWidgets::divider(card));

    auto* counts = new QHBoxLayout;
    int pending = 0;
    // Counted the same way as in rebuild: neither paid nor cancelled.
    for (const Installment& installment : item.installments)
        pending += !installment.isPaid && !installment.isCancelled ? 1 : 0;
    const int cancelled = item.cancelledInstallmentCount();
    QLabel* paid = styled(QStringLiteral("Ödenen: %1 / %2")
                              .arg(item.paidInstallmentCount())
                              .arg(item.installments.size()),
                          Style::Role::strong, card, "success");
    paid->setObjectName(QStringLiteral("paidCount"));
    counts->addWidget(paid);
    counts->addStretch(1);
    // With no cancelled instalments, the right side shows the pending count, grey at zero.
    // Otherwise it shows the cancelled count instead.
    QLabel* rest = cancelled == 0
                       ? styled(QStringLiteral("Kalan: %1").arg(pending), Style::Role::strong, card,
                                pending == 0 ? "grey" : "warning")
                       : styled(QStringLiteral("Kapatılan/Durdurulan: %1").arg(cancelled),
                                Style::Role::strong, card, "danger");
    rest->setObjectName(QStringLiteral("restCount"));
    counts->addWidget(rest);
    layout->addLayout(counts);
    return card;
}

QWidget* PaymentDetailScreen::buildStopOffer(int pending, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("stopOffer"));
    card->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(card, Style::Role::noticeBox);
    Style::setTone(card, "warning");
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    QLabel* icon = Icons::label(QStringLiteral("pause_circle"), 28, card);
    Style::setTone(icon, "warning");
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* question =
        styled(QStringLiteral("Abonelik / Taksit Sonlandı mı?"), Style::Role::strong, card);
    question->setWordWrap(true); // else it alone widens the screen past a phone's width
    texts->addWidget(question);
    QLabel* line =
        styled(QStringLiteral("Kalan %1 taksiti durdurup borçtan düşebilirsiniz.").arg(pending),
               Style::Role::smallText, card);
    line->setObjectName(QStringLiteral("stopOfferText"));
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    QPushButton* stop = makeFilledButton(QStringLiteral("Durdur (Kapat)"), "warning", card);
    stop->setObjectName(QStringLiteral("stopOfferButton"));
    // The button opens the stop dialog, where the user chooses the instalment from which to stop.
    connect(stop, &QPushButton::clicked, this, &PaymentDetailScreen::showStopPaymentDialog);
    row->addWidget(stop);
    return card;
}

bool PaymentDetailScreen::offersPriceChange(const PaymentItem& item) {
    // Only these three periods offer the price change button. Other periods get the card only when
    // they already have price history.
    return item.period == PaymentPeriod::monthly || item.period == PaymentPeriod::yearly ||
           item.period == PaymentPeriod::customInstallments;
}

QWidget* PaymentDetailScreen::buildPriceCard(const PaymentItem& item, int pending,
                                             QWidget* parent) {
    // History is built from this item together with all items in the repository.
    const QList<PriceStep> history = PriceHistory::history(item, m_repository.items());
    const bool canChange = offersPriceChange(item) && pending > 0;
    // For example, a monthly item with no pending instalments and no price steps gets no card.
    if (history.isEmpty() && !canChange)
        return nullptr;
    QFrame* card =
        FormWidgets::card(parent, QStringLiteral("Fiyat Geçmişi"), QStringLiteral("trending_up"));
    card->setObjectName(QStringLiteral("priceHistoryCard"));
    QVBoxLayout* layout = FormWidgets::cardLayout(card);
    for (const PriceStep& step : history) {
        QLabel* line = styled(PriceHistory::stepText(step, item.currency), Style::Role::strong,
                              card, step.newAmount > step.oldAmount ? "danger" : "success");
        line->setObjectName(QStringLiteral("priceStep"));
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    if (history.isEmpty()) {
        QLabel* none =
            styled(QStringLiteral("Henüz fiyat değişikliği yok."), Style::Role::muted, card);
        none->setObjectName(QStringLiteral("noPriceChange"));
        layout->addWidget(none);
    }
    if (canChange) {
        auto* change = new QPushButton(QStringLiteral("Fiyat Değişikliği"), card);
        change->setObjectName(QStringLiteral("priceChangeButton"));
        change->setCursor(Qt::PointingHandCursor);
        change->setIcon(Icons::icon(QStringLiteral("edit"), QPalette::Link));
        Style::setRole(change, Style::Role::outlineButton);
        connect(change, &QPushButton::clicked, this, &PaymentDetailScreen::showPriceChangeDialog);
        layout->addWidget(change, 0, Qt::AlignLeft);
    }
    return card;
}

QWidget* PaymentDetailScreen::buildThresholds(const PaymentItem& item, QWidget* parent) {
    QFrame* card = FormWidgets::card(parent, QStringLiteral("Tanımlı Hatırlatıcı Eşikleri"),
                                     QStringLiteral("notifications_active"));
    card->setObjectName(QStringLiteral("thresholdsCard"));
    auto* chipBox = new QWidget(card);
    auto* flow = new FlowLayout(chipBox);
    // A threshold of 0 is shown as the due day itself; any other number is shown as a count of
    // days before it.
    for (int days : item.reminderThresholds) {
        const QString text =
            days == 0 ? QStringLiteral("Son Ödeme Günü") : QStringLiteral("%1 gün kala").arg(days);
        auto* chip = new QLabel(card);
        chip->setObjectName(QStringLiteral("thresholdChip"));
        chip->setText(text);
        Style::setRole(chip, Style::Role::outlineChip);
        // The icon and the chip share one box, so the flow layout wraps them together.
        auto* box = new QWidget(chipBox);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        QLabel* alarm = Icons::label(QStringLiteral("alarm"), 16, box);
        alarm->setProperty("tint", QStringLiteral("primary"));
        line->addWidget(alarm);
        chip->setParent(box);
        line->addWidget(chip);
        flow->addWidget(box);
    }
    FormWidgets::cardLayout(card)->addWidget(chipBox);
    return card;
}

QWidget* PaymentDetailScreen::buildNotes(const PaymentItem& item, QWidget* parent) {
    QFrame* card = FormWidgets::card(parent, QStringLiteral("Notlar ve Detaylar"),
                                     QStringLiteral("sticky_note_2"));
    card->setObjectName(QStringLiteral("notesCard"));
    auto* notes = new QLabel(card);
    notes->setTextFormat(Qt::PlainText);
    // No check is needed here, because rebuild calls this only when notes exist and are non-empty.
    notes->setText(*item.notes);
    notes->setWordWrap(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FormWidgets::cardLayout(card)->addWidget(notes);
    return card;
}

// Runs a repository change and turns any std::exception into an error snack on this screen. On
// success it shows nothing, and the repository's changed signal drives the rebuild.
template <typename Change> void PaymentDetailScreen::runChange(Change change) {
    try {
        change();
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("İşlem kaydedilemedi: ") + errorText(error),
                    SnackKind::error);
    }
}

ActionConfirmDialog* PaymentDetailScreen::confirmDelete() {
    auto* dialog = new ActionConfirmDialog(
        QStringLiteral("Silmeyi Onayla"),
        QStringLiteral("Bu ödeme kaydını ve bağlı tüm taksit/hatırlatıcıları silmek "
                       "istediğinizden emin misiniz?"),
        QStringLiteral("İptal"), QStringLiteral("Sil"), "danger", this);
    connect(dialog, &ActionConfirmDialog::confirmed, this, [this] {
        const QString id = m_input.id;
        try {
            // A successful delete fires the changed signal and so a rebuild, which then falls back
            // to m_input.
            m_repository.deletePaymentItem(id);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Payment delete error"), errorText(error));
        }
        // The screen closes whether or not the delete succeeded; a failure is only logged.
        closeScreen();
    });
    dialog->open();
    return dialog;
}

ActionConfirmDialog* PaymentDetailScreen::confirmResume() {
    auto* dialog = new ActionConfirmDialog(
        QStringLiteral("Ödemeyi Yeniden Aktifleştir"),
        QStringLiteral("Durdurulan bu ödeme ve taksitleri yeniden aktif hale getirilsin mi?"),
        QStringLiteral("Vazgeç"), QStringLiteral("Yeniden Aktifleştir"), "success", this);
    connect(dialog, &ActionConfirmDialog::confirmed, this, [this] {
        try {
            // Resumes the whole item, addressed by the opening id.
            m_repository.resumePaymentItem(m_input.id);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Payment resume error"), errorText(error));
        }
        Snack::show(this, QStringLiteral("Ödeme yeniden aktif duruma getirildi."),
                    SnackKind::success);
    });
    dialog->open();
    return dialog;
}

ActionConfirmDialog* PaymentDetailScreen::confirmStopFromHere(const QString& itemId, int number) {
    auto* dialog = new ActionConfirmDialog(
        QStringLiteral("Taksitleri Kapat"),
        QStringLiteral("%1. taksit ve sonrasındaki tüm taksitleri durdurmak ve borçtan kaldırmak "
                       "istiyor musunuz?")
            .arg(number),
        QStringLiteral("İptal"), QStringLiteral("Kapat / Durdur"), "warning", this);
    // itemId and number are copied into the lambda because the dialog outlives the row signal that
    // asked for it.
    connect(dialog, &ActionConfirmDialog::confirmed, this, [this, itemId, number] {
        try {
            // Passes an instalment number, not an instalment id.
            m_repository.stopInstallmentsFromNumber(itemId, number);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Payment stop error"), errorText(error));
        }
    });
    dialog->open();
    return dialog;
}

StopPaymentDialog* PaymentDetailScreen::showStopPaymentDialog() {
    // The dialog gets the current copy of the item and reports back the instalment number that was
    // chosen.
    auto* dialog = new StopPaymentDialog(shownItem(), this);
    connect(dialog, &StopPaymentDialog::confirmed, this, [this](int number) {
        try {
            m_repository.stopInstallmentsFromNumber(m_input.id, number);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Payment stop error"), errorText(error));
        }
        Snack::show(this,
                    QStringLiteral("%1. taksitten itibaren kalan ödemeler durduruldu ve kapatıldı.")
                        .arg(number),
                    SnackKind::warning);
    });
    dialog->open();
    return dialog;
}

CustomAlertDialog* PaymentDetailScreen::showCustomAlertDialog(const QString& installmentId) {
    const PaymentItem item = shownItem();
    // Looks the instalment up in the current copy. An id that no longer exists opens nothing and
    // returns null.
    const auto found = std::find_if(item.installments.begin(), item.installments.end(),
                                    [&](const Installment& i) { return i.id == installmentId; });
    if (found == item.installments.end())
        return nullptr;
    auto save = [this, installmentId](const CustomAlertDialog::Values& values) {
        std::optional<QString> address;
        // The address is trimmed and passed only while e-mail is on; otherwise an empty optional
        // is passed.
        if (values.email)
            address = values.addressText.trimmed();
        m_repository.updateInstallmentCustomAlert(installmentId, values.alertDate, address,
                                                  values.voice, values.email);
        // Always reports success. A repository exception instead propagates to saveAlert, which
        // logs it and keeps the dialog open.
        return true;
    };
    // m_defaultAddress fills the address field for an instalment with no stored address.
    auto* dialog = new CustomAlertDialog(item, *found, m_defaultAddress, save, this);
    connect(dialog, &CustomAlertDialog::alertSaved, this,
            [this](const QString& message) { Snack::show(this, message, SnackKind::success); });
    dialog->open();
    return dialog;
}

PriceChangeDialog* PaymentDetailScreen::showPriceChangeDialog() {
    const PaymentItem item = shownItem();
    // The id is captured by value, so the save always targets this item.
    auto save = [this, id = item.id](double amount, QDate effective) {
        m_repository.changePrice(id, amount, effective);
    };
    auto* dialog = new PriceChangeDialog(item, save, this);
    connect(dialog, &PriceChangeDialog::priceChanged, this,
            [this](const QString& message) { Snack::show(this, message, SnackKind::success); });
    dialog->open();
    return dialog;
}

void PaymentDetailScreen::editItem() {
    // Opens the editor on the current copy rather than the opening one, so changes made since then
    // are shown.
    openAddPaymentScreen(this, m_repository, shownItem());
}

void PaymentDetailScreen::closeScreen() {
    // Pops the stack only when this screen is on top of it. Otherwise a top-level screen closes
    // itself, and in any other case nothing happens.
    if (ScreenStack* stack = ScreenStack::of(this); stack && stack->top() == this) {
        stack->pop();
        return;
    }
    if (isWindow())
        close();
}
