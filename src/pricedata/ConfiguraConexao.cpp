/*
 * Turns the connection settings and the system folder into Firebird client parameters: which
 * client library to load and which database path to attach, chosen per connection kind. It only
 * builds strings; nothing is opened.
 */
#include "ConfiguraConexao.h"

#include <QDir>
#include <QFileInfo>

namespace pricedata {

QString FbConnectionParams::connectString() const {
    if (server.isEmpty())
        return database;
    // For example, server "host", port 3050 and database "D:/x/ACERVO.FDB" give
    // "host/3050:D:/x/ACERVO.FDB".
    return server + QLatin1Char('/') + QString::number(port) + QLatin1Char(':') + database;
}

QString clientLibraryPath(const QString &systemFolder) {
#ifdef Q_OS_WIN
    return systemFolder + QStringLiteral("fbclient.dll");
#else
    const QString local = systemFolder + QStringLiteral("libfbclient.so");
    // The emptiness test keeps a bare "libfbclient.so" from being looked up relative to the
    // working directory.
    if (!systemFolder.isEmpty() && QFileInfo::exists(local))
        return local;
    // The system's dynamic loader resolves this versioned name through its usual search path.
    return QStringLiteral("libfbclient.so.2");
#endif
}

FbConnectionParams ConfiguraConexao(const TVarConexao &con, const QString &systemFolder) {
    static const QString file = QStringLiteral("ACERVO.FDB");
    // The system folder is this machine's: its pieces take this platform's
    // separator. The server's own folder keeps the separator its kind implies.
    const QString local = QStringLiteral("Dados") + QDir::separator();
    // The remote path pieces keep a backslash whatever platform this program runs on.
    const QString windows = QStringLiteral("Dados\\");

    FbConnectionParams p;
    p.clientLibrary = clientLibraryPath(systemFolder);
    p.user = con.FUserFB;
    p.password = con.FPassUserFB;
    p.server = con.FServer;
    p.port = con.FPorta;
    switch (con.FTipoCon) {
    case fcNull:
        p.database = QString::fromLatin1(DefaultDatabasePath);
        break;
    case fcServidor:
        // For example, a system folder "/opt/s/" on Linux gives "/opt/s/Dados/ACERVO.FDB".
        p.database = systemFolder + local + file;
        break;
    case fcEstLocal:
    case fcEstWeb:
        p.database = con.FPathServer + windows + file;
        break;
    case fcServidorMulti:
        p.database = systemFolder + local + con.FUserMulti + QDir::separator() + file;
        break;
    case fcEstWebMulti:
    case fcEstLocalMulti:
        p.database = con.FPathServer + windows + con.FUserMulti + QLatin1Char('\\') + file;
        break;
    case fcEstComServerLinuxMulti:
        // A Linux server takes forward slashes throughout, e.g. FPathServer "/srv/" and user "u1"
        // give "/srv/Dados/u1/ACERVO.FDB".
        p.database =
            con.FPathServer + QStringLiteral("Dados/") + con.FUserMulti + QLatin1Char('/') + file;
        break;
    }
    return p;
}

} // namespace pricedata
