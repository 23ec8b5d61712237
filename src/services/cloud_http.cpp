#include "services/cloud_http.h"

#include "services/cloud_messages.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl checkedUrl(const QString& serverUrl, const QString& path, const QueryItems& query) {
    QString base = serverUrl.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    QUrl url(base + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw CloudError{QStringLiteral("Bulut sunucu adresi geçersiz.")};
    const QString scheme = url.scheme().toLower();
    // The session token and the password travel in these requests: clear text only where
    // nobody else can listen.
    if (scheme != u"https" && !(scheme == u"http" && isLoopbackHost(url.host()))) {
        throw CloudError{QStringLiteral("Bulut sunucusu https ile adreslenmeli: ") +
                         url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery)};
    }
    // QUrlQuery leaves "+" and "=" alone in values; a server would read "+" as a blank.
    QByteArray encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    if (!encoded.isEmpty())
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply)
            reply->deleteLater();
    }
};

} // namespace

QCoro::Task<HttpAnswer> sendCloudRequest(QNetworkAccessManager& network, const QByteArray& verb,
                                         const QString& serverUrl, const QString& path,
                                         const QueryItems& query, const HttpHeaders& headers,
                                         std::optional<QByteArray> body,
                                         std::chrono::milliseconds timeout) {
    QNetworkRequest request(checkedUrl(serverUrl, path, query));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(int(timeout.count()));

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (body)
        reply.reset(network.sendCustomRequest(request, verb, *body));
    else
        reply.reset(network.sendCustomRequest(request, verb));

    // The transfer time-out only counts idle time; this bounds the whole exchange.
    bool timedOut = false;
    QPointer<QNetworkReply> guard(reply.get());
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [guard, &timedOut] {
        timedOut = true;
        if (guard)
            guard->abort();
    });
    deadline.start(timeout);

    co_await reply.get();
    deadline.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!timedOut && status.isValid() && status.toInt() > 0)
        co_return HttpAnswer{status.toInt(), reply->readAll()};

    const QNetworkReply::NetworkError error = reply->error();
    if (timedOut || error == QNetworkReply::OperationCanceledError ||
        error == QNetworkReply::TimeoutError) {
        throw CloudError{QStringLiteral("Sunucu %1 saniye içinde yanıt vermedi (zaman aşımı).")
                             .arg(double(timeout.count()) / 1000.0)};
    }
    throw CloudError{QStringLiteral("Sunucuya bağlanılamadı: ") + reply->errorString()};
}

QString quoteFilterValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size() + 2);
    escaped += u'"';
    for (const QChar c : value) {
        if (c == u'"' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    escaped += u'"';
    return escaped;
}

std::optional<QString> errorMessageOf(const QByteArray& body) {
    const nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    const auto it = parsed.find("message");
    if (it == parsed.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return turkishCloudMessage(QString::fromStdString(it->get<std::string>()));
    return QString::fromStdString(it->dump());
}
