#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// The cloud account and the sync as the dashboard sees them: whether someone is logged in, a
// sync run with its outcome, and whether a sync is running (the header's spinner). The sync
// service provides one; without it the dashboard behaves as if nobody were logged in.
class DashboardSync : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isLoggedIn() const = 0;
    virtual bool isSyncing() const = 0;
    // Runs (or joins) a sync; true on success.
    virtual QCoro::Task<bool> syncData() = 0;
    // The last sync's error message; empty when it has none.
    virtual QString errorMessage() const = 0;

Q_SIGNALS:
    // The login or the sync status changed.
    void changed();
};
