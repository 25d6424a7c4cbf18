#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>

namespace app {

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , name_(name) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(name_ + QStringLiteral(".lock")));
    // A lock left by a crashed instance is taken over (QLockFile checks the pid).
    if (!lock_->tryLock(100)) {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(1000)) {
            socket.write("show\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        lock_.reset();
        return false;
    }
    server_ = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(name_); // a stale socket of a crashed instance
    server_->listen(name_);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            Q_EMIT activationRequested();
        }
    });
    return true;
}

} // namespace app
