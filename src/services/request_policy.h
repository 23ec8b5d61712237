#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

// The rules for every request whose address or answer comes from outside the program, in one
// place: https, or plain http only to the loopback interface, on every hop; an answer bounded
// in size and in time. Two kinds of request follow them, each with its own set of limits:
//  - a request that carries a secret or fetches something the program will trust (the cloud
//    account; sendSafeRequest): SafeRequestLimits, redirects only within the first origin;
//  - a download from the maker's site (the update; fetchSafely, downloadSafely):
//    DownloadLimits, redirects to any host the transport rule allows, but never from a
//    remote host to the loopback interface (a server cannot point the program at local
//    services).

// The limits of a request that carries a secret.
struct SafeRequestLimits {
    // Answer bodies beyond this are refused; an announced larger length is refused before any
    // of the body is read, and an unannounced one as soon as it passes the limit.
    qint64 maxAnswerBytes = 1024 * 1024;
    // The whole exchange, from sending to the last byte (not only idle time).
    std::chrono::milliseconds timeout{10'000};
    // Redirects to the same scheme, host and port that are followed before giving up.
    int maxRedirects = 3;
};

// The limits of a download.
struct DownloadLimits {
    qint64 maxBytes = 0;                    // body size; 0: no limit
    std::chrono::milliseconds totalTimeout; // the whole exchange
    std::chrono::milliseconds idleTimeout;  // no byte for this long
    int maxRedirects = 5;
};

namespace RequestPolicy {

// localhost or a loopback address.
bool isLoopbackHost(const QString& host);
// https anywhere, plain http only to localhost or a loopback address.
bool isTrustedTransport(const QUrl& url);
// Same scheme, host and port (default ports filled in).
bool isSameOrigin(const QUrl& a, const QUrl& b);

// How far a redirect may lead.
enum class Redirects {
    sameOrigin,     // a request that carries a secret
    anyTrustedHost, // a download
};
// Whether a redirect from `from` to `to` may be followed.
bool mayRedirect(const QUrl& from, const QUrl& to, Redirects rule);

// Scheme, host and port, as an address is shown to the user (never the user's credentials).
QString shownOrigin(const QUrl& url);

} // namespace RequestPolicy
