#pragma once

#include "services/request_policy.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// The one way this program sends an HTTP request that carries a secret or fetches something it
// will trust: RequestPolicy's rules with redirects only within the first address's scheme,
// host and port, and SafeRequestLimits.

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

// Sends `request` with the policy above and waits for the whole answer. Any HTTP status is an
// answer; everything else throws SafeRequestError. The request's own redirect policy and
// time-out are replaced.
QCoro::Task<SafeAnswer> sendSafeRequest(QNetworkAccessManager& network, QNetworkRequest request,
                                        QByteArray verb, std::optional<QByteArray> body,
                                        SafeRequestLimits limits, ChunkSink sink = {});
