#pragma once

#include "services/download_guard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>

#include <functional>
#include <stdexcept>

class QIODevice;
class QNetworkAccessManager;

// A refused address or redirect, a transport failure, a limit reached or an HTTP status other
// than 200 where the body is needed; the text is for the user.
class DownloadError : public std::runtime_error {
public:
    explicit DownloadError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

using RequestHeaders = QList<QPair<QByteArray, QByteArray>>;

struct FetchedBody {
    int status = 0;
    QByteArray body;
};

// GET under SafeRequest's rules and `limits`; any HTTP status is an answer. Throws DownloadError.
QCoro::Task<FetchedBody> fetchSafely(QNetworkAccessManager& network, const QUrl& url,
                                     const RequestHeaders& headers, DownloadLimits limits);

// Received bytes and the expected total (the answer's content length, 0 when it gave none).
using DownloadProgress = std::function<void(qint64 received, qint64 expected)>;

// GET under the same rules, streaming a 200 answer's body into `target` as it arrives and
// reporting progress after every chunk. Throws DownloadError; `target` may then hold a part.
QCoro::Task<> downloadSafely(QNetworkAccessManager& network, const QUrl& url,
                             const RequestHeaders& headers, DownloadLimits limits,
                             QIODevice& target, DownloadProgress progress);
