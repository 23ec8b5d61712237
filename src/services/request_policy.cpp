/*
 * Decides which URLs requests and redirects may use: https to any host, plain http only to
 * loopback hosts, with origins compared by scheme, host and a port that falls back to the scheme's
 * default.
 */
#include "services/request_policy.h"

#include <QHostAddress>

namespace {

int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
}

} // namespace

namespace RequestPolicy {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    // Names other than localhost are not resolved, so only a literal address can count as
    // loopback.
    return !address.isNull() && address.isLoopback();
}

bool isTrustedTransport(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host()));
}

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(a) == effectivePort(b);
}

bool mayRedirect(const QUrl& from, const QUrl& to, Redirects rule) {
    if (!to.isValid() || to.host().isEmpty() || !isTrustedTransport(to))
        return false;
    switch (rule) {
    case Redirects::sameOrigin:
        return isSameOrigin(from, to);
    case Redirects::anyTrustedHost:
        // Refuses a redirect from a remote host onto a loopback one, while a redirect from
        // loopback to loopback stays allowed.
        return !isLoopbackHost(to.host()) || isLoopbackHost(from.host());
    }
    return false;
}

QString shownOrigin(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                        QUrl::RemoveFragment);
}

} // namespace RequestPolicy
