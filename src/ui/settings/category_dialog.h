#pragma once

#include "data/models/category.h"

#include <QDialog>
#include <QList>

#include <optional>

class ChoiceTile;
class QLineEdit;
class QPushButton;

// Adds a category ("Yeni Özel Kategori") or edits name, colour and icon of one
// ("Kategori Düzenle"). Colours and icons not among the offered ones stay as stored unless the
// user picks another.
class CategoryDialog : public QDialog {
    Q_OBJECT

public:
    // The offered choices, in the order shown.
    static const QStringList& colorChoices(); // RRGGBB
    static const QStringList& iconChoices();  // icon keys
    static QString defaultColor() { return QStringLiteral("1E88E5"); }
    static QString defaultIcon() { return QStringLiteral("category"); }

    // Without a category: the add dialog.
    explicit CategoryDialog(const std::optional<Category>& category, QWidget* parent = nullptr);

    // The category the dialog stands for now (the new or edited record, updatedAt now); none
    // while the name field is empty.
    std::optional<Category> result() const;

    QLineEdit* nameField() const { return m_name; }
    QPushButton* confirmButton() const { return m_confirm; }
    ChoiceTile* colorTile(const QString& hex) const;
    ChoiceTile* iconTile(const QString& key) const;
    QString selectedColor() const { return m_color; }
    QString selectedIcon() const { return m_icon; }

    // "Oluştur" / "Kaydet": accepts when result() has a value, else nothing happens.
    void submit();

private:
    void pickColor(const QString& hex);
    void pickIcon(const QString& key);

    std::optional<Category> m_original;
    QString m_color;
    QString m_icon;
    QLineEdit* m_name;
    QPushButton* m_confirm;
    QList<ChoiceTile*> m_colorTiles;
    QList<ChoiceTile*> m_iconTiles;
};

// "<name> Kategorisine Şablon Ekle": one text field; submit accepts when it is not empty.
class TemplateDialog : public QDialog {
    Q_OBJECT

public:
    explicit TemplateDialog(const QString& categoryName, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;
    void submit();

private:
    QLineEdit* m_field;
};
