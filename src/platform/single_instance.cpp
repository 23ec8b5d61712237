#include "platform/single_instance.h"

#include "core/utils/diagnostic_log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 10000;
constexpr int kLockTimeoutMs = 10000;
// A client that says nothing within this time is dropped.
constexpr int kRequestTimeoutMs = 5000;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

const QString kContext = QStringLiteral("Single instance error");

// The same file reached through another path or a symbolic link is the same data folder.
QString canonicalDatabasePath(const QString& databasePath) {
    const QFileInfo file(databasePath);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? file.absolutePath() : folder) + u'/' + file.fileName();
}

QString channelName(const QString& databasePath) {
    const QByteArray digest = QCryptographicHash::hash(canonicalDatabasePath(databasePath).toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(16);
    const QString base = QStringLiteral("kavrel-") + QString::fromLatin1(digest);
#if defined(Q_OS_WIN)
    // Pipe names are machine-wide: the user's name keeps two sessions apart.
    return base + u'-' + qEnvironmentVariable("USERNAME");
#else
    // A full path: the runtime folder belongs to the user alone (mode 0700).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime.isEmpty() ? QDir::tempPath() : runtime)
        .filePath(base + QStringLiteral(".socket"));
#endif
}

QString lockPath(const QString& databasePath) {
#if defined(Q_OS_WIN)
    return QDir(QDir::tempPath()).filePath(channelName(databasePath) + QStringLiteral(".lock"));
#else
    return channelName(databasePath) + QStringLiteral(".lock");
#endif
}

} // namespace

SingleInstance::SingleInstance(const QString& databasePath, QObject* parent)
    : QObject(parent)
    , m_name(channelName(databasePath))
    , m_lockPath(lockPath(databasePath)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::start(const QByteArray& request) {
    QLockFile lock(m_lockPath);
    if (!lock.tryLock(kLockTimeoutMs))
        logDiagnostic(kContext, QStringLiteral("lock not taken: ") + m_lockPath);
    if (handOver(request))
        return Start::handedOver;
    // Nobody answered: a socket left behind by a run that crashed is in the way.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        logDiagnostic(kContext, m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return Start::alone;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return Start::listening;
}

bool SingleInstance::isRunning(const QString& databasePath) {
    QLocalSocket socket;
    socket.connectToServer(channelName(databasePath));
    const bool running = socket.waitForConnected(kConnectTimeoutMs);
    socket.abort();
    return running;
}

bool SingleInstance::handOver(const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    // The first instance answers once its loop runs; a request it has read is taken over even
    // when the answer comes late, so a slow start never opens a second window.
    if (!socket.waitForReadyRead(kAnswerTimeoutMs))
        logDiagnostic(kContext, QStringLiteral("the running window did not answer"));
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequestBytes)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxRequestBytes + 1).trimmed();
            socket->write(kAnswer);
            socket->disconnectFromServer();
            Q_EMIT requestReceived(line);
        });
    }
}
