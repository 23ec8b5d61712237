/*
 * Runs GET requests for downloads under the download rules. DownloadPolicy checks and builds each
 * request, a SafeReplyGuard watches the reply against the DownloadLimits, and the coroutine awaits
 * the reply until it finishes. fetchSafely collects the whole body and returns it with any HTTP
 * status. downloadSafely writes only a 200 answer's body into a device, chunk by chunk, and
 * reports progress. Both read chunks in readyRead handlers whose context is the guard, read what
 * is left once the reply finishes, and turn a guard failure, transport error or refused status
 * into a DownloadError through one shared helper.
 */
#include "services/safe_download.h"

#include <QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace {

// Deletion is deferred to the event loop with deleteLater rather than done at once; a null pointer
// is ignored.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Refuses the address before any network call is made. The caller's headers are then laid over the
// built request; setRawHeader replaces a header of the same name rather than adding a second one.
ReplyPtr startGet(QNetworkAccessManager& network, const QUrl& url, const RequestHeaders& headers,
                  const DownloadLimits& limits) {
    if (auto refusal = DownloadPolicy::refuseAddress(url))
        throw DownloadError(*refusal);
    QNetworkRequest request = DownloadPolicy::makeRequest(url, limits);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return ReplyPtr(network.get(request));
}

// Errors below 200 are the connection's or the proxy's (refused, time-out, redirects); above,
// the server answered with a status.
bool isTransportError(QNetworkReply::NetworkError error) {
    // For example, ConnectionRefusedError (1) counts as a transport error, while
    // ContentNotFoundError (203) does not, because the server did answer 404.
    return error != QNetworkReply::NoError && int(error) < 200;
}

// Gives 0 when the reply carries no HTTP status; callers take 0 to mean that no answer came.
int statusOf(QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

[[noreturn]] void throwTransportFailure(QNetworkReply& reply, const SafeReplyGuard& guard,
                                        const DownloadLimits& limits) {
    // The guard's reason is checked first, so a limit it reported is what the user sees rather
    // than the reply's own error code.
    if (auto reason = guard.failure())
        throw DownloadError(*reason);
    switch (reply.error()) {
    // A cancel and a time-out both report the idle limit in whole seconds, e.g. 30000 ms gives 30.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        throw DownloadError(QStringLiteral("Sunucu %1 saniye boyunca yanıt vermedi (zaman aşımı).")
                                .arg(limits.idleTimeout.count() / 1000));
    case QNetworkReply::TooManyRedirectsError:
        throw DownloadError(
            QStringLiteral("Çok fazla yönlendirme (en çok %1).").arg(limits.maxRedirects));
    default:
        throw DownloadError(QStringLiteral("Sunucuya bağlanılamadı: ") + reply.errorString());
    }
}

} // namespace

QCoro::Task<FetchedBody> fetchSafely(QNetworkAccessManager& network, const QUrl& url,
                                     const RequestHeaders& headers, DownloadLimits limits) {
    ReplyPtr reply = startGet(network, url, headers, limits);
    SafeReplyGuard guard(reply.get(), limits);
    QByteArray body;
    // The guard is the connection's context, and it is destroyed before the reply at the end of
    // the coroutine, so the handler cannot run after that. Once the guard refuses, later chunks
    // are read and dropped.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &guard, [&] {
        const QByteArray chunk = reply->readAll();
        if (guard.accept(chunk.size()))
            body += chunk;
    });
    co_await reply.get();
    if (!guard.failure() && reply->error() == QNetworkReply::NoError) {
        body += reply->readAll();
        co_return FetchedBody{statusOf(*reply), body};
    }
    // An HTTP error status still is an answer.
    const int status = statusOf(*reply);
    // A server status such as 404 comes with an error code of 200 or above, and its body is
    // returned like a success.
    if (!guard.failure() && !isTransportError(reply->error()) && status > 0)
        co_return FetchedBody{status, body + reply->readAll()};
    throwTransportFailure(*reply, guard, limits);
}

QCoro::Task<> downloadSafely(QNetworkAccessManager& network, const QUrl& url,
                             const RequestHeaders& headers, DownloadLimits limits,
                             QIODevice& target, DownloadProgress progress) {
    ReplyPtr reply = startGet(network, url, headers, limits);
    SafeReplyGuard guard(reply.get(), limits);
    qint64 received = 0;
    std::optional<QString> writeFailure;
    // Writes only while the status is 200, so an error page never reaches the target. A short
    // write records the file error and aborts the reply.
    const auto drain = [&] {
        if (guard.failure() || writeFailure || statusOf(*reply) != 200)
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || !guard.accept(chunk.size()))
            return;
        if (target.write(chunk) != chunk.size()) {
            writeFailure = QStringLiteral("Dosya yazılamadı: ") + target.errorString();
            reply->abort();
            return;
        }
        received += chunk.size();
        if (progress) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // The expected total is 0 when the answer gave no content length.
            progress(received, length.isValid() ? length.toLongLong() : 0);
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &guard, drain);
    co_await reply.get();
    // Checked before the reply's error, because the abort above leaves the reply with a
    // cancellation error.
    if (writeFailure)
        throw DownloadError(*writeFailure);
    const int status = statusOf(*reply);
    if (!guard.failure() && reply->error() == QNetworkReply::NoError && status == 200) {
        // Drains what arrived together with finished, then checks the guard again, since that last
        // chunk may pass the limit.
        drain();
        if (guard.failure())
            throw DownloadError(*guard.failure());
        co_return;
    }
    // Any other status, e.g. 304, is refused with its number; everything else goes to the
    // transport helper.
    if (!guard.failure() && !isTransportError(reply->error()) && status > 0 && status != 200)
        throw DownloadError(QStringLiteral("Sunucu %1 yanıtı verdi.").arg(status));
    throwTransportFailure(*reply, guard, limits);
}
