// Conexao.ini read into the settings, the write-back of a server kind's host,
// and the database path each connection kind gives.

#include "RecordingMessages.h"
#include "TestFiles.h"
#include "pricedata/ConfiguraConexao.h"
#include "pricedata/FbConnection.h"
#include "pricedata/TVarConexao.h"
#include "util/Ansi.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>

using namespace pricedata;
using testing_support::readFile;
using testing_support::writeFile;

// Lets the enum be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(pricedata::TFormaConexao)

namespace {

// CarregaConexao shows this box whenever it returns false: the file is missing, cannot be read or
// holds an unknown kind.
const QString kindMessage = QStringLiteral(
    "Houve um erro: Não foi possível estabelecer o tipo da conexão. É provável que o arquivo "
    "Conexao.ini tenha sido excluído ou alterado. Revise as configurações de conexão desta "
    "máquina ou entre em contato com seu suporte.");

} // namespace

class TestConnectionSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void carregaConexao_data() {
        // Empty means the test writes no file.
        QTest::addColumn<QByteArray>("ini"); // empty: no file at all
        QTest::addColumn<bool>("result");
        QTest::addColumn<TFormaConexao>("kind");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("pathServer");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("userMulti");
        // Empty means the file must be byte-identical to ini afterwards.
        QTest::addColumn<QByteArray>("fileAfter"); // empty: unchanged

        // The path used when the file has no PathServer.
        const QString defPath = QStringLiteral("C:\\SistemaMORV\\");
        QTest::newRow("no file") << QByteArray() << false << fcNull << "127.0.0.1" << defPath
                                 << 3050 << "" << QByteArray();
        QTest::newRow("kind 1 corrects another host and the file")
            << QByteArray("[Params]\r\nServer=192.168.0.10\r\n[Outros]\r\nTipoCon=1\r\n") << true
            << fcServidor << "127.0.0.1" << defPath << 3050 << ""
            << QByteArray("[Params]\r\nServer=127.0.0.1\r\n[Outros]\r\nTipoCon=1\r\n");
        // The kind comes from the first character of TipoCon, so "1-Servidor" reads as 1. An empty
        // Server is rewritten as well.
        QTest::newRow("kind 1, empty server is corrected")
            << QByteArray("[Params]\nServer=\n[Outros]\nTipoCon=1-Servidor\n") << true << fcServidor
            << "127.0.0.1" << defPath << 3050 << ""
            << QByteArray("[Params]\nServer=127.0.0.1\n[Outros]\nTipoCon=1-Servidor\n");
        // "12" reads as kind 1, not 12. localhost is rewritten too, and LF line endings are kept.
        QTest::newRow("kind 1 with localhost is corrected")
            << QByteArray("[Params]\nServer=localhost\n[Outros]\nTipoCon=12\n") << true
            << fcServidor << "127.0.0.1" << defPath << 3050 << ""
            << QByteArray("[Params]\nServer=127.0.0.1\n[Outros]\nTipoCon=12\n");
        // Kind 2 keeps its host, and the file is not written.
        QTest::newRow("kind 2 keeps its host")
            << QByteArray("[Params]\nServer=192.168.0.10\n[Outros]\nTipoCon=2\n") << true
            << fcEstLocal << "192.168.0.10" << defPath << 3050 << "" << QByteArray();
        // Kind 4 keeps a partial address as it is. UserMulti "Empresa 12" gives "12".
        QTest::newRow("kind 4, a piece of 127.0.0.1 stays")
            << QByteArray("[Params]\nServer=127.0\n[Outros]\nTipoCon=4\nUserMulti=Empresa 12\n")
            << true << fcServidorMulti << "127.0" << defPath << 3050 << "12" << QByteArray();
        // For kind 6 the last character of PathServer is replaced by a slash, so a trailing
        // backslash becomes "/".
        QTest::newRow("kind 6, last character becomes a slash")
            << QByteArray("[Outros]\nTipoCon=6\nPathServer=/srv/sistema\\\n") << true
            << fcEstComServerLinuxMulti << "127.0.0.1"
            << "/srv/sistema/" << 3050 << "" << QByteArray();
        QTest::newRow("kind 6 replaces a last letter too")
            << QByteArray("[Outros]\nTipoCon=6\nPathServer=/srv/sistema\n") << true
            << fcEstComServerLinuxMulti << "127.0.0.1"
            << "/srv/sistem/" << 3050 << "" << QByteArray();
        // An unknown kind still makes the call return false, yet the port is read: 3051.
        QTest::newRow("kind 9 is unknown")
            << QByteArray("[Outros]\nTipoCon=9\n[Firebird]\nPorta=3051\n") << false << fcNull
            << "127.0.0.1" << defPath << 3051 << "" << QByteArray();
        // A first character that is not a digit is an unknown kind.
        QTest::newRow("kind A1 is unknown")
            << QByteArray("[Outros]\nTipoCon=A1\n") << false << fcNull << "127.0.0.1" << defPath
            << 3050 << "" << QByteArray();
        // A port of zero, empty or not a number falls back to 3050.
        QTest::newRow("port 0") << QByteArray("[Outros]\nTipoCon=2\n[Firebird]\nPorta=0\n") << true
                                << fcEstLocal << "127.0.0.1" << defPath << 3050 << ""
                                << QByteArray();
        QTest::newRow("port empty")
            << QByteArray("[Outros]\nTipoCon=2\n[Firebird]\nPorta=\n") << true << fcEstLocal
            << "127.0.0.1" << defPath << 3050 << "" << QByteArray();
        // Section and key names match regardless of case.
        QTest::newRow("port abc") << QByteArray("[Outros]\nTipoCon=2\n[firebird]\nporta=abc\n")
                                  << true << fcEstLocal << "127.0.0.1" << defPath << 3050 << ""
                                  << QByteArray();
        // Kind 7 keeps PathServer as written, and an empty UserMulti stays empty.
        QTest::newRow("port 3051, path and empty UserMulti")
            << QByteArray("[Outros]\nTipoCon=7\nUserMulti=\nPathServer=D:\\Morv\\\n"
                          "[Firebird]\nPorta=3051\n")
            << true << fcEstLocalMulti << "127.0.0.1"
            << "D:\\Morv\\" << 3051 << "" << QByteArray();
    }

    void carregaConexao() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, result);
        QFETCH(TFormaConexao, kind);
        QFETCH(QString, server);
        QFETCH(QString, pathServer);
        QFETCH(int, port);
        QFETCH(QString, userMulti);
        QFETCH(QByteArray, fileAfter);

        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        if (!ini.isEmpty())
            writeFile(folder + "Conexao.ini", ini);
        testing_support::RecordingMessages boxes;
        TVarConexao con;
        QCOMPARE(CarregaConexao(con, folder, QStringLiteral("Conexao.ini")), result);
        QCOMPARE(con.FTipoCon, kind);
        QCOMPARE(con.FServer, server);
        QCOMPARE(con.FPathServer, pathServer);
        QCOMPARE(con.FPorta, port);
        QCOMPARE(con.FUserMulti, userMulti);
        // The login fields are filled the same way whatever the file holds, even when loading
        // fails.
        QCOMPARE(con.FUserFB, QStringLiteral("QNHFZRRFND"));
        QCOMPARE(con.FPassUserFB, QStringLiteral("t58%h603"));
        QCOMPARE(boxes.shown, result ? QStringList() : QStringList{kindMessage});
        const QByteArray after = fileAfter.isEmpty() ? ini : fileAfter;
        QCOMPARE(readFile(folder + "Conexao.ini"),
                 after.isEmpty() ? QByteArray("<missing>") : after);
        // CarregaConexao never creates a missing Conexao.ini.
        QCOMPARE(QFile::exists(folder + "Conexao.ini"), !ini.isEmpty());
    }

    // A Conexao.ini that cannot be read (here a folder of that name, which
    // no permission lets anyone read) is a missing one: the kind message,
    // and the start-up checks go on to refuse.
    void unreadableFileIsAMissingFile() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(QDir(folder).mkpath(QStringLiteral("Conexao.ini")));
        testing_support::RecordingMessages boxes;
        TVarConexao con;
        QVERIFY(!CarregaConexao(con, folder, QStringLiteral("Conexao.ini")));
        QCOMPARE(con.FTipoCon, fcNull);
        QCOMPARE(boxes.shown, QStringList{kindMessage});
    }

    void intToFormaConexao() {
        // 1 to 7 map to the kinds, and 0, 8 and -1 all give fcNull.
        QCOMPARE(IntToFormaConexao(0), fcNull);
        QCOMPARE(IntToFormaConexao(1), fcServidor);
        QCOMPARE(IntToFormaConexao(7), fcEstLocalMulti);
        QCOMPARE(IntToFormaConexao(8), fcNull);
        QCOMPARE(IntToFormaConexao(-1), fcNull);
    }

    void configuraConexao_data() {
        QTest::addColumn<TFormaConexao>("kind");
        QTest::addColumn<QString>("pathServer");
        QTest::addColumn<QString>("userMulti");
        QTest::addColumn<QString>("database");

        // The system folder given to ConfiguraConexao. The server kinds build the database path
        // from it using the platform separator.
        const QString sys = QStringLiteral("/opt/SistemaMORV/");
        const QString sep = QDir::separator();
        // fcNull ignores both the folder and PathServer and gives a fixed path.
        QTest::newRow("null keeps the design path")
            << fcNull << "D:\\X\\"
            << "3" << QStringLiteral("C:\\SistemaMORV\\Dados\\ACERVO.FDB");
        QTest::newRow("server") << fcServidor << "D:\\X\\"
                                << "3" << sys + "Dados" + sep + "ACERVO.FDB";
        // Workstation kinds build on PathServer, adding Dados and the file name with backslashes.
        QTest::newRow("local workstation") << fcEstLocal << "D:\\X\\"
                                           << "3" << QStringLiteral("D:\\X\\Dados\\ACERVO.FDB");
        QTest::newRow("web workstation") << fcEstWeb << "D:\\X\\"
                                         << "3" << QStringLiteral("D:\\X\\Dados\\ACERVO.FDB");
        // The multi kinds add the UserMulti folder between Dados and the file name.
        QTest::newRow("server multi") << fcServidorMulti << "D:\\X\\"
                                      << "12" << sys + "Dados" + sep + "12" + sep + "ACERVO.FDB";
        QTest::newRow("web multi") << fcEstWebMulti << "D:\\X\\"
                                   << "12" << QStringLiteral("D:\\X\\Dados\\12\\ACERVO.FDB");
        QTest::newRow("local multi") << fcEstLocalMulti << "D:\\X\\"
                                     << "12" << QStringLiteral("D:\\X\\Dados\\12\\ACERVO.FDB");
        // The Linux multi kind joins its parts with forward slashes.
        QTest::newRow("linux server multi")
            << fcEstComServerLinuxMulti << "/srv/sistema/"
            << "12" << QStringLiteral("/srv/sistema/Dados/12/ACERVO.FDB");
    }

    void configuraConexao() {
        QFETCH(TFormaConexao, kind);
        QFETCH(QString, pathServer);
        QFETCH(QString, userMulti);
        QFETCH(QString, database);
        TVarConexao con;
        con.FTipoCon = kind;
        con.FPathServer = pathServer;
        con.FUserMulti = userMulti;
        con.FServer = QStringLiteral("10.1.1.5");
        con.FPorta = 3051;
        con.FUserFB = QStringLiteral("QNHFZRRFND");
        con.FPassUserFB = QStringLiteral("t58%h603");
        const FbConnectionParams p = ConfiguraConexao(con, QStringLiteral("/opt/SistemaMORV/"));
        QCOMPARE(p.database, database);
        QCOMPARE(p.connectString(), QStringLiteral("10.1.1.5/3051:") + database);
        QCOMPARE(p.user, QStringLiteral("QNHFZRRFND"));
        QCOMPARE(p.password, QStringLiteral("t58%h603"));
        // The role and character set are fixed, whatever the settings hold.
        QCOMPARE(p.role, QStringLiteral("RDB$ADMIN"));
        QCOMPARE(p.charset, QStringLiteral("WIN1252"));
    }

    void emptyServerIsALocalConnection() {
        FbConnectionParams p;
        p.database = QStringLiteral("/srv/Dados/ACERVO.FDB");
        // With no server set, the connect string is the bare database path.
        QCOMPARE(p.connectString(), p.database);
    }

    void clientLibraryFromTheSystemFolderFirst() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // With no library in the system folder, the bare library name is returned for the loader
        // to search. Once libfbclient.so is there, its full path is used.
        QCOMPARE(clientLibraryPath(folder), QStringLiteral("libfbclient.so.2"));
        writeFile(folder + "libfbclient.so", "");
        QCOMPARE(clientLibraryPath(folder), folder + "libfbclient.so");
    }

    void unusableClientLibraryIsAnError() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // The file is not a shared library. Building the connection does not fail, but the first
        // query must raise util::Error naming that path.
        writeFile(folder + "libfbclient.so", "not a library");
        TVarConexao con;
        con.FTipoCon = fcServidor;
        con.FServer = QStringLiteral("127.0.0.1");
        con.FPorta = 3050;
        FbConnection connection(ConfiguraConexao(con, folder));
        try {
            connection.select(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {},
                              std::array{FbConnection::Column::Text},
                              [](const FbConnection::Row &) {});
            QFAIL("an empty file loaded as the client library");
        } catch (const util::Error &e) {
            QVERIFY2(e.text().contains(folder + "libfbclient.so"), qPrintable(e.text()));
        }
        // A failed library load leaves the connection not attached.
        QVERIFY(!connection.isAttached());
    }
};

QTEST_GUILESS_MAIN(TestConnectionSettings)
#include "tst_connectionsettings.moc"
