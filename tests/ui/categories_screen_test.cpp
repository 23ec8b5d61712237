/*
 * Drives the categories screen against the fixture's repository: the card shown for each category,
 * the add, edit and template dialogs it opens, and deletion behind a confirmation. The screen is
 * built with the fixture, sized to 700 by 900 and shown, and tests reach it through its opening
 * methods or the buttons inside each card found by object name. Outcomes are read back from the
 * repository rather than from the widgets, and the last test makes the database refuse deletes to
 * reach the failure path.
 */
#include "data/database/sqlite.h"
#include "support/record_builders.h"
#include "ui/payment/payment_display.h"
#include "ui/settings/categories_screen.h"
#include "ui/settings/category_dialog.h"
#include "ui/style/snack.h"
#include "ui/widgets/choice_tile.h"
#include "ui/widgets/confirm_dialog.h"

#include "ui_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class CategoriesScreenTest : public UiFixture {
protected:
    CategoriesScreenTest() {
        screen.resize(700, 900);
        screen.show();
    }
    // Linear lookups over the repository's current categories; both return nullopt when nothing
    // matches, which the delete tests use to see whether a category is gone.
    std::optional<Category> category(const QString& id) const {
        for (const Category& c : repository.categories()) {
            if (c.id == id)
                return c;
        }
        return std::nullopt;
    }
    std::optional<Category> byName(const QString& name) const {
        for (const Category& c : repository.categories()) {
            if (c.name == name)
                return c;
        }
        return std::nullopt;
    }
    // Adds a non-default category named after the id, with fixed icon and colour and the given
    // templates, through the repository so the screen sees it like any other change.
    Category custom(const QString& id, QStringList templates = {}) {
        Category c;
        c.id = id;
        c.name = QStringLiteral("Özel ") + id;
        c.iconKey = QStringLiteral("receipt");
        c.colorHex = QStringLiteral("E91E63");
        c.subcategories = templates;
        repository.addCategory(c);
        return c;
    }

    // A member rather than a base, so it is built after the UiFixture base whose repository it
    // takes.
    CategoriesScreen screen{repository};
};

TEST_F(CategoriesScreenTest, DefaultCategoriesAreTaggedAndCannotBeDeleted) {
    // A custom category is added first so the loop covers both default and deletable cards.
    custom(QStringLiteral("kendi"));
    for (const Category& c : repository.categories()) {
        QWidget* card = screen.card(c.id);
        ASSERT_NE(card, nullptr);
        // Each card is expected to carry the default tag or a delete button, never both.
        const bool hasTag = card->findChild<QLabel*>(QStringLiteral("defaultTag")) != nullptr;
        const bool hasDelete =
            card->findChild<QToolButton*>(QStringLiteral("deleteButton")) != nullptr;
        EXPECT_EQ(hasTag, c.isDefault) << c.name.toStdString();
        EXPECT_EQ(hasDelete, !c.isDefault) << c.name.toStdString();
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("templateCount"))->text(),
                  QString::number(c.subcategories.size()) + QStringLiteral(" Kalem Şablonu"));
    }
}

TEST_F(CategoriesScreenTest, AddTakesTheNameAsTypedAndNeedsOne) {
    CategoryDialog* dialog = screen.openAddDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Yeni Özel Kategori"));
    // The add dialog starts with a preset colour and icon, so only a name is left for the user to
    // give.
    EXPECT_EQ(dialog->selectedColor(), QStringLiteral("1E88E5"));
    EXPECT_EQ(dialog->selectedIcon(), QStringLiteral("category"));
    EXPECT_TRUE(dialog->colorTile(QStringLiteral("1E88E5"))->isSelected());
    const qsizetype before = repository.categories().size();
    // Confirming with an empty name leaves the dialog open and adds no category.
    dialog->confirmButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(repository.categories().size(), before);

    dialog->colorTile(QStringLiteral("4CAF50"))->click();
    dialog->iconTile(QStringLiteral("credit_card"))->click();
    EXPECT_FALSE(dialog->colorTile(QStringLiteral("1E88E5"))->isSelected());
    // A name of spaces only is accepted and stored as typed, not trimmed.
    dialog->nameField()->setText(QStringLiteral("   "));
    dialog->confirmButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    const std::optional<Category> added = byName(QStringLiteral("   "));
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->isDefault);
    EXPECT_EQ(added->colorHex, QStringLiteral("4CAF50"));
    EXPECT_EQ(added->iconKey, QStringLiteral("credit_card"));
    EXPECT_TRUE(added->subcategories.isEmpty());
    // The id is made by the screen and is 36 characters long, unlike the short ids custom passes
    // in.
    EXPECT_EQ(added->id.size(), 36);
    EXPECT_EQ(screen.card(added->id)->findChild<QLabel*>(QStringLiteral("templateCount"))->text(),
              QStringLiteral("0 Kalem Şablonu"));
}

TEST_F(CategoriesScreenTest, EditKeepsDefaultTemplatesAndUnlistedChoices) {
    const Category original = repository.categories().first();
    ASSERT_TRUE(original.isDefault);
    // The default category gets an icon and colour that are not among the dialog's choices, so no
    // tile can match them.
    Category old = original;
    old.iconKey = QStringLiteral("psychology");
    old.colorHex = QStringLiteral("123456");
    repository.updateCategory(old);

    CategoryDialog* dialog = screen.openEditDialog(old.id);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kategori Düzenle"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(dialog->nameField()->text(), old.name);
    // No colour or icon tile is selected for such a category, and saving keeps the stored values
    // instead of replacing them with a choice from the lists.
    for (const QString& hex : CategoryDialog::colorChoices())
        EXPECT_FALSE(dialog->colorTile(hex)->isSelected());
    for (const QString& key : CategoryDialog::iconChoices())
        EXPECT_FALSE(dialog->iconTile(key)->isSelected());
    dialog->nameField()->setText(QStringLiteral("Taşıtlar"));
    dialog->confirmButton()->click();

    const std::optional<Category> saved = category(old.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("Taşıtlar"));
    EXPECT_TRUE(saved->isDefault);
    EXPECT_EQ(saved->iconKey, QStringLiteral("psychology"));
    EXPECT_EQ(saved->colorHex, QStringLiteral("123456"));
    // Templates and the default flag survive an edit that only renames.
    EXPECT_EQ(saved->subcategories, original.subcategories);
}

TEST_F(CategoriesScreenTest, TemplatesAreAppendedAndTheFirstOfTwoIsRemoved) {
    const Category c = custom(QStringLiteral("t"), {QStringLiteral("A"), QStringLiteral("B")});
    TemplateDialog* dialog = screen.openTemplateDialog(c.id);
    EXPECT_EQ(dialog->windowTitle(), c.name + QStringLiteral(" Kategorisine Şablon Ekle"));
    // Submitting an empty template field changes nothing and keeps the dialog open.
    dialog->submit();
    EXPECT_TRUE(dialog->isVisible()); // empty: nothing happens
    // A template is appended at the end even when the same text is already present.
    dialog->field()->setText(QStringLiteral("A"));
    dialog->submit();
    EXPECT_EQ(category(c.id)->subcategories,
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}));

    // Remove buttons are named after the template's zero-based position, so removeTemplate2
    // belongs to the third line.
    screen.setExpanded(c.id, true);
    auto* removeFirst =
        screen.card(c.id)->findChild<QToolButton*>(QStringLiteral("removeTemplate2"));
    ASSERT_NE(removeFirst, nullptr);
    removeFirst->click(); // the third line, "A": the first "A" goes
    EXPECT_EQ(category(c.id)->subcategories,
              (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

TEST_F(CategoriesScreenTest, DeleteAsksAndLeavesTheItemsWithTheFirstCategorysLook) {
    const Category c = custom(QStringLiteral("silinecek"));
    PaymentItem item = makeItem(QStringLiteral("plan"), 2, QDate(2025, 4, 1));
    item.categoryId = c.id;
    store(item);

    // setNextAnswer fixes the outcome of the next confirmation without showing a dialog; a refusal
    // leaves the category in place.
    ConfirmDialog::setNextAnswer(false);
    screen.deleteCategory(c.id);
    EXPECT_TRUE(category(c.id));

    ConfirmDialog::setNextAnswer(true);
    screen.card(c.id)->findChild<QToolButton*>(QStringLiteral("deleteButton"))->click();
    EXPECT_FALSE(category(c.id));
    // The card is checked only after processEvents, giving any deferred removal of the widget a
    // chance to run.
    QApplication::processEvents();
    EXPECT_EQ(screen.card(c.id), nullptr);
    const std::optional<PaymentItem> kept = repository.findItem(QStringLiteral("plan"));
    ASSERT_TRUE(kept);
    // Deleting a category leaves its items alone: the item keeps the removed id, and
    // PaymentDisplay::categoryOf then gives it the first category of the list.
    EXPECT_EQ(kept->categoryId, c.id);
    EXPECT_EQ(PaymentDisplay::categoryOf(*kept, repository.categories())->id,
              repository.categories().first().id);
}

TEST_F(CategoriesScreenTest, AFailedDeleteShowsItsMessageAndKeepsTheList) {
    const Category c = custom(QStringLiteral("kalir"));
    // The trigger aborts every delete on the categories table, so the repository's delete fails
    // with a SQLite error.
    db.database().exec("CREATE TRIGGER no_delete BEFORE DELETE ON categories "
                       "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    ConfirmDialog::setNextAnswer(true);
    screen.deleteCategory(c.id);
    // The failure is reported in a snack with a fixed prefix, while both the category and its card
    // stay.
    ASSERT_NE(Snack::current(&screen), nullptr);
    EXPECT_TRUE(Snack::current(&screen)->text().startsWith(QStringLiteral("Silme hatası: ")));
    EXPECT_TRUE(category(c.id));
    EXPECT_NE(screen.card(c.id), nullptr);
}

} // namespace
