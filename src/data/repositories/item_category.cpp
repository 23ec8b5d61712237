/*
 * Returns the item's own category, else the first loaded category, or nothing when none are
 * loaded.
 */
#include "data/repositories/item_category.h"

std::optional<Category> categoryOf(const PaymentItem& item, const QList<Category>& categories) {
    for (const Category& category : categories) {
        if (category.id == item.categoryId)
            return category;
    }
    if (categories.isEmpty())
        return std::nullopt;
    return categories.first();
}
