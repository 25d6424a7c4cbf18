#pragma once
// A management database for tests on the local Firebird server: a fresh
// system folder that user firebird can reach, with Dados/ACERVO.FDB made by
// scripts/make-acervo.sh and a Conexao.ini of the server kind.

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class FirebirdFixture {
public:
    // `mode` and `arg` as make-acervo.sh takes them ("schema" and an SQL file,
    // "demo", "bench" and a row count).
    FirebirdFixture(const QString &mode, const QString &arg = {});

    // Empty when the database was made; otherwise what went wrong.
    const QString &error() const { return error_; }
    // Ends with '/'.
    QString systemFolder() const { return folder_; }
    // Runs scripts/acervo-admin.sh on this database ("shut", "online", or
    // "sql" and statements); empty on success, otherwise what went wrong.
    QString admin(const QStringList &args) const;

    // Whether the server answers on 127.0.0.1:3050.
    static bool serverListening();
    // Runs scripts/services.d/firebird.sh with "start" or "stop"; true on success.
    static bool service(const QString &action);
    // A file of the source tree (PS_SOURCE_DIR).
    static QString sourcePath(const QString &relative);

private:
    QTemporaryDir dir_;
    QString folder_;
    QString error_;
};

} // namespace testing_support
