#pragma once

#include <QList>
#include <QObject>

// Kinds of network connection a report can name; `none` means no connection at all.
enum class ConnectionKind { none, wifi, ethernet, mobile, other };

// Reports of the current connection kinds. The base class only carries the signal, so tests
// can drive it; QNetworkConnectivityMonitor feeds it from the operating system.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityMonitor(QObject* parent = nullptr)
        : QObject(parent) {}

    // True when a report names at least one kind other than `none`.
    static bool hasNetwork(const QList<ConnectionKind>& kinds);

    // Begins watching the operating system; reports come only after this. Separate from
    // construction so that the window's first frame does not wait for the backend.
    virtual void start() {}

Q_SIGNALS:
    void connectivityChanged(const QList<ConnectionKind>& kinds);
};

// QNetworkInformation's default backend (NetworkManager on Linux, the Network List Manager
// on Windows). Without a backend it stays silent.
class QNetworkConnectivityMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    using ConnectivityMonitor::ConnectivityMonitor;

    void start() override;
    bool isAvailable() const { return m_available; }

private:
    void report();

    bool m_started = false;
    bool m_available = false;
};
