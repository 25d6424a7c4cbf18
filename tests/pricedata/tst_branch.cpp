// The current branch and the start-up checks: INI values, the checks' two
// refusals, and the branch handlers against an in-memory database.

#include "RecordingMessages.h"
#include "TestFiles.h"
#include "pricedata/BranchSelection.h"
#include "pricedata/IniValue.h"
#include "pricedata/StartupChecks.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace pricedata;
using testing_support::readFile;
using testing_support::RecordingMessages;
using testing_support::writeFile;

namespace {

// The fixed opening of the box GravaIni shows when it cannot write. The tests add the path and the
// wording after it, then expect the system's own error text at the end, so only this prefix is
// compared exactly.
const QString WriteFailure =
    QStringLiteral("Houve um erro: O sistema não conseguiu gravar no arquivo ");
// BotGravarFilialClick shows this box when branchExists returns false. The saving rows expect it
// exactly once, together with a fall-back to branch 1.
const QString MissingBranch = QStringLiteral("Erro: Filial não existe no banco de dados.");

// Records what the handlers ask of the database, in order.
class FakeDatabase final : public BranchDatabase {
public:
    // The branches the fake reports as existing. "7" is not among them, so saving 7 exercises the
    // fall-back.
    QSet<QString> branches{QStringLiteral("1"), QStringLiteral("3")};
    // When set, branchExists records its call and then throws. Tests can then check that nothing
    // after the query ran.
    bool fail = false;
    // connectionKind returns this value. In these tests only fcServidor lets the handlers go on to
    // AtualizaPrecos.
    TFormaConexao kind = fcServidor;
    // Each override appends one entry such as "exists 3", "branch 3" or "reload". An expected list
    // therefore checks both which calls happened and their order.
    QStringList calls;

    bool branchExists(const QString &filial) override {
        calls << QStringLiteral("exists ") + filial;
        if (fail)
            throw util::Error(QStringLiteral("connection lost"));
        return branches.contains(filial);
    }
    void setVFilialAtual(const QString &filial) override {
        calls << QStringLiteral("branch ") + filial;
    }
    TFormaConexao connectionKind() const override { return kind; }
    void AtualizaPrecos() override { calls << QStringLiteral("reload"); }
};

// A system folder with the management program, and the branch selection
// over it with the field it shows.
struct Fixture {
    // Declared first because members initialize in declaration order and folder is built from
    // dir's path. db also has to exist before branch, which is built over it.
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    FakeDatabase db;
    // Stands in for the on-screen branch field. The sentinel "untouched" shows whether the handler
    // under test wrote to the field at all.
    QString field = QStringLiteral("untouched");
    // Built over the fake database with a callback that copies every shown branch into field, so
    // no widget is needed.
    BranchSelection branch{db, [this](const QString &f) {
                               field = f;
                           }};

    // Start-up has read the branch from the folder (none stored yet).
    Fixture() {
        // The start-up checks look for this file in the system folder. An empty file is enough.
        writeFile(folder + QStringLiteral("GerenciadorMORV.exe"), {});
        // Runs the start-up read so each test begins from the state after it. With no ini file it
        // picks branch 1 and calls setVFilialAtual, which is why field and calls are reset right
        // after.
        branch.LeFilialAtual(folder);
        field = QStringLiteral("untouched");
        db.calls.clear();
    }
    // Tests compare this with "<missing>" where no ini file should exist yet.
    QByteArray ini() const { return readFile(branch.iniPath()); }
};

} // namespace

class TestBranch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leIni_data() {
        QTest::addColumn<QByteArray>("file"); // "<none>": no file
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << QByteArray("<none>") << "padrão";
        // A missing section or a missing key both give the default.
        QTest::newRow("no section") << QByteArray("[Outra]\r\nFilial=3\r\n") << "padrão";
        QTest::newRow("no key") << QByteArray("[VidarAdeduz]\r\nOutra=3\r\n") << "padrão";
        // A present key with an empty value gives "" rather than the default.
        QTest::newRow("empty value") << QByteArray("[VidarAdeduz]\r\nFilial=\r\n") << "";
        // Section and key match regardless of case, and spaces around the value are trimmed, so "
        // 3 " reads as "3".
        QTest::newRow("value") << QByteArray("[vidaradeduz]\r\nFILIAL = 3 \r\n") << "3";
    }

    void leIni() {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DadosDiversos.ini"));
        if (file != "<none>")
            writeFile(path, file);
        QCOMPARE(LeIni(path, QStringLiteral("VidarAdeduz"), QStringLiteral("Filial"),
                       QStringLiteral("padrão")),
                 expected);
        // LeIni only reads. The file exists afterwards only when the test wrote it.
        QCOMPARE(QFile::exists(path), file != "<none>");
    }

    void leIniOfAnUnreadableFileGivesTheDefault() {
        // Passing a directory as the file path makes the read fail. LeIni still returns the
        // default instead of raising.
        QTemporaryDir dir; // a folder where the file should be
        QCOMPARE(LeIni(dir.path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void gravaIniCreatesFoldersAndKeepsOtherLines() {
        // Collects every message box shown while it lives. Here the test requires that none was
        // shown.
        RecordingMessages messages;
        QTemporaryDir dir;
        // Neither a nor a/b exists yet, so GravaIni must create both folders before writing.
        const QString created = dir.filePath(QStringLiteral("a/b/DadosDiversos.ini"));
        QVERIFY(GravaIni(created, QStringLiteral("VidarAdeduz"), QStringLiteral("Filial"),
                         QStringLiteral("2")));
        QCOMPARE(LeIni(created, QStringLiteral("VidarAdeduz"), QStringLiteral("Filial"), {}),
                 QStringLiteral("2"));

        const QString existing = dir.filePath(QStringLiteral("x.ini"));
        // The other section holds a single non-ASCII byte and both sections use CRLF endings. The
        // byte-exact comparison after the write checks that only the Filial value changes and that
        // Outro stays in place.
        writeFile(existing, "[Geral]\r\nNome=Loja\xe7\r\n[VidarAdeduz]\r\nFilial=1\r\nOutro=9\r\n");
        QVERIFY(GravaIni(existing, QStringLiteral("VidarAdeduz"), QStringLiteral("Filial"),
                         QStringLiteral("12")));
        QCOMPARE(
            readFile(existing),
            QByteArray("[Geral]\r\nNome=Loja\xe7\r\n[VidarAdeduz]\r\nFilial=12\r\nOutro=9\r\n"));
        QVERIFY(messages.shown.isEmpty());
    }

    void gravaIniReportsAFailureAndReturns_data() {
        QTest::addColumn<QString>("relative");
        // A plain file named blocker sits where a folder is needed, so the folder cannot be made.
        QTest::newRow("folder cannot be made") << "blocker/sub/DadosDiversos.ini";
        // In this row blocker is turned into a folder, so opening it as a file for writing fails.
        QTest::newRow("file cannot be written") << "blocker";
    }

    void gravaIniReportsAFailureAndReturns() {
        QFETCH(QString, relative);
        RecordingMessages messages;
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("blocker")), "x");
        if (relative == QStringLiteral("blocker"))
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("blocker"))) &&
                    QDir(dir.path()).mkdir(QStringLiteral("blocker")));
        const QString path = dir.filePath(relative);
        QVERIFY(!GravaIni(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
        // Exactly one box per failure, and GravaIni returns false rather than throwing.
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.shown.at(0);
        QVERIFY2(text.startsWith(WriteFailure + path +
                                 QStringLiteral(". Ou esse caminho não existe ou então seu Windows "
                                                "não permitiu a gravação. Solicite ao seu técnico "
                                                "para analisar o que ocorre. O erro gerado: ")),
                 qPrintable(text));
        // The box must carry some system error text after the fixed wording, not stop at it.
        QVERIFY(!text.endsWith(QStringLiteral("O erro gerado: ")));
    }

    void verificaAmbiente_data() {
        QTest::addColumn<bool>("program");
        QTest::addColumn<int>("kind");
        // "missing" here is a sentinel. It is later replaced by the full message, which ends with
        // the folder path.
        QTest::addColumn<QString>("message"); // empty: passes
        const QString kindRefused = QStringLiteral(
            "Houve um erro: O tipo de conexão com o banco de dados MORV que foi configurada no seu "
            "último acesso ao MORV, não permite o uso do varev udivur.");
        // Of the kinds tried, only fcServidor passes the checks.
        QTest::newRow("server kind") << true << int(fcServidor) << "";
        QTest::newRow("program missing") << false << int(fcServidor) << "missing";
        // A missing program is reported instead of the kind refusal, not as well as it: one
        // message per call.
        QTest::newRow("program missing and wrong kind") << false << int(fcEstLocal) << "missing";
        QTest::newRow("unknown kind") << true << int(fcNull) << kindRefused;
        QTest::newRow("workstation") << true << int(fcEstLocal) << kindRefused;
        QTest::newRow("multi server") << true << int(fcServidorMulti) << kindRefused;
        QTest::newRow("linux workstation") << true << int(fcEstComServerLinuxMulti) << kindRefused;
    }

    void verificaAmbiente() {
        QFETCH(bool, program);
        QFETCH(int, kind);
        QFETCH(QString, message);
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        if (program)
            writeFile(folder + QStringLiteral("GerenciadorMORV.exe"), {});
        else // a folder of that name is not the program
            QVERIFY(QDir(folder).mkdir(QStringLiteral("GerenciadorMORV.exe")));
        if (message == QStringLiteral("missing"))
            message = QStringLiteral("Houve um erro: Gerenciador MORV não encontrado em ") + folder;

        for (int call = 0; call < 2; ++call) // no state kept: the second call tells again
            QCOMPARE(VerificaAmbiente(folder, TFormaConexao(kind)), message.isEmpty());
        const QStringList expected =
            message.isEmpty() ? QStringList() : QStringList{message, message};
        QCOMPARE(messages.shown, expected);
    }

    void startupBranch_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        // Without a stored branch, start-up uses "1".
        QTest::newRow("no file") << QByteArray("<none>") << "1";
        QTest::newRow("no key") << QByteArray("[VidarAdeduz]\r\n") << "1";
        QTest::newRow("branch 3") << QByteArray("[VidarAdeduz]\r\nFilial=3\r\n") << "3";
    }

    void startupBranch() {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        Fixture f;
        if (file != "<none>")
            writeFile(f.branch.iniPath(), file);
        // LeFilialAtual returns the branch, shows it in the field and passes it to the database
        // exactly once.
        QCOMPARE(f.branch.LeFilialAtual(f.folder), expected);
        QCOMPARE(f.field, expected);
        QCOMPARE(f.db.calls, QStringList{QStringLiteral("branch ") + expected});
        // Reading at start-up never writes the ini. The file stays absent or byte-identical.
        QCOMPARE(f.ini(), file == "<none>" ? QByteArray("<missing>") : file);
    }

    void leavingTheField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("program");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("boxes");
        // Leaving a field that holds text does nothing: no call, no write, and the field is
        // untouched.
        QTest::newRow("with text: nothing") << "7" << true << "untouched" << QStringList() << 0;
        // Leaving the field empty sets branch 1, shows it, stores it and reloads prices. It does
        // not ask the database whether 1 exists.
        QTest::newRow("empty: branch 1, reload")
            << "" << true << "1" << QStringList{"branch 1", "reload"} << 0;
        // With the program file removed the start-up checks fail. There is one box and no reload,
        // yet branch 1 is still set, shown and stored.
        QTest::newRow("empty, checks fail: no reload")
            << "" << false << "1" << QStringList{"branch 1"} << 1;
    }

    void leavingTheField() {
        QFETCH(QString, text);
        QFETCH(bool, program);
        QFETCH(QString, field);
        QFETCH(QStringList, calls);
        QFETCH(int, boxes);
        RecordingMessages messages;
        Fixture f;
        if (!program)
            QFile::remove(f.folder + QStringLiteral("GerenciadorMORV.exe"));
        f.branch.EditFilialExit(text);
        QCOMPARE(f.field, field);
        QCOMPARE(f.db.calls, calls);
        QCOMPARE(messages.shown.size(), boxes);
        QCOMPARE(f.ini(), text.isEmpty() ? QByteArray("[VidarAdeduz]\r\nFilial=1\r\n")
                                         : QByteArray("<missing>"));
    }

    void saving_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QByteArray>("ini");
        // An existing branch leaves the field untouched, since the field already shows what was
        // typed.
        QTest::newRow("existing branch")
            << "3"
            << "untouched" << QStringList{"exists 3", "branch 3", "reload"} << QStringList()
            << QByteArray("[VidarAdeduz]\r\nFilial=3\r\n");
        // A branch the database lacks is replaced by 1. The box is shown, the field is rewritten
        // to 1, and 1 is what gets set, stored and reloaded.
        QTest::newRow("missing branch falls back to 1")
            << "7"
            << "1" << QStringList{"exists 7", "branch 1", "reload"} << QStringList{MissingBranch}
            << QByteArray("[VidarAdeduz]\r\nFilial=1\r\n");
        // Typing 1 behaves like any existing branch, and the field is not rewritten.
        QTest::newRow("branch 1 itself")
            << "1"
            << "untouched" << QStringList{"exists 1", "branch 1", "reload"} << QStringList()
            << QByteArray("[VidarAdeduz]\r\nFilial=1\r\n");
    }

    void saving() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, shown);
        QFETCH(QByteArray, ini);
        RecordingMessages messages;
        Fixture f;
        // The file already holds another section and branch 2. The final comparison expects the
        // [Outra] lines kept and the Filial value replaced in place.
        writeFile(f.branch.iniPath(), "[Outra]\r\nX=1\r\n[VidarAdeduz]\r\nFilial=2\r\n");
        f.branch.BotGravarFilialClick(text);
        QCOMPARE(f.field, field);
        QCOMPARE(f.db.calls, calls);
        QCOMPARE(messages.shown, shown);
        QCOMPARE(f.ini(), QByteArray("[Outra]\r\nX=1\r\n") + ini);
    }

    void savingWhenTheQueryFailsChangesNothing() {
        RecordingMessages messages;
        Fixture f;
        f.db.fail = true;
        // The database error leaves BotGravarFilialClick as the same util::Error type.
        QVERIFY_THROWS_EXCEPTION(util::Error, f.branch.BotGravarFilialClick(QStringLiteral("3")));
        QCOMPARE(f.field, QStringLiteral("untouched"));
        QCOMPARE(f.db.calls, QStringList{"exists 3"});
        // Nothing after the failed query ran: no branch set, no file written, no box shown.
        QCOMPARE(f.ini(), QByteArray("<missing>"));
        QVERIFY(messages.shown.isEmpty());
    }

    void savingWhenTheFileCannotBeWrittenStillUsesTheBranch() {
        RecordingMessages messages;
        Fixture f;
        // A folder in the ini's place makes the write fail. The branch is still set and prices are
        // reloaded, and the write failure is the only box.
        QVERIFY(QDir(f.folder).mkdir(QStringLiteral("DadosDiversos.ini")));
        f.branch.BotGravarFilialClick(QStringLiteral("3"));
        QCOMPARE(f.db.calls, (QStringList{"exists 3", "branch 3", "reload"}));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.at(0).startsWith(WriteFailure));
    }

    void savingWithTheWrongKindStoresWithoutReload() {
        RecordingMessages messages;
        Fixture f;
        // With a kind other than fcServidor the checks refuse after the branch has been set and
        // stored. Only the reload is skipped, and the refusal is the single box.
        f.db.kind = fcServidorMulti;
        f.branch.BotGravarFilialClick(QStringLiteral("3"));
        QCOMPARE(f.db.calls, (QStringList{"exists 3", "branch 3"}));
        QCOMPARE(f.ini(), QByteArray("[VidarAdeduz]\r\nFilial=3\r\n"));
        QCOMPARE(messages.shown.size(), 1);
    }
};

// No widgets are needed because the field is a callback.
QTEST_GUILESS_MAIN(TestBranch)
#include "tst_branch.moc"
