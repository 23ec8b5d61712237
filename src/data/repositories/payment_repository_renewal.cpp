#include "data/repositories/payment_repository.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/record_budget.h"
#include "data/repositories/repository_hooks.h"

#include <QHash>

#include <exception>

// The renewal of auto-renewing plans: passes in steps of one transaction, within a budget.
PaymentRepository::RenewalPass PaymentRepository::startRenewalPass() const {
    RenewalPass pass;
    const DateTime now = Clock::now();
    for (const PaymentItem& item : std::as_const(m_items)) {
        pass.storedRecords += storedRecordsOf(item);
        if (needsRenewal(item, now))
            pass.pending.append(item.id);
    }
    return pass;
}

int PaymentRepository::renewStep(RenewalPass& pass) {
    const DateTime now = Clock::now();
    // Worked out before the store is touched: a plan whose schedule cannot be made (a count
    // past the limit) is left as it is, and the others still renew.
    QList<std::pair<PaymentItem, PaymentItem>> renewals; // renewed plan, its finished period
    // Where each plan stands: thousands of plans renew at once, each found without a search.
    QHash<QString, qsizetype> position;
    position.reserve(m_items.size());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        position.emplace(m_items[i].id, i);
    qsizetype stepRecords = 0;
    // Rows the step rewrites: each renewed plan and its finished period whole, not only the
    // records they add.
    qsizetype stepRows = 0;
    while (!pass.pending.isEmpty() && stepRows < kRenewalStepRows) {
        const QString id = pass.pending.constFirst();
        const auto found = position.constFind(id);
        if (found == position.cend() || !needsRenewal(m_items[*found], now)) {
            pass.pending.removeFirst();
            continue;
        }
        const auto it = m_items.cbegin() + *found;
        const qsizetype cost = record_budget::renewalRecordsOf(*it);
        if (cost > m_renewalPassBudget) {
            pass.pending.removeFirst();
            logDiagnostic(QStringLiteral("Auto subscription renew error"),
                          id + QStringLiteral(": its schedule is past the limits"));
            continue;
        }
        if (pass.written + stepRecords + cost > m_renewalPassBudget) {
            // The rest waits for the next pass, so no pass holds the store for long.
            logDiagnostic(
                QStringLiteral("Auto subscription renew error"),
                QStringLiteral("%1 plans left for the next renewal pass").arg(pass.pending.size()));
            pass.pending.clear();
            break;
        }
        pass.pending.removeFirst();
        if (pass.storedRecords + cost > record_limits::kMaxStoredRecords) {
            logDiagnostic(QStringLiteral("Auto subscription renew error"),
                          id + QStringLiteral(": the data set holds as many records as it may"));
            continue;
        }
        try {
            renewals.append({renewedItem(*it), finishedPeriodItem(*it)});
            const auto& [renewed, finished] = renewals.constLast();
            const qsizetype written = record_budget::recordsOf(renewed) +
                                      record_budget::recordsOf(finished) - storedRecordsOf(*it);
            stepRecords += written;
            stepRows += record_budget::recordsOf(renewed) + record_budget::recordsOf(finished);
            pass.storedRecords += written;
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Auto subscription renew error"),
                          id + QStringLiteral(": ") + errorText(error));
        }
    }
    if (renewals.isEmpty())
        return 0;
    m_database.runInTransaction([&] {
        for (const auto& [renewed, finished] : renewals) {
            m_database.insertPaymentItem(finished);
            m_database.updatePaymentItem(renewed);
        }
    });
    pass.written += stepRecords;
    pass.renewed += int(renewals.size());

    // What was written is what a reload would read: the plans change in place and each
    // finished period follows its plan, as the newest-first order puts it. One pass over the
    // list, not one insertion (a move of everything after it) per plan.
    QHash<qsizetype, qsizetype> renewalAt; // plan's position -> its entry in renewals
    renewalAt.reserve(renewals.size());
    for (qsizetype r = 0; r < renewals.size(); ++r)
        renewalAt.emplace(position.value(renewals[r].first.id), r);
    QList<PaymentItem> items;
    items.reserve(m_items.size() + renewals.size());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const auto renewal = renewalAt.constFind(i);
        if (renewal == renewalAt.cend()) {
            items.append(std::move(m_items[i]));
            continue;
        }
        auto& [renewed, finished] = renewals[*renewal];
        // Loaded without their reminders, as a reload would read them.
        for (PaymentItem* written : {&renewed, &finished}) {
            m_reminderCounts.insert(written->id, written->reminders.size());
            written->reminders.clear();
            written->reminders.squeeze();
        }
        pass.changedIds.append(renewed.id);
        pass.changedIds.append(finished.id);
        items.append(std::move(renewed));
        items.append(std::move(finished));
    }
    m_items = std::move(items);
    return int(renewals.size());
}

void PaymentRepository::finishRenewalPass(const RenewalPass& pass) {
    if (pass.changedIds.isEmpty())
        return;
    // Observers redraw once for the whole pass, not once per step.
    for (const QString& id : pass.changedIds)
        Q_EMIT itemChanged(id);
    Q_EMIT changed();
    tellSync();
}

int PaymentRepository::checkAndRenewAutoSubscriptions() {
    RenewalPass pass = startRenewalPass();
    try {
        while (!pass.pending.isEmpty())
            renewStep(pass);
    } catch (...) {
        finishRenewalPass(pass); // the steps written before stay written
        throw;
    }
    finishRenewalPass(pass);
    return pass.renewed;
}

void PaymentRepository::renewInSteps(std::shared_ptr<RenewalPass> pass,
                                     std::function<void()> done) {
    try {
        renewStep(*pass);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Auto subscription renew error"), errorText(error));
        pass->pending.clear();
    }
    if (pass->pending.isEmpty()) {
        finishRenewalPass(*pass);
        done();
        return;
    }
    // Back to the event loop between steps: the window paints and answers meanwhile. A timer
    // that falls due, not a posted call, which the loop may run before it paints.
    QTimer::singleShot(1, this, [this, pass = std::move(pass), done = std::move(done)]() mutable {
        renewInSteps(std::move(pass), std::move(done));
    });
}

void PaymentRepository::runBackgroundUpkeep() {
    auto pass = std::make_shared<RenewalPass>(startRenewalPass());
    renewInSteps(pass, [this] {
        try {
            m_reminders.rescheduleAllAndCheckDueNotifications(m_items);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Notification reschedule error"), errorText(error));
        }
    });
}
