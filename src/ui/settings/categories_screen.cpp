/*
 * Manages categories and their item templates as a list of cards, one per repository category,
 * with a floating add button kept in the bottom-right corner. rebuild throws all cards away and
 * builds them again on construction, on each repository changed signal and on each expand or
 * collapse. It restores keyboard focus by object name, and m_expanded keeps the expansion by id.
 * Actions look the category up again by id; edits change a copy and write it back through the
 * repository, and the dialogs act only in their accepted handlers.
 */
#include "ui/settings/categories_screen.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "ui/settings/category_dialog.h"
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
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

CategoriesScreen::CategoriesScreen(PaymentRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository) {
    setObjectName(QStringLiteral("categoriesScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ScreenHeader(QStringLiteral("Kategori ve Şablon Yönetimi"), this);
    layout->addWidget(m_header);
    QVBoxLayout* column = PageParts::scrollColumn(this, layout);
    m_body = column->parentWidget();
    m_list = new QWidget(m_body);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    column->addWidget(m_list);
    // Room for the floating button under the last card.
    column->addSpacing(72);
    column->addStretch(1);

    // The button is in no layout, so placeAddButton positions it by hand on each resize.
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addCategoryButton"));
    m_add->setText(QStringLiteral("Yeni Kategori Ekle"));
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_add->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_add, Style::Role::fab);
    connect(m_add, &QToolButton::clicked, this, &CategoriesScreen::openAddDialog);

    connect(&m_repository, &PaymentRepository::changed, this, &CategoriesScreen::rebuild);
    rebuild();
}

void CategoriesScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAddButton();
}

void CategoriesScreen::placeAddButton() {
    // Example: at 400×600 with a 180×40 button, the button moves to (200, 540), 20 px from the
    // right and bottom edges.
    constexpr int margin = 20;
    // The icon follows the primary colour's contrast text, which the palette carries.
    m_add->setIcon(
        Icons::icon(QStringLiteral("category"), palette().color(QPalette::HighlightedText)));
    // The icon is set before adjustSize on every resize, so the measured size includes it.
    m_add->adjustSize();
    m_add->move(width() - m_add->width() - margin, height() - m_add->height() - margin);
    // raise keeps the button on top of its sibling widgets.
    m_add->raise();
}

std::optional<Category> CategoriesScreen::find(const QString& categoryId) const {
    // Returns a copy, so callers can edit it freely and must write it back through the repository.
    for (const Category& category : m_repository.categories()) {
        if (category.id == categoryId)
            return category;
    }
    return std::nullopt;
}

QWidget* CategoriesScreen::card(const QString& categoryId) const {
    const QString name = QStringLiteral("categoryCard_") + categoryId;
    // Linear scan by object name over the current cards; null when the category has no card.
    for (int i = 0; i < m_listLayout->count(); ++i) {
        QWidget* widget = m_listLayout->itemAt(i)->widget();
        if (widget && widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

void CategoriesScreen::setExpanded(const QString& categoryId, bool expanded) {
    if (expanded)
        m_expanded.insert(categoryId);
    else
        m_expanded.remove(categoryId);
    // m_expanded is keyed by id and outlives rebuilds, so the state survives repository changes.
    rebuild();
}

void CategoriesScreen::rebuild() {
    // Keep the keyboard where it was: the same control of the same card, when it still exists.
    QString focusName;
    QString focusCard;
    if (QWidget* focused = focusWidget(); focused && m_list->isAncestorOf(focused)) {
        focusName = focused->objectName();
        // The walk goes up to m_list and does not stop at the first match, so focusCard ends up as
        // the outermost card-named ancestor.
        for (QWidget* w = focused; w && w != m_list; w = w->parentWidget()) {
            if (w->objectName().startsWith(QStringLiteral("categoryCard_")))
                focusCard = w->objectName();
        }
    }
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Later: the rebuild may run inside a click of one of its buttons.
            widget->hide();
            widget->deleteLater();
        }
        // This frees only the layout item; the widget goes through deleteLater above.
        delete item;
    }
    for (const Category& category : m_repository.categories()) {
        QWidget* built = buildCard(category, m_list);
        m_listLayout->addWidget(built);
        // Focus returns only when the same card is rebuilt and has a child of the same name;
        // template close buttons are named by index, so focus lands on the button at the same
        // position.
        if (built->objectName() == focusCard && !focusName.isEmpty()) {
            if (auto* target = built->findChild<QWidget*>(focusName))
                target->setFocus();
        }
    }
}

QWidget* CategoriesScreen::buildCard(const Category& category, QWidget* parent) {
    QFrame* frame = FormWidgets::card(parent);
    frame->setObjectName(QStringLiteral("categoryCard_") + category.id);
    QVBoxLayout* layout = FormWidgets::cardLayout(frame);
    layout->setSpacing(6);
    const bool expanded = m_expanded.contains(category.id);
    // The id is copied into each lambda so it stays valid after the category passed in is gone.
    const QString id = category.id;

    // The tag sits on the second line so that the name can use the full width when narrow.
    layout->setContentsMargins(12, 12, 8, 12);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(new CategoryAvatar(Icons::categoryIconName(category.iconKey),
                                      AppColors::categoryColor(category), 40, frame));
    row->addSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name = new QLabel(category.name, frame);
    name->setObjectName(QStringLiteral("categoryName"));
    name->setWordWrap(true);
    Style::setRole(name, Style::Role::subheading);
    texts->addWidget(name);
    auto* detailRow = new QHBoxLayout;
    detailRow->setSpacing(8);
    if (category.isDefault) {
        auto* tag = new QLabel(QStringLiteral("Varsayılan"), frame);
        tag->setObjectName(QStringLiteral("defaultTag"));
        Style::setRole(tag, Style::Role::tag);
        detailRow->addWidget(tag, 0, Qt::AlignVCenter);
    }
    auto* count = new QLabel(
        QString::number(category.subcategories.size()) + QStringLiteral(" Kalem Şablonu"), frame);
    count->setObjectName(QStringLiteral("templateCount"));
    count->setWordWrap(true);
    Style::setRole(count, Style::Role::caption);
    detailRow->addWidget(count, 1);
    texts->addLayout(detailRow);
    row->addLayout(texts, 1);

    QToolButton* edit =
        makeIconButton(QStringLiteral("edit"), QStringLiteral("Kategoriyi Düzenle"), frame);
    edit->setObjectName(QStringLiteral("editButton"));
    connect(edit, &QToolButton::clicked, this, [this, id] { openEditDialog(id); });
    row->addWidget(edit);
    // Default categories get no delete button, and deleteCategory refuses them as well.
    if (!category.isDefault) {
        QToolButton* remove = makeIconButton(QStringLiteral("delete"),
                                             QStringLiteral("Kategoriyi Sil"), frame, "danger");
        remove->setObjectName(QStringLiteral("deleteButton"));
        connect(remove, &QToolButton::clicked, this, [this, id] { deleteCategory(id); });
        row->addWidget(remove);
    }
    QToolButton* toggle = makeIconButton(
        expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
        expanded ? QStringLiteral("Şablonları Gizle") : QStringLiteral("Şablonları Göster"), frame,
        "muted");
    toggle->setObjectName(QStringLiteral("expandButton"));
    connect(toggle, &QToolButton::clicked, this,
            [this, id] { setExpanded(id, !m_expanded.contains(id)); });
    row->addWidget(toggle);
    layout->addLayout(row);

    // Collapsed cards end here; only expanded ones show the divider, the template lines and the
    // add-template button.
    if (!expanded)
        return frame;
    layout->addWidget(FormWidgets::divider(frame));
    for (int i = 0; i < category.subcategories.size(); ++i) {
        const QString text = category.subcategories.at(i);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(8, 0, 0, 0);
        line->setSpacing(8);
        QLabel* arrow = Icons::label(QStringLiteral("subdirectory_arrow_right"), 18, frame);
        line->addWidget(arrow);
        auto* label = new QLabel(text, frame);
        label->setObjectName(QStringLiteral("templateText"));
        label->setWordWrap(true);
        line->addWidget(label, 1);
        QToolButton* remove =
            makeIconButton(QStringLiteral("close"), QStringLiteral("Şablonu Sil"), frame, "muted");
        // Names carry the index, such as removeTemplate0 and removeTemplate1, so each close button
        // is unique inside the card and rebuild can refocus it.
        remove->setObjectName(QStringLiteral("removeTemplate%1").arg(i));
        connect(remove, &QToolButton::clicked, this,
                [this, id, text] { removeTemplate(id, text); });
        line->addWidget(remove);
        layout->addLayout(line);
    }
    auto* add = new QPushButton(QStringLiteral("Yeni Kalem Şablonu Ekle"), frame);
    add->setObjectName(QStringLiteral("addTemplateButton"));
    add->setCursor(Qt::PointingHandCursor);
    add->setIcon(Icons::icon(QStringLiteral("add"), palette().color(QPalette::Link)));
    Style::setRole(add, Style::Role::textButton);
    connect(add, &QPushButton::clicked, this, [this, id] { openTemplateDialog(id); });
    layout->addWidget(add, 0, Qt::AlignLeft);
    return frame;
}

CategoryDialog* CategoriesScreen::openAddDialog() {
    auto* dialog = new CategoryDialog(std::nullopt, this);
    // The dialog frees itself once closed, so each call creates a new one and the returned pointer
    // is good only while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // result() is called again here, so a new category gets the id generated in this call; a
    // cancelled dialog adds nothing.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const std::optional<Category> category = dialog->result()) {
            try {
                m_repository.addCategory(*category);
            } catch (const std::exception& error) {
                // Add failures are only logged, with no message on screen.
                logDiagnostic(QStringLiteral("Category add error"), errorText(error));
            }
        }
    });
    // open() shows the dialog and returns at once; the work happens later in the accepted handler.
    dialog->open();
    return dialog;
}

CategoryDialog* CategoriesScreen::openEditDialog(const QString& categoryId) {
    const std::optional<Category> category = find(categoryId);
    // An unknown id opens nothing and returns null.
    if (!category)
        return nullptr;
    auto* dialog = new CategoryDialog(category, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const std::optional<Category> edited = dialog->result())
            updateQuietly(*edited);
    });
    dialog->open();
    return dialog;
}

TemplateDialog* CategoriesScreen::openTemplateDialog(const QString& categoryId) {
    const std::optional<Category> category = find(categoryId);
    if (!category)
        return nullptr;
    auto* dialog = new TemplateDialog(category->name, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, categoryId] {
        // The category as it is now, not as it was when the dialog opened.
        std::optional<Category> current = find(categoryId);
        if (!current)
            return;
        // The typed text is appended as is, with no trimming or duplicate check; updatedAt is set
        // here because TemplateDialog does not stamp it, unlike CategoryDialog::result.
        current->subcategories.append(dialog->text());
        current->updatedAt = Clock::nowUtc();
        updateQuietly(*current);
    });
    dialog->open();
    return dialog;
}

void CategoriesScreen::removeTemplate(const QString& categoryId, const QString& text) {
    std::optional<Category> category = find(categoryId);
    if (!category)
        return;
    // A text that is no longer there still leads to a write with a new updatedAt.
    category->subcategories.removeOne(text);
    category->updatedAt = Clock::nowUtc();
    updateQuietly(*category);
}

void CategoriesScreen::deleteCategory(const QString& categoryId) {
    const std::optional<Category> category = find(categoryId);
    // Defaults are refused here too, not only by leaving out the button, so direct calls cannot
    // delete them.
    if (!category || category->isDefault)
        return;
    ConfirmDialog::Texts texts;
    texts.title = category->name + QStringLiteral(" Kategorisini Sil?");
    texts.message = QStringLiteral("Bu kategoriyi silmek istediğinizden emin misiniz?");
    texts.confirmText = QStringLiteral("Sil");
    texts.destructive = true;
    if (!ConfirmDialog::ask(this, texts))
        return;
    try {
        m_repository.deleteCategory(categoryId);
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("Silme hatası: ") + errorText(error), SnackKind::error);
    }
}

void CategoriesScreen::updateQuietly(const Category& category) {
    try {
        // Only a thrown exception is caught and logged; the list is redrawn only if the repository
        // announces a change.
        m_repository.updateCategory(category);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Category update error"), errorText(error));
    }
}
