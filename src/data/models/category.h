#pragma once

#include "core/utils/date_time.h"
#include "data/models/row_map.h"

#include <QList>
#include <QString>
#include <QStringList>

// A group of plans with its subcategory templates.
struct Category {
    QString id;
    QString name;
    QString iconKey;
    QString colorHex;
    bool isDefault = false;
    QStringList subcategories;
    bool isArchived = false;
    DateTime updatedAt;

    RowMap toMap() const;
    static Category fromMap(const RowMap& map); // throws FormatError

    // The four built-in categories, made anew on each call with updatedAt = now.
    static QList<Category> defaultCategories();

    // Material icon name (a ligature of the icon font) for iconKey.
    QString iconData() const { return iconNameForKey(iconKey); }
    static QString iconNameForKey(const QString& key);
    // The colour as 0xAARRGGBB (opaque); the user interface turns it into a QColor.
    quint32 argbColor() const { return argbFromHex(colorHex); }
    static quint32 argbFromHex(const QString& hex);

    bool operator==(const Category&) const = default;
};
