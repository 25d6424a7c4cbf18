/*
 * Locates built binaries and probes loopback ports for tests that start real programs.
 */
#include "TestNetwork.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace testing_support {

QString binPath(const QString &name) {
    return QDir(qEnvironmentVariable("PS_BIN_DIR")).filePath(name);
}

quint16 freePort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port; the probe closes when it goes out of scope, freeing
    // the port for the caller.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool listening(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // A 200 ms limit keeps this usable in a polling loop; abort drops the connection at once
    // without a graceful close.
    const bool up = socket.waitForConnected(200);
    socket.abort();
    return up;
}

} // namespace testing_support
