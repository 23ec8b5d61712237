#pragma once

#include "core/utils/date_time.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class SqliteHelper;

// Reminders the user put off ("Yarın Hatırlat"): instalment id -> the moment to remind again.
// A snooze belongs to this device. It lives in a table of its own in the record store's file,
// outside the records, the change journal, backups and the cloud record, so the data the phone
// edition reads keeps its shape. The table is made by the first snooze; reads of a file without
// it find none. Failures throw DatabaseError.
class ReminderSnoozeStore {
public:
    explicit ReminderSnoozeStore(SqliteHelper& store);

    // Replaces an earlier snooze of the instalment.
    void snooze(const QString& installmentId, const DateTime& until);
    void remove(const QStringList& installmentIds);
    std::optional<DateTime> until(const QString& installmentId);
    QHash<QString, DateTime> all();
    // Of `installmentIds`, those still snoozed whose instalment is still to be paid: it exists,
    // is neither paid nor cancelled, and its plan is neither stopped nor archived.
    QSet<QString> stillDue(const QStringList& installmentIds);

private:
    bool tableExists();

    SqliteHelper& m_store;
};
