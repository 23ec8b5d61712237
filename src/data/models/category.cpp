/*
 * Converts a Category to and from its RowMap form and seeds the built-in categories. Also maps
 * icon keys to icon names and turns hex colour text into a packed ARGB value. toMap writes flags
 * as 0 or 1 and subcategories as one comma-joined text. fromMap reads them back and requires id,
 * name, iconKey and colorHex.
 */
#include "data/models/category.h"

#include "core/utils/clock.h"

using namespace row;

RowMap Category::toMap() const {
    RowMap map = RowMap::object();
    map["id"] = toStd(id);
    map["name"] = toStd(name);
    map["iconKey"] = toStd(iconKey);
    map["colorHex"] = toStd(colorHex);
    map["isDefault"] = isDefault ? 1 : 0;
    // Example: ["A", "B"] becomes "A,B" and reads back as two entries. A subcategory containing a
    // comma would read back as two. An empty list becomes empty text, which SkipEmptyParts turns
    // back into an empty list.
    map["subcategories"] = toStd(subcategories.join(u','));
    map["isArchived"] = isArchived ? 1 : 0;
    map["updatedAt"] = toStd(updatedAt.toUtc().toIso());
    return map;
}

Category Category::fromMap(const RowMap& map) {
    Category c;
    c.id = requiredText(map, "id");
    c.name = requiredText(map, "name");
    c.iconKey = requiredText(map, "iconKey");
    c.colorHex = requiredText(map, "colorHex");
    // Only the number 1 counts: a boolean true reads as false, as the phone edition does.
    const RowMap* isDefaultValue = find(map, "isDefault");
    c.isDefault = isDefaultValue && isNumberOne(*isDefaultValue);
    if (const auto joined = optionalText(map, "subcategories"))
        c.subcategories = joined->split(u',', Qt::SkipEmptyParts);
    const RowMap* isArchivedValue = find(map, "isArchived");
    // A missing key reads as not archived.
    c.isArchived = isArchivedValue && isNumberOne(*isArchivedValue);
    c.updatedAt = dateOrNowUtc(map, "updatedAt");
    return c;
}

// Every seeded category shares one timestamp, is marked default and is not archived. The ids are
// fixed, so seeding twice yields the same ids.
QList<Category> Category::defaultCategories() {
    const DateTime now = Clock::nowUtc();
    auto make = [&](const char* id, const QString& name, const char* icon, const char* color,
                    QStringList subcategories) {
        Category c;
        c.id = QString::fromLatin1(id);
        c.name = name;
        c.iconKey = QString::fromLatin1(icon);
        c.colorHex = QString::fromLatin1(color);
        c.isDefault = true;
        c.subcategories = std::move(subcategories);
        c.updatedAt = now;
        return c;
    };
    return {
        make("cat_arac", QStringLiteral("Araç"), "directions_car", "1E88E5",
             {QStringLiteral("Zorunlu Trafik Sigortası"), QStringLiteral("Kasko"),
              QStringLiteral("Motorlu Taşıtlar Vergisi (MTV)"), QStringLiteral("Egzoz / Muayene")}),
        make("cat_daire", QStringLiteral("Daire / Gayrimenkul"), "home", "4CAF50",
             {QStringLiteral("DASK"), QStringLiteral("Kira Geliri Vergisi"),
              QStringLiteral("Emlak Vergisi"), QStringLiteral("Çevre Temizlik Vergisi"),
              QStringLiteral("Aidat")}),
        make("cat_ai", QStringLiteral("Yapay Zeka Abonelikleri"), "auto_awesome", "8E24AA",
             {QStringLiteral("ChatGPT Plus"), QStringLiteral("Claude Pro"),
              QStringLiteral("Gemini Advanced"), QStringLiteral("Midjourney"),
              QStringLiteral("Cursor AI")}),
        make("cat_digera", QStringLiteral("Diğer Abonelikler"), "subscriptions", "FB8C00",
             {QStringLiteral("Netflix"), QStringLiteral("Spotify"), QStringLiteral("İnternet"),
              QStringLiteral("Elektrik"), QStringLiteral("Su"), QStringLiteral("Doğalgaz")}),
    };
}

// Several keys can fold into one icon name. Any key not listed, including an empty one, gets
// "category".
QString Category::iconNameForKey(const QString& key) {
    if (key == u"directions_car")
        return QStringLiteral("directions_car");
    if (key == u"home")
        return QStringLiteral("home");
    if (key == u"psychology" || key == u"psych" || key == u"auto_awesome")
        return QStringLiteral("auto_awesome");
    if (key == u"subscriptions")
        return QStringLiteral("subscriptions");
    if (key == u"receipt")
        return QStringLiteral("receipt_long");
    if (key == u"build")
        return QStringLiteral("build_circle");
    if (key == u"credit_card")
        return QStringLiteral("credit_card");
    return QStringLiteral("category");
}

// Example: "#1E88E5" loses the '#', becomes "FF1E88E5" and returns 0xFF1E88E5. With eight digits,
// such as "801E88E5", the value is "FF801E88E5", and the mask keeps 0x801E88E5, so the given alpha
// wins. More than 14 digits overflows the 64-bit parse, so ok is false and the result is grey.
quint32 Category::argbFromHex(const QString& hex) {
    QString digits = hex;
    digits.remove(u'#');
    bool ok = false;
    const quint64 value = QString(QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    // "FF" alone parses fine, so empty input has to be caught separately here.
    if (!ok || digits.isEmpty())
        return 0xFF9E9E9Eu; // grey, as for an unknown category
    return quint32(value & 0xFFFFFFFFu);
}
