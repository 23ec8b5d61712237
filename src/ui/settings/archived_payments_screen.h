#pragma once

#include <QWidget>

struct PaymentItem;
class PaymentRepository;
class ScreenHeader;
class QVBoxLayout;

// The archived plans, which no other screen shows: each can be brought back ("Arşivden
// Çıkar", an ordinary update that is journaled and synced) or deleted for good after a
// question. Rebuilds whenever the repository changes.
class ArchivedPaymentsScreen : public QWidget {
    Q_OBJECT

public:
    explicit ArchivedPaymentsScreen(PaymentRepository& repository, QWidget* parent = nullptr);

    ScreenHeader* header() const { return m_header; }
    // The number of archived plans listed.
    int rowCount() const { return m_rows; }
    QWidget* row(const QString& itemId) const;

    void unarchive(const QString& itemId);
    // Asks first; cancel is the default answer.
    void deleteItem(const QString& itemId);

private:
    void rebuild();
    QWidget* buildRow(const PaymentItem& item, QWidget* parent);

    PaymentRepository& m_repository;
    ScreenHeader* m_header = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    int m_rows = 0;
};
