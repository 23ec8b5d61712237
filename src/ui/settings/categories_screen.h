#pragma once

#include "data/models/category.h"

#include <QSet>
#include <QWidget>

class CategoryDialog;
class PaymentRepository;
class ScreenHeader;
class TemplateDialog;
class QToolButton;
class QVBoxLayout;

// The categories and their templates: add, edit (name, colour, icon), delete custom ones, add
// and remove templates. Works directly on the repository's category operations and rebuilds
// whenever the repository changes. Items of a deleted category keep its id.
class CategoriesScreen : public QWidget {
    Q_OBJECT

public:
    explicit CategoriesScreen(PaymentRepository& repository, QWidget* parent = nullptr);

    ScreenHeader* header() const { return m_header; }
    QToolButton* addButton() const { return m_add; }
    // The card of a category, or null.
    QWidget* card(const QString& categoryId) const;
    void setExpanded(const QString& categoryId, bool expanded);

    // The dialogs are opened window-modal and act when accepted.
    CategoryDialog* openAddDialog();
    CategoryDialog* openEditDialog(const QString& categoryId);
    TemplateDialog* openTemplateDialog(const QString& categoryId);
    // Asks, then deletes; a failure shows "Silme hatası: ...".
    void deleteCategory(const QString& categoryId);
    // Removes the first template with that text, without asking.
    void removeTemplate(const QString& categoryId, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildCard(const Category& category, QWidget* parent);
    std::optional<Category> find(const QString& categoryId) const;
    // Not awaited: a failure leaves the list as last loaded.
    void updateQuietly(const Category& category);
    void placeAddButton();

    PaymentRepository& m_repository;
    ScreenHeader* m_header = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QToolButton* m_add = nullptr;
    QWidget* m_body = nullptr;
    QSet<QString> m_expanded;
};
