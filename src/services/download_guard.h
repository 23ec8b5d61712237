#pragma once

#include "services/request_policy.h"

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkReply;

// A download under RequestPolicy's rules, with the refusals in the user's words.
namespace DownloadPolicy {

// Why `url` may not be requested (Turkish, for the user), or nothing when it may.
std::optional<QString> refuseAddress(const QUrl& url);
// Why a redirect from `from` to `to` may not be followed, or nothing when it may.
std::optional<QString> refuseRedirect(const QUrl& from, const QUrl& to);
// A request for `url` that leaves every redirect to the guard and stops after `limits`' idle time.
QNetworkRequest makeRequest(const QUrl& url, const DownloadLimits& limits);

} // namespace DownloadPolicy

// Watches one reply made from DownloadPolicy::makeRequest: follows only redirects the rules allow
// and aborts the reply when the body grows past the size limit or the whole exchange outlasts
// its time; failure() then says why.
class SafeReplyGuard final : public QObject {
    Q_OBJECT

public:
    SafeReplyGuard(QNetworkReply* reply, const DownloadLimits& limits);

    // Counts body bytes the caller has read; aborts past the limit. False once aborted.
    bool accept(qint64 bytes);
    std::optional<QString> failure() const { return m_failure; }

private:
    void fail(const QString& reason);

    QPointer<QNetworkReply> m_reply;
    DownloadLimits m_limits;
    QUrl m_current;
    qint64 m_received = 0;
    int m_redirects = 0;
    QTimer m_deadline;
    std::optional<QString> m_failure;
};
