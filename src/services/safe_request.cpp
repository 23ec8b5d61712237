#include "services/safe_request.h"

#include <QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

void checkAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || url.isRelative())
        throw SafeRequestError{SafeRequestFailure::badAddress,
                               QStringLiteral("Sunucu adresi geçersiz.")};
    if (!RequestPolicy::isTrustedTransport(url))
        throw SafeRequestError{SafeRequestFailure::insecureAddress,
                               QStringLiteral("Sunucu https ile adreslenmeli: ") +
                                   RequestPolicy::shownOrigin(url)};
}

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', bytes % (1024 * 1024) ? 1 : 0);
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply)
            reply->deleteLater();
    }
};

// What the signal handlers learn while the coroutine waits.
struct Exchange {
    std::optional<SafeRequestError> failure;
    QByteArray body;
    qint64 received = 0;
};

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString timeoutMessage(std::chrono::milliseconds timeout) {
    return QStringLiteral("Sunucu %1 saniye içinde yanıt vermedi (zaman aşımı).")
        .arg(double(timeout.count()) / 1000.0);
}

QString tooLargeMessage(qint64 limit) {
    return QStringLiteral("Sunucunun yanıtı çok büyük (en fazla %1 MB).").arg(megabytes(limit));
}

struct Hop {
    int status = 0;
    QByteArray body;
    QUrl location; // resolved Location of a redirect answer
};

// One request without following anything, within `remaining` of the whole time limit.
QCoro::Task<Hop> sendOnce(QNetworkAccessManager& network, QNetworkRequest request,
                          const QByteArray& verb, const std::optional<QByteArray>& body,
                          const SafeRequestLimits& limits, std::chrono::milliseconds remaining,
                          const ChunkSink& sink) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(std::max<qint64>(1, remaining.count())));
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        body ? network.sendCustomRequest(request, verb, *body)
             : network.sendCustomRequest(request, verb));
    QNetworkReply* const raw = reply.get();
    // Qt's network thread stops reading the socket once this much waits unread, so an endless
    // answer cannot fill memory however late its readyRead comes.
    raw->setReadBufferSize(std::min<qint64>(limits.maxAnswerBytes + 1, qint64(1) << 20));
    // The coroutine resumes from a timer of its own, never from inside the reply's signals:
    // abort() goes on using the reply after it emits finished, and a caller may delete the
    // network manager (and the reply with it) as soon as the exchange is over. A refused reply
    // is not aborted here; deleting it stops the transfer. Until something happens the timer
    // runs to the deadline: the transfer time-out only counts idle time.
    auto* const wake = new QTimer(raw);
    wake->setSingleShot(true);
    QObject::connect(raw, &QNetworkReply::finished, wake, [wake] { wake->start(0); });
    Exchange exchange;
    const auto fail = [wake, &exchange](SafeRequestFailure failure, QString message) {
        if (exchange.failure)
            return;
        exchange.failure = SafeRequestError{failure, std::move(message)};
        wake->start(0);
    };
    const auto redirecting = [raw] {
        return isRedirect(raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    };

    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&, raw] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxAnswerBytes)
            fail(SafeRequestFailure::tooLarge, tooLargeMessage(limits.maxAnswerBytes));
    });
    // Reading as the bytes arrive keeps Qt's own buffer small, so the limit bounds memory.
    const auto take = [&, raw] {
        if (exchange.failure)
            return;
        const QByteArray chunk = raw->readAll();
        exchange.received += chunk.size();
        if (exchange.received > limits.maxAnswerBytes) {
            fail(SafeRequestFailure::tooLarge, tooLargeMessage(limits.maxAnswerBytes));
            return;
        }
        if (!sink || redirecting()) {
            exchange.body += chunk;
        } else if (!chunk.isEmpty() && !sink(chunk)) {
            fail(SafeRequestFailure::sinkRefused, QStringLiteral("İndirme durduruldu."));
        }
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);

    wake->start(remaining);
    if (!raw->isFinished())
        co_await wake;
    if (!raw->isFinished())
        fail(SafeRequestFailure::timedOut, timeoutMessage(limits.timeout));
    wake->stop();
    take();
    QObject::disconnect(raw, nullptr, raw, nullptr);

    if (exchange.failure)
        throw *exchange.failure;
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() > 0) {
        Hop hop{status.toInt(), std::move(exchange.body), {}};
        const QVariant target = raw->attribute(QNetworkRequest::RedirectionTargetAttribute);
        if (isRedirect(hop.status) && target.isValid())
            hop.location = raw->url().resolved(target.toUrl());
        co_return hop;
    }
    const QNetworkReply::NetworkError error = raw->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw SafeRequestError{SafeRequestFailure::timedOut, timeoutMessage(limits.timeout)};
    throw SafeRequestError{SafeRequestFailure::transport,
                           QStringLiteral("Sunucuya bağlanılamadı: ") + raw->errorString()};
}

} // namespace

QCoro::Task<SafeAnswer> sendSafeRequest(QNetworkAccessManager& network, QNetworkRequest request,
                                        QByteArray verb, std::optional<QByteArray> body,
                                        SafeRequestLimits limits, ChunkSink sink) {
    const QUrl origin = request.url();
    checkAddress(origin);
    const auto started = std::chrono::steady_clock::now();
    // Qt would follow a redirect to any https host by itself and send the body (a password)
    // and the headers (a token) along; here each hop is checked first.
    for (int hops = 0;; ++hops) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        if (elapsed >= limits.timeout)
            throw SafeRequestError{SafeRequestFailure::timedOut, timeoutMessage(limits.timeout)};
        Hop hop =
            co_await sendOnce(network, request, verb, body, limits, limits.timeout - elapsed, sink);
        if (!isRedirect(hop.status) || hop.location.isEmpty() || hops >= limits.maxRedirects)
            co_return SafeAnswer{hop.status, std::move(hop.body), request.url()};
        if (!RequestPolicy::mayRedirect(origin, hop.location,
                                        RequestPolicy::Redirects::sameOrigin)) {
            throw SafeRequestError{
                SafeRequestFailure::redirectRefused,
                QStringLiteral("Sunucu isteği başka bir adrese yönlendirdi (%1); güvenlik için "
                               "izlenmedi.")
                    .arg(RequestPolicy::shownOrigin(hop.location))};
        }
        request.setUrl(hop.location);
        if (hop.status == 303) {
            verb = QByteArrayLiteral("GET");
            body.reset();
        }
    }
}
