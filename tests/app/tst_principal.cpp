// The main window's start-up sequence, layouts, close request and tray
// behaviour, with the in-process terminal library.

#include "FakeTerminalLibrary.h"
#include "ReceivedLog.h"
#include "RecordingMessages.h"
#include "TestFiles.h"
#include "app/DeveloperMode.h"
#include "app/Shortcut.h"
#include "app/TFPrincipal.h"
#include "pricedata/BranchPanel.h"
#include "pricedata/PriceService.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/ReceivedLogView.h"
#include "terminal/SelectedTerminal.h"
#include "util/Error.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using app::TFPrincipal;
using testing_support::FakeTerminalLibrary;
using testing_support::RecordingMessages;
using testing_support::writeFile;

class TestPrincipal : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::shared_ptr<FakeTerminalLibrary> fake_;
    QStringList shortcuts_;
    bool tray_ = true;
    QString firstLoadError_; // empty: the first price load succeeds

    QString path(const QString &name) const { return dir_.filePath(name); }

    void writeMarker(const QString &text) {
        writeFile(path(QStringLiteral("marker.ini")),
                  "[Geral]\r\nchaveIdent=" + text.toLatin1() + "\r\n");
    }

    app::TFPrincipalOptions options() {
        app::TFPrincipalOptions o;
        o.executablePath = path(QStringLiteral("sistema/servidor-varev"));
        o.markerPath = path(QStringLiteral("marker.ini"));
        o.developerFolder = path(QStringLiteral("dev")) + QDir::separator();
        o.loadLibrary = [this] {
            return fake_;
        };
        o.trayAvailable = [this] {
            return tray_;
        };
        o.firstPriceLoad = [this](pricedata::PriceService &) {
            if (!firstLoadError_.isEmpty())
                throw util::Error(firstLoadError_);
        };
        o.criaAtalho = [this](const QString &target, const QString &folder, int kind,
                              const QString &name) {
            shortcuts_ << QStringLiteral("%1|%2|%3|%4").arg(target, folder).arg(kind).arg(name);
            return QString();
        };
        return o;
    }

    static QStringList logLines(const TFPrincipal &w) {
        return testing_support::receivedLines(*w.MemoRecv->model());
    }

    // A system folder where the start-up checks pass: the management
    // program beside us and this machine the database server.
    void writeSystemFolder(const QString &folder) {
        writeFile(path(folder + QStringLiteral("/GerenciadorMORV.exe")), {});
        writeFile(path(folder + QStringLiteral("/Conexao.ini")),
                  "[Outros]\r\nTipoCon=1\r\n[Params]\r\nServer=127.0.0.1\r\n");
    }

private Q_SLOTS:
    void initTestCase() {
        writeSystemFolder(QStringLiteral("sistema"));
        writeSystemFolder(QStringLiteral("dev"));
    }

    void init() {
        firstLoadError_.clear();
        fake_ = std::make_shared<FakeTerminalLibrary>();
        shortcuts_.clear();
        tray_ = true;
        QFile::remove(path(QStringLiteral("marker.ini")));
    }

    void startUpStartsTheServerInOrder_data() {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("server starts")
            << true
            << QStringList{QStringLiteral("DLL Version: 8123ABCD"),
                           QStringLiteral("Server started successfully.")}
            << QStringList{};
        QTest::newRow("server fails")
            << false
            << QStringList{QStringLiteral("DLL Version: 8123ABCD"),
                           QStringLiteral("Fail starting server.")}
            << QStringList{QStringLiteral("Varev Udivur MORV - Servidor: Fail starting server.")};
    }

    void startUpStartsTheServerInOrder() {
        QFETCH(bool, starts);
        QFETCH(QStringList, log);
        QFETCH(QStringList, boxes);
        RecordingMessages messages;
        fake_->version = static_cast<int32_t>(0x8123ABCDu);
        fake_->startResult = starts;
        TFPrincipal w(options());
        QCOMPARE(fake_->calls(),
                 (QStringList{QStringLiteral("vInitialize"), QStringLiteral("dll_version"),
                              QStringLiteral("tc_startserver")}));
        QCOMPARE(logLines(w), log);
        QCOMPARE(messages.shown, boxes);
        QCOMPARE(w.Start->isEnabled(), !starts);
        QCOMPARE(w.serverStarted(), starts);
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.Timer1->interval(), 3000);
        QVERIFY(w.TimerHideApp->isActive());
        QCOMPARE(w.TimerHideApp->interval(), 20000);
        QCOMPARE(w.windowTitle(), QStringLiteral("Varev Udivur MORV - Servidor"));
        QVERIFY(w.TrayPrinc->contextMenu() == w.PopMenuTray);
        QCOMPARE(w.VDirApp, path(QStringLiteral("sistema")) + QDir::separator());

        // The price data's own lines reach the received log.
        Q_EMIT w.prices().logLine(QStringLiteral("Prices loaded again."));
        QCOMPARE(logLines(w), log + QStringList{QStringLiteral("Prices loaded again.")});
    }

    void startRetriesAFailedStart() {
        RecordingMessages messages;
        fake_->startResult = false;
        TFPrincipal w(options());
        fake_->startResult = true;
        fake_->clearCalls();
        w.StartClick();
        QCOMPARE(fake_->calls(), QStringList{QStringLiteral("tc_startserver")});
        QVERIFY(!w.Start->isEnabled());
        QCOMPARE(logLines(w).last(), QStringLiteral("Server started successfully."));
    }

    void layoutFollowsTheMarker_data() {
        QTest::addColumn<QString>("marker"); // empty: no marker file
        QTest::addColumn<bool>("compact");
        QTest::newRow("no marker") << QString() << false;
        QTest::newRow("marker") << app::markerText() << true;
        QString oneOff = app::markerText();
        oneOff[oneOff.size() - 1] = QLatin1Char('B');
        QTest::newRow("marker off by one character") << oneOff << false;
    }

    void layoutFollowsTheMarker() {
        QFETCH(QString, marker);
        QFETCH(bool, compact);
        RecordingMessages messages;
        if (!marker.isEmpty())
            writeMarker(marker);
        TFPrincipal w(options());
        w.show();
        QCOMPARE(w.compactLayout(), compact);
        QCOMPARE(w.centralWidget()->size(), compact ? QSize(400, 215) : QSize(640, 516));
        QCOMPARE(w.menuBar()->isVisible(), !compact);
        QCOMPARE(w.Console->isVisible(), !compact);
        QCOMPARE(w.Panel1->isVisible(), compact);
        QCOMPARE(w.VDirApp, compact ? path(QStringLiteral("dev")) + QDir::separator()
                                    : path(QStringLiteral("sistema")) + QDir::separator());
        QCOMPARE(shortcuts_.size(), compact ? 0 : 1);
        if (!compact)
            QCOMPARE(shortcuts_.first(),
                     QStringLiteral("%1|%2|6|Servidor Varev Udivur MORV")
                         .arg(path(QStringLiteral("sistema/servidor-varev")), w.VDirApp));
    }

    void closeRequestHidesThenAsks_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Sim ends") << true;
        QTest::newRow("Não keeps running") << false;
    }

    void closeRequestHidesThenAsks() {
        QFETCH(bool, answer);
        RecordingMessages messages;
        TFPrincipal w(options());
        w.show();
        QCOMPARE(w.MenuSair->text(), QStringLiteral("Sair da Aplicação"));

        QVERIFY(!w.close());
        QVERIFY(!w.isVisible());
        QVERIFY(w.TrayPrinc->isVisible());
        QCOMPARE(w.MenuSair->text(), QStringLiteral("Encerrar Servidor Varev Udivur"));
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral(
                     "AvisoOutros: O Varev Udivur MORV será apenas minimizado. Se você quer "
                     "encerrá-lo, deve clicar com o botão direito do mouse no trayIcon e "
                     "selecionar a opção para encerrar.")});

        messages.shown.clear();
        messages.confirmAnswers = {answer};
        w.MenuSair->trigger();
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral(
                     "ConfirmacaoSimples: A interrupção do Varev Udivur MORV impedirá que "
                     "terminais consultem preços.\r\nGostaria de interromper a execução?")});
        QCOMPARE(messages.buttons, QStringList{QStringLiteral("Sim|Não")});
        QCOMPARE(w.Timer1->isActive(), !answer);
    }

    void closeWithoutTrayAsksInsteadOfHiding() {
        RecordingMessages messages;
        tray_ = false;
        TFPrincipal w(options());
        w.show();
        messages.confirmAnswers = {false};
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().startsWith(QStringLiteral("ConfirmacaoSimples: ")));
    }

    void hideHappensOnceAndWaitsForATray() {
        RecordingMessages messages;
        tray_ = false;
        TFPrincipal w(options());
        w.show();
        w.TimerHideAppTimer();
        QVERIFY(w.isVisible());
        QVERIFY(w.TimerHideApp->isActive());

        tray_ = true;
        w.TimerHideAppTimer();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.TimerHideApp->isActive());
        QCOMPARE(w.MenuSair->text(), QStringLiteral("Encerrar Servidor Varev Udivur"));

        w.ResaturarAplicao1->trigger();
        QVERIFY(w.isVisible());
        QVERIFY(!w.TrayPrinc->isVisible());
        QCOMPARE(w.MenuSair->text(), QStringLiteral("Minimizar"));
        QVERIFY(!w.TimerHideApp->isActive());
    }

    void sessionStartEntryIsWrittenOncePerStart() {
        RecordingMessages messages;
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        auto o = options();
        o.criaAtalho = &app::CriaAtalho;
        const QDir autostart(config.filePath(QStringLiteral("autostart")));
        for (int start = 0; start < 2; ++start) {
            TFPrincipal w(o);
            QCOMPARE(autostart.entryList(QDir::Files),
                     QStringList{QStringLiteral("Servidor Varev Udivur MORV.desktop")});
        }
        QFile entry(autostart.filePath(QStringLiteral("Servidor Varev Udivur MORV.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY2(text.contains(QStringLiteral("Exec=\"%1\"").arg(o.executablePath)),
                 qPrintable(text));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void missingLibraryOrSymbolIsNamedAndTheConsoleOpens_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing library")
            << QStringLiteral("libnao_existe.so") << QStringLiteral("libnao_existe.so");
        QTest::newRow("missing symbol")
            << QStringLiteral("libtermlib_missing.so") << QStringLiteral("bSendCheckLive");
    }

    void missingLibraryOrSymbolIsNamedAndTheConsoleOpens() {
        QFETCH(QString, file);
        QFETCH(QString, named);
        RecordingMessages messages;
        auto o = options();
        o.loadLibrary = [file] {
            return std::make_shared<terminal::DynamicTerminalLibrary>(
                QDir(qEnvironmentVariable("PS_BIN_DIR")).filePath(file));
        };
        TFPrincipal w(o);
        w.show();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(named), qPrintable(messages.shown.first()));
        QVERIFY(logLines(w).join(u'\n').contains(named));
        QVERIFY(w.library() == nullptr);
        QVERIFY(w.Console->isVisible());
        QVERIFY(w.Start->isEnabled());
        QVERIFY(w.Timer1->isActive());
    }

    void failedChecksStopTheStartButKeepTheWayOut() {
        RecordingMessages messages;
        auto o = options();
        o.executablePath = path(QStringLiteral("vazio/servidor-varev"));
        TFPrincipal w(o);
        // No Conexao.ini either: its box comes first.
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY2(
            messages.shown.last().contains(QStringLiteral("Gerenciador MORV não encontrado em ")),
            qPrintable(messages.shown.last()));
        QVERIFY(fake_->calls().isEmpty());
        QVERIFY(!w.Timer1->isActive());
        QVERIFY(!w.Timer2->isActive());
        QVERIFY(!w.TimerHideApp->isActive());
        QVERIFY(w.TrayPrinc->contextMenu() == w.PopMenuTray);
        QCOMPARE(terminal::SelectedTerminal, terminal::NoTerminal);
    }

    void failedFirstLoadStillStartsTheTerminalServer() {
        RecordingMessages messages;
        firstLoadError_ = QStringLiteral("servidor fora do ar");
        TFPrincipal w(options());
        QVERIFY(w.serverStarted());
        QVERIFY(w.Timer2->isActive());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().endsWith(QStringLiteral("servidor fora do ar")));
    }

    void branchComesFromTheManagementSettings_data() {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<QString>("branch");
        QTest::newRow("no file") << QByteArray() << QStringLiteral("1");
        QTest::newRow("no key") << QByteArray("[VidarAdeduz]\r\nOutra=5\r\n")
                                << QStringLiteral("1");
        QTest::newRow("branch 3") << QByteArray("[VidarAdeduz]\r\nFilial=3\r\n")
                                  << QStringLiteral("3");
    }

    void branchComesFromTheManagementSettings() {
        QFETCH(QByteArray, file);
        QFETCH(QString, branch);
        RecordingMessages messages;
        const QString ini = path(QStringLiteral("sistema/DadosDiversos.ini"));
        QFile::remove(ini);
        if (!file.isEmpty())
            writeFile(ini, file);
        TFPrincipal w(options());
        QCOMPARE(w.VFilialAtual(), branch);
        QCOMPARE(w.Panel1->EditFilial->text(), branch);
        QCOMPARE(QFile::exists(ini), !file.isEmpty());
        QFile::remove(ini);
    }

    void pollerRunsOnlyOnceTheServerStartedAndAnswersCards() {
        RecordingMessages messages;
        fake_->startResult = false;
        TFPrincipal w(options());
        QVERIFY(!w.Timer2->isActive());
        fake_->startResult = true;
        w.StartClick();
        QVERIFY(w.Timer2->isActive());
        QCOMPARE(w.Timer2->interval(), 10);
        QCOMPARE(w.Timer2->timerType(), Qt::PreciseTimer);

        fake_->queueCardCode(7, "123");
        QTRY_VERIFY(logLines(w).contains(QStringLiteral("#bonus?3123")));
        QVERIFY(fake_->calls().contains(QStringLiteral("bSendCardNotFound(7)")));
    }
};

QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
