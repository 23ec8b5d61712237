#pragma once

#include "core/config/app_config.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// Where the cloud lives and how long each kind of request may take.
struct SyncConfig {
    static constexpr const char* kCollection = "odeme_verileri";

    QString serverUrl = AppConfig::cloudServerUrl();
    std::chrono::milliseconds loginTimeout{10'000};
    std::chrono::milliseconds refreshTimeout{8'000};
    std::chrono::milliseconds listTimeout{12'000};
    std::chrono::milliseconds writeTimeout{15'000};
    std::chrono::milliseconds deleteTimeout{12'000};
    std::chrono::milliseconds periodicInterval{15'000};
    std::chrono::milliseconds followUpDelay{300};
    // Largest answer read: a login or refresh answer is a token and an account record; a
    // record answer carries the whole data set.
    qint64 maxAccountAnswerBytes = 1024 * 1024;
    qint64 maxRecordAnswerBytes = 64 * 1024 * 1024;
};

// A transport failure (no connection, time-out, refused address); the text is for the user.
struct CloudError {
    QString message;
};

struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;
using QueryItems = QList<QPair<QString, QString>>;

// Sends one request to the cloud server and waits for the whole answer, at most `timeout` and
// `maxAnswerBytes`. Query values are percent-encoded in full. Redirects are followed only on the
// same server. Any HTTP status is an answer; a transport failure, a refused redirect, a
// too-large answer or an address that is neither https nor on the loopback interface throws
// CloudError.
QCoro::Task<HttpAnswer> sendCloudRequest(QNetworkAccessManager& network, const QByteArray& verb,
                                         const QString& serverUrl, const QString& path,
                                         const QueryItems& query, const HttpHeaders& headers,
                                         std::optional<QByteArray> body,
                                         std::chrono::milliseconds timeout, qint64 maxAnswerBytes);

// Why `serverUrl` cannot serve as the cloud server (not a URL, or clear text to another
// machine), in Turkish; nothing when it can.
std::optional<QString> cloudServerUrlProblem(const QString& serverUrl);

// The text inside double quotes of a filter, with quotes and backslashes escaped.
QString quoteFilterValue(const QString& value);

// The "message" of a JSON error answer, when it has a non-null one, in Turkish when the server
// message is a known one.
std::optional<QString> errorMessageOf(const QByteArray& body);
