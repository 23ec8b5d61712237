/*
 * Turns QNetworkInformation's reachability and transport medium into one-kind connectivity
 * reports. start loads the default backend once and connects both change signals to report, which
 * reads the current state instead of the values the signal carries.
 */
#include "platform/connectivity_monitor.h"

#include <QNetworkInformation>

#include <algorithm>

// An empty report has no kinds, so it counts as no network.
bool ConnectivityMonitor::hasNetwork(const QList<ConnectionKind>& kinds) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [](ConnectionKind kind) { return kind != ConnectionKind::none; });
}

void QNetworkConnectivityMonitor::start() {
    // A second call does nothing, even when the first found no backend.
    if (m_started)
        return;
    m_started = true;
    m_available = QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!m_available || !info)
        return;
    // No report is sent at start; the first one comes with the first change.
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            &QNetworkConnectivityMonitor::report);
    connect(info, &QNetworkInformation::transportMediumChanged, this,
            &QNetworkConnectivityMonitor::report);
}

void QNetworkConnectivityMonitor::report() {
    const QNetworkInformation* info = QNetworkInformation::instance();
    using Reachability = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;
    // An unknown state says nothing either way; only real answers become reports.
    if (!info || info->reachability() == Reachability::Unknown)
        return;
    if (info->reachability() == Reachability::Disconnected) {
        Q_EMIT connectivityChanged({ConnectionKind::none});
        return;
    }
    // Any other medium, such as Bluetooth or an unknown one, is reported as other.
    ConnectionKind kind = ConnectionKind::other;
    switch (info->transportMedium()) {
    case Medium::WiFi:
        kind = ConnectionKind::wifi;
        break;
    case Medium::Ethernet:
        kind = ConnectionKind::ethernet;
        break;
    case Medium::Cellular:
        kind = ConnectionKind::mobile;
        break;
    default:
        break;
    }
    Q_EMIT connectivityChanged({kind});
}
