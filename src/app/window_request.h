#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What a start of `kavrel` asks of the window: to come to the front and, with
// "--open-plan ID", to open that plan. A second start hands it to the running window as one
// line ("activate" or "open-plan ID").
struct WindowRequest {
    static inline const QString kOpenPlanOption = QStringLiteral("--open-plan");
    static constexpr qsizetype kMaxIdLength = 200;

    QString planId; // empty: only to the front

    static WindowRequest fromArguments(const QStringList& arguments);
    QByteArray encode() const;
    // Nothing for a line that is no request.
    static std::optional<WindowRequest> decode(const QByteArray& line);

    bool operator==(const WindowRequest&) const = default;
};
