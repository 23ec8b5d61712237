/*
 * Provides two input dialogs: CategoryDialog creates or edits a category from a name, one of eight
 * colours and one of eight icons, and TemplateDialog takes one template text. Choice tiles are
 * found by object name, "color_" or "icon_" plus the hex or key. pickColor and pickIcon store the
 * value and mark the tile that matches it. Neither dialog touches the repository: callers read
 * result() or text() after accepted, and the confirm buttons accept only a non-empty name or text.
 */
#include "ui/settings/category_dialog.h"

#include "core/utils/clock.h"
#include "core/utils/uuid.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/choice_tile.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The shade names say what each colour is for screen readers and tooltips.
const QList<QPair<QString, QString>>& colorNames() {
    // Hex values have no leading '#'; Category::argbFromHex turns them into the tile colour, and
    // the same text is stored in colorHex.
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("1E88E5"), QStringLiteral("Mavi")},
        {QStringLiteral("4CAF50"), QStringLiteral("Yeşil")},
        {QStringLiteral("8E24AA"), QStringLiteral("Mor")},
        {QStringLiteral("FB8C00"), QStringLiteral("Turuncu")},
        {QStringLiteral("E91E63"), QStringLiteral("Pembe")},
        {QStringLiteral("00ACC1"), QStringLiteral("Camgöbeği")},
        {QStringLiteral("3F51B5"), QStringLiteral("Çivit")},
        {QStringLiteral("F44336"), QStringLiteral("Kırmızı")},
    };
    return names;
}

// Icon keys with the glyph the dialog shows for them and the name a screen reader says.
struct IconChoice {
    QString key;
    QString glyph;
    QString name;
};

const QList<IconChoice>& iconGlyphs() {
    // The key is what a category stores and the glyph is what the tile draws; they differ for
    // receipt and build.
    static const QList<IconChoice> glyphs{
        {QStringLiteral("directions_car"), QStringLiteral("directions_car"),
         QStringLiteral("Araç")},
        {QStringLiteral("home"), QStringLiteral("home"), QStringLiteral("Ev")},
        {QStringLiteral("auto_awesome"), QStringLiteral("auto_awesome"),
         QStringLiteral("Yıldızlar")},
        {QStringLiteral("subscriptions"), QStringLiteral("subscriptions"),
         QStringLiteral("Abonelik")},
        {QStringLiteral("receipt"), QStringLiteral("receipt_long"), QStringLiteral("Fatura")},
        {QStringLiteral("build"), QStringLiteral("build_circle"), QStringLiteral("Bakım")},
        {QStringLiteral("category"), QStringLiteral("category"), QStringLiteral("Genel")},
        {QStringLiteral("credit_card"), QStringLiteral("credit_card"),
         QStringLiteral("Kredi Kartı")},
    };
    return glyphs;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    Style::setRole(label, Style::Role::subheading);
    return label;
}

QHBoxLayout* buttonRow(QPushButton* cancel, QPushButton* confirm) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(confirm);
    return row;
}

} // namespace

const QStringList& CategoryDialog::colorChoices() {
    // Built once from colorNames, so the choices keep its order and match the tiles.
    static const QStringList choices = [] {
        QStringList list;
        for (const auto& [hex, name] : colorNames())
            list.append(hex);
        return list;
    }();
    return choices;
}

const QStringList& CategoryDialog::iconChoices() {
    // Lists the stored keys, not the glyphs, for example receipt rather than receipt_long.
    static const QStringList choices = [] {
        QStringList list;
        for (const IconChoice& choice : iconGlyphs())
            list.append(choice.key);
        return list;
    }();
    return choices;
}

CategoryDialog::CategoryDialog(const std::optional<Category>& category, QWidget* parent)
    : QDialog(parent)
    , m_original(category)
    , m_color(category ? category->colorHex : defaultColor())
    , m_icon(category ? category->iconKey : defaultIcon()) {
    const bool editing = category.has_value();
    const QString title =
        editing ? QStringLiteral("Kategori Düzenle") : QStringLiteral("Yeni Özel Kategori");
    setObjectName(QStringLiteral("categoryDialog"));
    QVBoxLayout* layout = dialogFrame(this, title);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("categoryName"));
    m_name->setPlaceholderText(QStringLiteral("Kategori Adı"));
    m_name->setAccessibleName(QStringLiteral("Kategori Adı"));
    if (category)
        m_name->setText(category->name);
    layout->addWidget(caption(QStringLiteral("Kategori Adı"), this));
    layout->addWidget(m_name);

    layout->addWidget(caption(QStringLiteral("Renk Seçin:"), this));
    auto* colors = new QWidget(this);
    auto* colorFlow = new FlowLayout(colors, 6);
    for (const auto& [hex, name] : colorNames()) {
        auto* tile = new ChoiceTile(ChoiceTile::Kind::swatch, name, {},
                                    QColor::fromRgba(Category::argbFromHex(hex)), colors);
        tile->setObjectName(QStringLiteral("color_") + hex);
        // The init-capture copies the string, because a structured binding cannot be captured by
        // name before C++20.
        connect(tile, &ChoiceTile::clicked, this, [this, hex = hex] { pickColor(hex); });
        colorFlow->addWidget(tile);
        m_colorTiles.append(tile);
    }
    layout->addWidget(colors);

    layout->addWidget(caption(QStringLiteral("İkon Seçin:"), this));
    auto* icons = new QWidget(this);
    auto* iconFlow = new FlowLayout(icons, 6);
    for (const auto& [key, glyph, name] : iconGlyphs()) {
        auto* tile = new ChoiceTile(ChoiceTile::Kind::iconTile, name, glyph, {}, icons);
        tile->setObjectName(QStringLiteral("icon_") + key);
        connect(tile, &ChoiceTile::clicked, this, [this, key = key] { pickIcon(key); });
        iconFlow->addWidget(tile);
        m_iconTiles.append(tile);
    }
    layout->addWidget(icons);

    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    Style::setRole(cancel, Style::Role::textButton);
    m_confirm =
        new QPushButton(editing ? QStringLiteral("Kaydet") : QStringLiteral("Oluştur"), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    // setDefault makes Return press confirm, which still goes through submit's name check.
    m_confirm->setDefault(true);
    Style::setRole(m_confirm, Style::Role::primaryButton);
    layout->addLayout(buttonRow(cancel, m_confirm));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &CategoryDialog::submit);

    // Selecting here, after all tiles exist, marks the starting choices; a value with no tile
    // leaves that whole group unselected but is kept.
    pickColor(m_color);
    pickIcon(m_icon);
}

ChoiceTile* CategoryDialog::colorTile(const QString& hex) const {
    // Null when no tile has that name, for example for a colour outside the list.
    return findChild<ChoiceTile*>(QStringLiteral("color_") + hex);
}

ChoiceTile* CategoryDialog::iconTile(const QString& key) const {
    return findChild<ChoiceTile*>(QStringLiteral("icon_") + key);
}

void CategoryDialog::pickColor(const QString& hex) {
    m_color = hex;
    // Compares each tile's object name with the prefixed value, so one call clears the old choice
    // and marks the new one.
    for (ChoiceTile* tile : std::as_const(m_colorTiles))
        tile->setSelected(tile->objectName() == QStringLiteral("color_") + hex);
}

void CategoryDialog::pickIcon(const QString& key) {
    m_icon = key;
    for (ChoiceTile* tile : std::as_const(m_iconTiles))
        tile->setSelected(tile->objectName() == QStringLiteral("icon_") + key);
}

std::optional<Category> CategoryDialog::result() const {
    // Taken as typed: a name of blanks only is a name.
    const QString name = m_name->text();
    // An empty name gives nullopt, which also keeps submit from accepting.
    if (name.isEmpty())
        return std::nullopt;
    Category category;
    if (m_original) {
        // Editing starts from the original, so id, isDefault, subcategories and any other fields
        // carry over unchanged.
        category = *m_original;
    } else {
        // Each call makes a new id, so two calls on a new-category dialog give two different
        // categories; callers store the one from their own call.
        category.id = newUuid();
        category.isDefault = false;
    }
    category.name = name;
    category.iconKey = m_icon;
    category.colorHex = m_color;
    // Saving through this dialog always clears isArchived and stamps updatedAt with the current
    // UTC time.
    category.isArchived = false;
    category.updatedAt = Clock::nowUtc();
    return category;
}

void CategoryDialog::submit() {
    // result() serves only as a check here; the category it builds is thrown away.
    if (result())
        accept();
}

TemplateDialog::TemplateDialog(const QString& categoryName, QWidget* parent)
    : QDialog(parent) {
    const QString title = categoryName + QStringLiteral(" Kategorisine Şablon Ekle");
    setObjectName(QStringLiteral("templateDialog"));
    QVBoxLayout* layout = dialogFrame(this, title);
    layout->addWidget(caption(QStringLiteral("Şablon / Kalem Adı"), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("templateName"));
    m_field->setAccessibleName(QStringLiteral("Şablon / Kalem Adı"));
    m_field->setPlaceholderText(QStringLiteral("Örn. Garaj Kirası, OGS/HGS..."));
    layout->addWidget(m_field);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    Style::setRole(cancel, Style::Role::textButton);
    auto* add = new QPushButton(QStringLiteral("Ekle"), this);
    add->setObjectName(QStringLiteral("confirmButton"));
    add->setDefault(true);
    Style::setRole(add, Style::Role::primaryButton);
    layout->addLayout(buttonRow(cancel, add));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &TemplateDialog::submit);
}

QString TemplateDialog::text() const {
    return m_field->text();
}

void TemplateDialog::submit() {
    // Only an empty field is refused; spaces count as text and nothing is trimmed.
    if (!m_field->text().isEmpty())
        accept();
}
