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

    // "Toplam: ~" and the sum of the items' total amounts: in their currency when they share
    // one, else converted to lira.
    QString sumText() const;
};

// The rows of the dashboard list: a header row per group and, for expanded groups, one row per
// payment item. A full change that keeps the rows' identities only repaints the rows whose
// content changed; any other full change resets the model. A change of one plan (updateItem)
// inserts, moves or removes only that plan's card and the group rows it affects.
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
    // Brings the rows in step with `visible` (the shown items in order) after a write that
    // changed the one plan `itemId` and nothing else since the last setGroups or updateItem:
    // that plan's card is repainted, moved, inserted or removed; a group it empties, opens or
    // moves to another place is removed, inserted or moved as a block; headers and group
    // frames repaint where their count, sum or last row changed. No other row is touched.
    void updateItem(const QString& itemId, const QList<PaymentItem>& visible,
                    const QList<Category>& categories, const QSet<QString>& expandedCategoryIds);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const Row& row(int index) const { return m_rows.at(index); }
    const QList<Row>& rows() const { return m_rows; }
    // Row of the card of that item, or -1.
    int rowOfItem(const QString& itemId) const;
    int rowOfGroup(const QString& categoryId) const;

private:
    // The rows of the group whose header is at `header`: [header, end).
    qsizetype groupEnd(qsizetype header) const;
    void removeRows(qsizetype first, qsizetype last);
    void insertRows(qsizetype at, const QList<Row>& rows);
    void moveRows(qsizetype first, qsizetype last, qsizetype before);
    void repaint(qsizetype row);

    QList<Row> m_rows;
};
