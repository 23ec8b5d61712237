/*
 * Turns RequestPolicy's decisions into Turkish refusals, and guards one network reply while it
 * runs. The request leaves every redirect for the guard to approve. The guard counts redirects,
 * checks each target, compares the declared length and the bytes the caller reports through accept
 * against the limit, and runs one overall deadline. Every breach goes through fail, which keeps
 * the first reason, stops the deadline and aborts the reply.
 */
#include "services/download_guard.h"

#include <QNetworkReply>

namespace {

// Shown with one decimal: 1572864 bytes gives "1.5".
QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

namespace DownloadPolicy {

std::optional<QString> refuseAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("Geçersiz adres: ") + url.toString(QUrl::RemoveUserInfo);
    if (RequestPolicy::isTrustedTransport(url))
        return std::nullopt;
    return QStringLiteral("Adres https ile başlamalı: ") + RequestPolicy::shownOrigin(url);
}

std::optional<QString> refuseRedirect(const QUrl& from, const QUrl& to) {
    // A redirect target must first pass the same test as a first address.
    if (auto refusal = refuseAddress(to))
        return QStringLiteral("Yönlendirme reddedildi. ") + *refusal;
    if (!RequestPolicy::mayRedirect(from, to, RequestPolicy::Redirects::anyTrustedHost))
        return QStringLiteral("Yönlendirme reddedildi: yerel adrese yönlendirme (") +
               RequestPolicy::shownOrigin(to) + u')';
    return std::nullopt;
}

QNetworkRequest makeRequest(const QUrl& url, const DownloadLimits& limits) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // The guard counts and refuses; Qt's own limit is only a backstop.
    request.setMaximumRedirectsAllowed(limits.maxRedirects + 1);
    request.setTransferTimeout(int(limits.idleTimeout.count()));
    return request;
}

} // namespace DownloadPolicy

SafeReplyGuard::SafeReplyGuard(QNetworkReply* reply, const DownloadLimits& limits)
    : m_reply(reply)
    , m_limits(limits)
    , m_current(reply->url()) {
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        // Pre-increment: with maxRedirects 3, the fourth redirect fails.
        if (++m_redirects > m_limits.maxRedirects) {
            fail(QStringLiteral("Çok fazla yönlendirme (en çok %1).").arg(m_limits.maxRedirects));
            return;
        }
        // A relative target is resolved against the latest address, not the first, so a chain
        // resolves hop by hop.
        const QUrl resolved = m_current.resolved(target);
        if (auto refusal = DownloadPolicy::refuseRedirect(m_current, resolved)) {
            fail(*refusal);
            return;
        }
        m_current = resolved;
        // Under the user-verified policy the redirect is followed only once this signal is
        // emitted.
        if (m_reply)
            Q_EMIT m_reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A maxBytes of zero or less turns the size limit off.
        if (!m_reply || m_limits.maxBytes <= 0)
            return;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // The declared length lets an oversized body be refused before it arrives. accept still
        // counts real bytes, because the header may be absent.
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
            fail(QStringLiteral("Dosya çok büyük (%1 MB; en çok %2 MB).")
                     .arg(megabytes(length.toLongLong()), megabytes(m_limits.maxBytes)));
    });
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("Sunucu %1 saniye içinde yanıtı tamamlamadı (zaman aşımı).")
                 .arg(m_limits.totalTimeout.count() / 1000));
    });
    // Started at construction, so redirects and the body share one deadline.
    m_deadline.start(m_limits.totalTimeout);
}

bool SafeReplyGuard::accept(qint64 bytes) {
    if (m_failure)
        return false;
    m_received += bytes;
    if (m_limits.maxBytes > 0 && m_received > m_limits.maxBytes) {
        fail(QStringLiteral("Dosya çok büyük (en çok %1 MB).").arg(megabytes(m_limits.maxBytes)));
        return false;
    }
    return true;
}

void SafeReplyGuard::fail(const QString& reason) {
    // Only the first reason is kept.
    if (m_failure)
        return;
    m_failure = reason;
    m_deadline.stop();
    if (m_reply)
        m_reply->abort();
}
