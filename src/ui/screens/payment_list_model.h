#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One category group of the dashboard list.
struct PaymentGroup {
    QString categoryId;
    Category category;
    QList<PaymentItem> items;

    // "Toplam: ~" and the sum of the items' total amounts in the first item's currency.
    QString sumText() const;
};

// The rows of the dashboard list: a header row per group and, for expanded groups, one row per
// payment item. A change that keeps the rows' identities only repaints the rows whose content
// changed; any other change resets the model.
class PaymentListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { groupHeader, card };
    enum Roles { KindRole = Qt::UserRole + 1, ItemIdRole, CategoryIdRole };

    struct Row {
        Kind kind = Kind::card;
        QString categoryId;
        Category category;
        // Header rows: the group's size, sum and state.
        int itemCount = 0;
        QString sumText;
        bool expanded = false;
        // Card rows.
        PaymentItem item;
        std::optional<Installment> installment;
        // The last row of its group (closes the group's frame).
        bool lastInGroup = false;

        bool sameIdentity(const Row& other) const;
        // Same look: what the row draws (reminders and notes are not drawn).
        bool sameContent(const Row& other) const;
    };

    // Splits `visible` into groups by category id, in order of first occurrence. A category id
    // without a category gets a grey stand-by category named after the id.
    static QList<PaymentGroup> groupItems(const QList<PaymentItem>& visible,
                                          const QList<Category>& categories);

    explicit PaymentListModel(QObject* parent = nullptr);

    void setGroups(const QList<PaymentGroup>& groups, const QSet<QString>& expandedCategoryIds);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const Row& row(int index) const { return m_rows.at(index); }
    const QList<Row>& rows() const { return m_rows; }
    // Row of the card of that item, or -1.
    int rowOfItem(const QString& itemId) const;
    int rowOfGroup(const QString& categoryId) const;

private:
    QList<Row> m_rows;
};
