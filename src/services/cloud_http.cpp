/*
 * Builds and sends the cloud server's HTTP requests. checkedUrl trims the server address, refuses
 * addresses that are invalid, have no host or fail RequestPolicy's transport check, and appends a
 * fully percent-encoded query. sendCloudRequest adds the headers, awaits sendSafeRequest with the
 * given limits, and turns its errors into CloudError. cloudServerUrlProblem runs the same check on
 * the server part alone, and errorMessageOf pulls the message out of a JSON error body.
 */
#include "services/cloud_http.h"

#include "services/cloud_messages.h"
#include "services/safe_request.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

QUrl checkedUrl(const QString& serverUrl, const QString& path, const QueryItems& query) {
    QString base = serverUrl.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    QUrl url(base + path, QUrl::StrictMode);
    // An empty host also catches a bare scheme or a relative path, which QUrl can accept as valid.
    if (!url.isValid() || url.host().isEmpty())
        throw CloudError{QStringLiteral("Bulut sunucu adresi geçersiz.")};
    // The session token and the password travel in these requests: clear text only where
    // nobody else can listen.
    if (!RequestPolicy::isTrustedTransport(url)) {
        // Only scheme, host and port are shown; user info is removed so a password embedded in the
        // address never reaches the message.
        throw CloudError{QStringLiteral("Bulut sunucusu https ile adreslenmeli: ") +
                         url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery)};
    }
    // QUrlQuery leaves "+" and "=" alone in values; a server would read "+" as a blank.
    QByteArray encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Names and values are both encoded, e.g. "a+b=c" becomes "a%2Bb%3Dc".
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    if (!encoded.isEmpty())
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

} // namespace

QCoro::Task<HttpAnswer> sendCloudRequest(QNetworkAccessManager& network, const QByteArray& verb,
                                         const QString& serverUrl, const QString& path,
                                         const QueryItems& query, const HttpHeaders& headers,
                                         std::optional<QByteArray> body,
                                         std::chrono::milliseconds timeout, qint64 maxAnswerBytes) {
    // An address refused by checkedUrl throws CloudError before any request is made.
    QNetworkRequest request(checkedUrl(serverUrl, path, query));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    try {
        SafeAnswer answer = co_await sendSafeRequest(
            network, request, verb, std::move(body),
            SafeRequestLimits{.maxAnswerBytes = maxAnswerBytes, .timeout = timeout});
        co_return HttpAnswer{answer.status, std::move(answer.body)};
    } catch (const SafeRequestError& error) {
        // Only transport errors are translated; an HTTP error status comes back as an ordinary
        // answer.
        throw CloudError{error.message};
    }
}

std::optional<QString> cloudServerUrlProblem(const QString& serverUrl) {
    try {
        // With an empty path and query, only the server address itself is judged.
        checkedUrl(serverUrl, {}, {});
    } catch (const CloudError& error) {
        return error.message;
    }
    return std::nullopt;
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
    // With exceptions off, invalid JSON yields a discarded value instead of throwing.
    const nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    const auto it = parsed.find("message");
    if (it == parsed.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return turkishCloudMessage(QString::fromStdString(it->get<std::string>()));
    // A non-string message is returned as its JSON text, e.g. 42 gives "42".
    return QString::fromStdString(it->dump());
}
