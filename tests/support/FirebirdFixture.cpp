#include "FirebirdFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>

namespace testing_support {

// Plain concatenation: with PS_SOURCE_DIR=/src and "scripts/x.sh" the result is
// "/src/scripts/x.sh".
QString FirebirdFixture::sourcePath(const QString &relative) {
    return QString::fromLocal8Bit(qgetenv("PS_SOURCE_DIR")) + QLatin1Char('/') + relative;
}

bool FirebirdFixture::serverListening() {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    // Gives the server three seconds to accept the connection.
    return socket.waitForConnected(3000);
}

bool FirebirdFixture::service(const QString &action) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(sourcePath(QStringLiteral("scripts/services.d/firebird.sh")), {action});
    // Success needs all three: the script ends within 60 seconds, ends normally and exits with 0;
    // its standard error goes to the test's own.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString FirebirdFixture::admin(const QStringList &args) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The system folder always comes first, ahead of the caller's arguments; merged channels put
    // both streams into the failure text.
    p.start(sourcePath(QStringLiteral("scripts/acervo-admin.sh")), QStringList{folder_} + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("acervo-admin.sh failed: ") + QString::fromLocal8Bit(p.readAll());
    return {};
}

FirebirdFixture::FirebirdFixture(const QString &mode, const QString &arg) {
    if (!dir_.isValid()) {
        error_ = dir_.errorString();
        return;
    }
    // The server runs as user firebird: the temporary folder must be searchable.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    // The database folder sits inside the temporary one, so it goes away with the fixture.
    folder_ = dir_.path() + QStringLiteral("/Sistema/");
    if (!serverListening()) {
        error_ = QStringLiteral("no Firebird server on 127.0.0.1:3050 "
                                "(scripts/services.d/firebird.sh start)");
        return;
    }
    // make-acervo.sh takes the folder, then the mode, then the optional argument only when one was
    // given.
    QStringList args{folder_, mode};
    if (!arg.isEmpty())
        args << arg;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(sourcePath(QStringLiteral("scripts/make-acervo.sh")), args);
    // Allows up to 600000 ms (ten minutes) for the script before giving up.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = QStringLiteral("make-acervo.sh failed: ") + QString::fromLocal8Bit(p.readAll());
        return;
    }
    QFile ini(folder_ + QStringLiteral("Conexao.ini"));
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[Params]\r\nServer=127.0.0.1\r\n[Outros]\r\nTipoCon=1\r\n"
                  "[Firebird]\r\nPorta=3050\r\n") < 0)
        error_ = QStringLiteral("cannot write ") + ini.fileName();
}

} // namespace testing_support
