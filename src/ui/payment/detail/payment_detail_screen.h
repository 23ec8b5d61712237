#pragma once

#include "data/models/payment_item.h"

#include <QWidget>

class ActionConfirmDialog;
class CustomAlertDialog;
class PriceChangeDialog;
class PaymentRepository;
class ScreenHeader;
class StopPaymentDialog;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// One payment item with all its instalments: mark paid, cancel, stop, resume, set an alert of
// its own; edit and delete the item. Keeps no state: it redraws from the repository.
class PaymentDetailScreen : public QWidget {
    Q_OBJECT

public:
    PaymentDetailScreen(PaymentRepository& repository, const PaymentItem& item,
                        QWidget* parent = nullptr);

    // The repository's item with the input's id, else the input item.
    PaymentItem shownItem() const;
    // The address offered when an instalment has none: the account e-mail when one is known,
    // else nothing (the maker's address is no user's).
    void setDefaultAlertAddress(const QString& address) { m_defaultAddress = address; }

    // The dialogs; each opens window-modal and returns at once.
    ActionConfirmDialog* confirmDelete();
    ActionConfirmDialog* confirmResume();
    ActionConfirmDialog* confirmStopFromHere(const QString& itemId, int number);
    StopPaymentDialog* showStopPaymentDialog();
    CustomAlertDialog* showCustomAlertDialog(const QString& installmentId);
    // "Fiyat Değişikliği" for subscriptions and instalment plans with an unpaid instalment.
    PriceChangeDialog* showPriceChangeDialog();
    // Whether the plan is a subscription or an instalment plan, whose price can change.
    static bool offersPriceChange(const PaymentItem& item);
    // Opens the form on this item.
    void editItem();

private:
    void rebuild();
    QWidget* buildStoppedBanner(const PaymentItem& item, QWidget* parent);
    QWidget* buildSummary(const PaymentItem& item, QWidget* parent);
    QWidget* buildStopOffer(int pending, QWidget* parent);
    QWidget* buildPriceCard(const PaymentItem& item, int pending, QWidget* parent);
    QWidget* buildThresholds(const PaymentItem& item, QWidget* parent);
    QWidget* buildNotes(const PaymentItem& item, QWidget* parent);
    // Runs a repository change the user asked for; a failure becomes a red message.
    template <typename Change> void runChange(Change change);
    void closeScreen();

    PaymentRepository& m_repository;
    PaymentItem m_input;
    QString m_defaultAddress;
    ScreenHeader* m_header;
    QScrollArea* m_scroll;
    QWidget* m_container;
    QVBoxLayout* m_containerLayout;
    QWidget* m_body = nullptr;
};
