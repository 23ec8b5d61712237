/*
 * Lists archived payment plans from the repository as cards, each with a delete and an unarchive
 * button. rebuild clears and refills the list on construction and on each repository changed
 * signal. row looks cards up by object name, and rowCount reports how many plans the last rebuild
 * read. Both actions find the plan again by id in a fresh archive read, so a button whose plan has
 * left the archive does nothing.
 */
#include "ui/settings/archived_payments_screen.h"

#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "ui/payment/payment_display.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/category_avatar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/screen_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ArchivedPaymentsScreen::ArchivedPaymentsScreen(PaymentRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository) {
    setObjectName(QStringLiteral("archivedPaymentsScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ScreenHeader(QStringLiteral("Arşivlenmiş Ödemeler"), this);
    layout->addWidget(m_header);
    QVBoxLayout* column = PageParts::scrollColumn(this, layout);
    m_list = new QWidget(column->parentWidget());
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    column->addWidget(m_list);
    column->addStretch(1);
    // The changed signal re-runs rebuild, so the list follows every change the repository
    // announces.
    connect(&m_repository, &PaymentRepository::changed, this, &ArchivedPaymentsScreen::rebuild);
    rebuild();
}

QWidget* ArchivedPaymentsScreen::row(const QString& itemId) const {
    const QString name = QStringLiteral("archivedRow_") + itemId;
    // Linear scan by object name; spacer items have no widget and the empty-archive label has
    // another name, so with no plans this returns null.
    for (int i = 0; i < m_listLayout->count(); ++i) {
        QWidget* widget = m_listLayout->itemAt(i)->widget();
        if (widget && widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

void ArchivedPaymentsScreen::rebuild() {
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Later: the rebuild may run inside a click of one of its buttons.
            widget->hide();
            // deleteLater only queues the deletion; the delete below frees the layout item, not
            // the widget it held.
            widget->deleteLater();
        }
        delete item;
    }
    QList<PaymentItem> items;
    try {
        items = m_repository.archivedPaymentItems();
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("Arşiv okunamadı: ") + errorText(error), SnackKind::error);
    }
    m_rows = int(items.size());
    if (items.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Arşivlenmiş ödeme bulunmuyor."), m_list);
        empty->setObjectName(QStringLiteral("emptyArchive"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        Style::setRole(empty, Style::Role::muted);
        // The 40 px spacing is a layout item without a widget; row skips it and the next rebuild
        // takes it out with the rest.
        m_listLayout->addSpacing(40);
        m_listLayout->addWidget(empty);
        return;
    }
    for (const PaymentItem& item : std::as_const(items))
        m_listLayout->addWidget(buildRow(item, m_list));
}

QWidget* ArchivedPaymentsScreen::buildRow(const PaymentItem& item, QWidget* parent) {
    QFrame* frame = FormWidgets::card(parent);
    frame->setObjectName(QStringLiteral("archivedRow_") + item.id);
    QVBoxLayout* layout = FormWidgets::cardLayout(frame);
    const std::optional<Category> category =
        PaymentDisplay::categoryOf(item, m_repository.categories());
    // The id is copied because item refers into rebuild's local list, which is gone by the time a
    // button is clicked.
    const QString id = item.id;

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    // Without a matching category the avatar gets an empty icon key and the palette's highlight
    // colour.
    top->addWidget(new CategoryAvatar(
        Icons::categoryIconName(category ? category->iconKey : QString()),
        category ? AppColors::categoryColor(*category) : palette().color(QPalette::Highlight), 40,
        frame));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(item.title, frame);
    title->setObjectName(QStringLiteral("archivedTitle"));
    title->setWordWrap(true);
    Style::setRole(title, Style::Role::subheading);
    texts->addWidget(title);
    QStringList details;
    if (category)
        details << category->name;
    details << PaymentDisplay::periodName(item.period);
    details << QString::number(item.installments.size()) + QStringLiteral(" taksit");
    // Example: a plan in category "Ev" with 3 installments whose totalAmount tests false reads "Ev
    // • <period name> • 3 taksit"; the amount is appended only when totalAmount tests true.
    if (item.totalAmount)
        details << CurrencyFormatter::format(item.totalAmount, item.currency);
    auto* detail = new QLabel(details.join(QStringLiteral(" • ")), frame);
    detail->setWordWrap(true);
    Style::setRole(detail, Style::Role::caption);
    texts->addWidget(detail);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* remove = new QPushButton(QStringLiteral("Sil"), frame);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setCursor(Qt::PointingHandCursor);
    Style::setRole(remove, Style::Role::textButton);
    remove->setProperty("tone", QStringLiteral("danger"));
    // Connected with this as context, so the lambda goes away with the screen; it passes only the
    // id, and the action looks the plan up again.
    connect(remove, &QPushButton::clicked, this, [this, id] { deleteItem(id); });
    actions->addWidget(remove);
    auto* restore = new QPushButton(QStringLiteral("Arşivden Çıkar"), frame);
    restore->setObjectName(QStringLiteral("unarchiveButton"));
    restore->setCursor(Qt::PointingHandCursor);
    Style::setRole(restore, Style::Role::outlineButton);
    connect(restore, &QPushButton::clicked, this, [this, id] { unarchive(id); });
    actions->addWidget(restore);
    layout->addLayout(actions);
    return frame;
}

void ArchivedPaymentsScreen::unarchive(const QString& itemId) {
    try {
        // Reads the archive again rather than trusting the row, so a plan that left it since the
        // last rebuild is silently skipped.
        for (const PaymentItem& item : m_repository.archivedPaymentItems()) {
            if (item.id != itemId)
                continue;
            // Saves the copy that copyWith builds from the current UTC time and the given
            // arguments, then returns at the first matching id.
            m_repository.updatePaymentItem(
                item.copyWith(Clock::nowUtc(), std::nullopt, std::nullopt, false));
            Snack::show(
                this, QStringLiteral("\"") + item.title + QStringLiteral("\" arşivden çıkarıldı."),
                SnackKind::success);
            return;
        }
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("Arşivden çıkarılamadı: ") + errorText(error),
                    SnackKind::error);
    }
}

void ArchivedPaymentsScreen::deleteItem(const QString& itemId) {
    QString title;
    try {
        // The lookup doubles as an existence check; the loop does not stop, so with duplicate ids
        // the last title wins.
        for (const PaymentItem& item : m_repository.archivedPaymentItems()) {
            if (item.id == itemId)
                title = item.title;
        }
    } catch (const std::exception&) {
        // A failed read returns without a message or a dialog.
        return;
    }
    // An id not in the archive, or a plan whose title is empty, ends here before any question is
    // asked.
    if (title.isEmpty())
        return;
    ConfirmDialog::Texts texts;
    texts.title = title + QStringLiteral(" Silinsin mi?");
    texts.message = QStringLiteral(
        "Bu ödeme planı tüm taksitleri ve hatırlatıcılarıyla birlikte kalıcı olarak silinecek.");
    texts.confirmText = QStringLiteral("Sil");
    texts.destructive = true;
    if (!ConfirmDialog::ask(this, texts))
        return;
    try {
        m_repository.deletePaymentItem(itemId);
        Snack::show(this, QStringLiteral("Ödeme kalıcı olarak silindi."), SnackKind::success);
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("Silme hatası: ") + errorText(error), SnackKind::error);
    }
}
