// The FTP download against a real FTP server on 127.0.0.1, started by the
// test on a port of the system's choosing and stopped at the end.

#include "TestFiles.h"
#include "util/FuncDirArq.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using util::TFuncDirArq;

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The FTP server is started with these credentials, and every row except "wrong password" logs in
// with them.
const QString user = QStringLiteral("loja");
const QString password = QStringLiteral("s3gr3do");

// Builds 1048576 bytes, each the low eight bits of (i * 7919) >> 3. For i = 1 that is 989, which
// keeps 221. Every byte value appears, so any text or line-end conversion shows in the comparison.
QByteArray binaryContent() {
    QByteArray bytes;
    for (quint32 i = 0; i < (1u << 20); ++i)
        bytes.append(char((i * 7919u) >> 3));
    return bytes;
}

// The first interpreter that has the FTP server module.
QString pythonWithFtpServer() {
    // Tries /usr/bin/python3 first, then the python3 found on PATH, skipping empty paths and files
    // that cannot be executed.
    for (const QString &candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(u"python3"_qs)}) {
        if (candidate.isEmpty() || !QFileInfo(candidate).isExecutable())
            continue;
        // A candidate is taken only if importing pyftpdlib in it exits with 0.
        if (QProcess::execute(candidate, {u"-c"_qs, u"import pyftpdlib"_qs}) == 0)
            return candidate;
    }
    return QString();
}

} // namespace

class TestFtpDownload : public QObject {
    Q_OBJECT
    QTemporaryDir served_;
    QTemporaryDir local_;
    QProcess server_;
    int port_ = 0;

private Q_SLOTS:
    void initTestCase() {
        // The served files cover a text file with CRLF, a binary file in a subfolder, an empty
        // file, and a name with a blank, accents and '#'.
        writeFile(served_.filePath(u"preco.txt"_qs), "7891234567890;R$ 1,99\r\n");
        writeFile(served_.filePath(u"sub/dados.bin"_qs), binaryContent());
        writeFile(served_.filePath(u"vazio.txt"_qs), QByteArray());
        writeFile(served_.filePath(u"pasta nova/ação #1.txt"_qs), "acentos");

        const QString python = pythonWithFtpServer();
        QVERIFY2(!python.isEmpty(), "no python3 with pyftpdlib: run scripts/install-deps.sh");
        // The output channels are merged so that the listening line is found whichever channel it
        // is written to.
        server_.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
        // The server ends with the test, even when the test is killed.
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
        // Port 0 lets the system choose the port. The -d option gives the served root, and -u and
        // -P give the only login.
        server_.start(python,
                      {u"-m"_qs, u"pyftpdlib"_qs, u"-i"_qs, u"127.0.0.1"_qs, u"-p"_qs, u"0"_qs,
                       u"-d"_qs, served_.path(), u"-u"_qs, user, u"-P"_qs, password});
        QVERIFY(server_.waitForStarted());
        // The server names its port once it listens.
        const QRegularExpression listening(u"starting FTP server on 127\\.0\\.0\\.1:(\\d+)"_qs);
        QByteArray log;
        QDeadlineTimer deadline(20000);
        // Reads until the port appears, 20 seconds pass or the server exits. The output is kept
        // whole because the line may come in pieces, and it becomes the failure message.
        while (port_ == 0 && !deadline.hasExpired() && server_.state() == QProcess::Running) {
            server_.waitForReadyRead(200);
            log += server_.readAll();
            const QRegularExpressionMatch m = listening.match(QString::fromUtf8(log));
            if (m.hasMatch())
                port_ = m.captured(1).toInt();
        }
        QVERIFY2(port_ > 0, log.constData());
    }

    void cleanupTestCase() {
        // Asks the server to end, kills it if it is still running after 5 seconds, and then waits
        // for it to finish.
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished();
    }

    void download_data() {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file")
            << "preco.txt" << password << true << QByteArray("7891234567890;R$ 1,99\r\n");
        QTest::newRow("binary file in a subfolder, 1 MiB")
            << "sub/dados.bin" << password << true << binaryContent();
        QTest::newRow("absolute path") << "/sub/dados.bin" << password << true << binaryContent();
        QTest::newRow("empty file") << "vazio.txt" << password << true << QByteArray();
        QTest::newRow("blanks, accents and URL characters")
            << "pasta nova/ação #1.txt" << password << true << QByteArray("acentos");
        // Failing rows expect "<missing>", so a failed download must leave no destino.dat, not
        // even the old one written just before.
        QTest::newRow("missing remote file")
            << "nada.txt" << password << false << QByteArray("<missing>");
        QTest::newRow("wrong password") << "preco.txt"
                                        << "errada" << false << QByteArray("<missing>");
    }
    void download() {
        QFETCH(QString, remote);
        QFETCH(QString, pass);
        QFETCH(bool, arrived);
        QFETCH(QByteArray, content);
        // The folder is passed with a trailing separator and the file name separately.
        const QString folder = local_.path() + QDir::separator();
        // A file of the same name is always deleted first.
        writeFile(folder + u"destino.dat"_qs, "old content");
        QCOMPARE(TFuncDirArq::DownlArqFTPAcbr(u"127.0.0.1"_qs, user, pass, remote, folder,
                                              u"destino.dat"_qs, port_),
                 arrived);
        QCOMPARE(readFile(folder + u"destino.dat"_qs), content);
        // No temporary file is left behind either way.
        QCOMPARE(QDir(local_.path()).entryList(QDir::Files | QDir::Hidden),
                 arrived ? QStringList{u"destino.dat"_qs} : QStringList());
    }

    void unreachableServerOrFolderGivesFalse() {
        // Listens on a port the system chooses and then closes it, which leaves a local port with
        // nothing listening.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int closedPort = probe.serverPort();
        probe.close();
        QTemporaryDir local;
        const QString folder = local.path() + QDir::separator();
        QVERIFY(!TFuncDirArq::DownlArqFTPAcbr(u"127.0.0.1"_qs, user, password, u"preco.txt"_qs,
                                              folder, u"a.txt"_qs, closedPort));
        // A local folder that does not exist makes the download return false, even though the
        // server can be reached.
        QVERIFY(!TFuncDirArq::DownlArqFTPAcbr(u"127.0.0.1"_qs, user, password, u"preco.txt"_qs,
                                              folder + u"nao/existe/"_qs, u"a.txt"_qs, port_));
        // A host with URL syntax of its own is refused before any connection.
        QVERIFY(!TFuncDirArq::DownlArqFTPAcbr(u"x@127.0.0.1/"_qs, user, password, u"preco.txt"_qs,
                                              folder, u"a.txt"_qs, port_));
        // None of the three failed downloads leaves any file in the folder.
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFtpDownload)
#include "tst_ftpdownload.moc"
