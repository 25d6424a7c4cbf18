#pragma once
// How the program reaches the database: the client library, the server, the
// database path and the credentials, derived from the connection settings and
// the system folder.

#include "pricedata/TVarConexao.h"

#include <QString>
#include <QtGlobal>

namespace pricedata {

struct FbConnectionParams {
    QString clientLibrary; // file name or path of the Firebird client library
    QString server;        // empty: a local connection to `database`
    qint32 port = 3050;
    QString database;
    QString user;
    QString password;
    QString role = QStringLiteral("RDB$ADMIN");
    QString charset = QStringLiteral("WIN1252");

    // What the client is given to attach: "server/port:database", or the bare
    // path when there is no server.
    QString connectString() const;
};

// The database path kept when the kind is unknown.
inline constexpr char DefaultDatabasePath[] = "C:\\SistemaMORV\\Dados\\ACERVO.FDB";

// The client library the program loads from `systemFolder`: fbclient.dll there
// on Windows; elsewhere libfbclient.so there when present, else the system's
// own client library.
QString clientLibraryPath(const QString &systemFolder);

// Builds the parameters from `con` and the system folder (which ends with a
// separator). Connects to nothing.
FbConnectionParams ConfiguraConexao(const TVarConexao &con, const QString &systemFolder);

} // namespace pricedata
