#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

// One running window per data folder, the way Qt programs usually do it: the first start
// listens on a local socket named after the database (in the user's private runtime folder;
// a named pipe on Windows), and a later start hands its request to it and ends. A lock file
// beside the socket makes "is one running? else listen" one step, so two starts at once
// cannot both become the first.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // A request is one line of at most this many bytes.
    static constexpr int kMaxRequestBytes = 4096;

    enum class Start {
        handedOver, // another instance took the request: end this one
        listening,  // this is the first: requests arrive through requestReceived
        alone,      // no channel could be made: go on without one (diagnostic written)
    };

    explicit SingleInstance(const QString& databasePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    Start start(const QByteArray& request);
    QString serverName() const { return m_name; }
    // Whether a window runs on the database (it answers on its channel).
    static bool isRunning(const QString& databasePath);

Q_SIGNALS:
    void requestReceived(const QByteArray& request);

private:
    bool handOver(const QByteArray& request);
    void acceptConnections();

    QString m_name;
    QString m_lockPath;
    QLocalServer* m_server = nullptr;
};
