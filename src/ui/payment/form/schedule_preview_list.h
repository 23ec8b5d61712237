#pragma once

#include "data/models/installment.h"

#include <QList>
#include <QScrollArea>
#include <QString>

// The instalment dates of the form's preview, one numbered row each, the last marked "Bitiş".
// As tall as its rows up to 140 pixels; longer lists scroll.
class SchedulePreviewList : public QScrollArea {
    Q_OBJECT

public:
    explicit SchedulePreviewList(QWidget* parent = nullptr);

    // Rebuilds the rows only when a date, an amount or the currency changed, so typing in an
    // amount field does not rebuild them on every key. Without known amounts the rows show "—".
    void showSchedule(const QList<Installment>& schedule, bool amountsKnown,
                      const QString& currency);

private:
    QWidget* m_rows;
    QString m_key;
};
