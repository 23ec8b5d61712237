#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// The one way this program sends an HTTP request that carries a secret or fetches something it
// will trust: no redirect away from the first address's scheme, host and port, https on every
// hop unless the host is the loopback interface, and an answer bounded in size and in time.

struct SafeRequestLimits {
    // Answer bodies beyond this are refused; an announced larger length is refused before any
    // of the body is read, and an unannounced one as soon as it passes the limit.
    qint64 maxAnswerBytes = 1024 * 1024;
    // The whole exchange, from sending to the last byte (not only idle time).
    std::chrono::milliseconds timeout{10'000};
    // Redirects to the same scheme, host and port that are followed before giving up.
    int maxRedirects = 3;
};

enum class SafeRequestFailure {
    badAddress,      // not a valid absolute address
    insecureAddress, // plain http off the loopback interface
    redirectRefused, // a redirect to another scheme, host or port
    tooLarge,        // the answer passed maxAnswerBytes
    timedOut,        // the exchange took longer than the time limit
    sinkRefused,     // the chunk sink asked to stop
    transport,       // no connection, refused, reset, TLS failure...
};

// Thrown by sendSafeRequest; `message` is a Turkish text for the user.
struct SafeRequestError {
    SafeRequestFailure failure;
    QString message;
};

struct SafeAnswer {
    int status = 0;  // the HTTP status of the last hop
    QByteArray body; // empty when a chunk sink took the body
    QUrl url;        // the address that answered (after same-origin redirects)
};

// Receives the body piece by piece (a download to a file); false stops the transfer.
using ChunkSink = std::function<bool(const QByteArray& chunk)>;

// https anywhere, plain http only to localhost or a loopback address.
bool isTrustedTransport(const QUrl& url);
// Same scheme, host and port (default ports filled in).
bool isSameOrigin(const QUrl& a, const QUrl& b);

// Sends `request` with the policy above and waits for the whole answer. Any HTTP status is an
// answer; everything else throws SafeRequestError. The request's own redirect policy and
// time-out are replaced.
QCoro::Task<SafeAnswer> sendSafeRequest(QNetworkAccessManager& network, QNetworkRequest request,
                                        QByteArray verb, std::optional<QByteArray> body,
                                        SafeRequestLimits limits, ChunkSink sink = {});
