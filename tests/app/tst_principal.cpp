// The main window's start-up sequence, layouts, close request and tray
// behaviour, with the in-process terminal library.

#include "FakeTerminalLibrary.h"
#include "ReceivedLog.h"
#include "RecordingMessages.h"
#include "TestFiles.h"
#include "admin/CardGrid.h"
#include "admin/ConfigurationPages.h"
#include "admin/ConsoleLanguage.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayImageView.h"
#include "admin/ImageGrid.h"
#include "admin/LocalTablesPages.h"
#include "admin/MessagesPage.h"
#include "admin/NotFoundModel.h"
#include "admin/NotFoundPage.h"
#include "admin/NotFoundReport.h"
#include "admin/ProductsGrid.h"
#include "app/DailyLog.h"
#include "app/DeveloperMode.h"
#include "app/Shortcut.h"
#include "app/TFPrincipal.h"
#include "pricedata/BranchPanel.h"
#include "pricedata/PriceService.h"
#include "pricedata/PriceTable.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/ReceivedLogView.h"
#include "terminal/ScanFigures.h"
#include "terminal/SelectedTerminal.h"
#include "util/Error.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>

using app::TFPrincipal;
using testing_support::FakeTerminalLibrary;
using testing_support::readFile;
using testing_support::RecordingMessages;
using testing_support::writeFile;

// Each test builds the main window in a temporary folder with a fake terminal library. The fields
// below steer the option callbacks, and init() resets them before every test and data row.
class TestPrincipal : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // loadLibrary hands out this same shared fake, so a test can read its recorded calls after the
    // window used it. A new fake per test keeps call lists from leaking between tests.
    std::shared_ptr<FakeTerminalLibrary> fake_;
    // Each criaAtalho call is recorded here as "target|folder|kind|name" instead of creating a
    // real entry.
    QStringList shortcuts_;
    // trayAvailable reads this on every call, so a test can change it while a window is alive.
    bool tray_ = true;
    QString firstLoadError_;     // empty: the first price load succeeds
    // When true, the first load neither throws nor emits loadFinished, so the test must emit it
    // itself to end that load.
    bool holdFirstLoad_ = false; // the first load has not ended yet

    // Every file the tests write lives under the temporary directory, which is removed with this
    // object.
    QString path(const QString &name) const { return dir_.filePath(name); }

    // The bar codes of the price table the next load brings.
    QStringList tableCodes_;

    // optionsIn() whose price loads bring a table of tableCodes_, the first
    // one at start-up.
    app::TFPrincipalOptions pricedOptions(const QString &folder) {
        // Built on optionsIn(), so the start-up checks pass. Only the price service and the first
        // load are replaced.
        auto o = optionsIn(folder);
        // The factory builds a fresh PriceService. fetch reads tableCodes_ at each load, not when
        // the service is made, so codes added before a reload reach that reload's table.
        o.priceService = [this] {
            pricedata::PriceService::Options p;
            // The connection and both size arguments are ignored. Every row gets price 100, the
            // same description and the same table name, and codes are narrowed with toLatin1.
            p.fetch = [this](pricedata::FbConnection &, const QString &, std::size_t, std::size_t) {
                pricedata::PriceTableBuilder rows;
                for (const QString &code : std::as_const(tableCodes_))
                    rows.add(100, "Produto", code.toLatin1(), "Tabela 1");
                return rows.finish();
            };
            return std::make_unique<pricedata::PriceService>(std::move(p));
        };
        // Unlike options(), this first load really fetches and waits for it, so the window starts
        // with a table of tableCodes_.
        o.firstPriceLoad = [](pricedata::PriceService &prices) {
            prices.AtualizaPrecosAndWait();
        };
        return o;
    }

    // Reads the first row of the not-found model as text. The column is one of the NotFoundModel
    // column values.
    static QString notFoundCell(const TFPrincipal &w, int column) {
        return w.NotFound->model()->index(0, column).data().toString();
    }

    void writeMarker(const QString &text) {
        // Writes a one-key INI file with CRLF line ends. The text is narrowed with toLatin1 before
        // it is written.
        writeFile(path(QStringLiteral("marker.ini")),
                  "[Geral]\r\nchaveIdent=" + text.toLatin1() + "\r\n");
    }

    app::TFPrincipalOptions options() {
        app::TFPrincipalOptions o;
        // The default program folder is "sistema", which initTestCase() prepared so the start-up
        // checks pass there. The developer folder ends in a separator because VDirApp is compared
        // with one.
        o.executablePath = path(QStringLiteral("sistema/servidor-varev"));
        o.markerPath = path(QStringLiteral("marker.ini"));
        o.developerFolder = path(QStringLiteral("dev")) + QDir::separator();
        // Every window of a test gets the same fake, so calls from one construction remain visible
        // to later checks.
        o.loadLibrary = [this] {
            return fake_;
        };
        o.trayAvailable = [this] {
            return tray_;
        };
        // This default first load fetches nothing. It throws when firstLoadError_ is set, and
        // otherwise emits loadFinished with an empty text unless it is held. A non-empty text is a
        // failure, as scansWaitForTheFirstLoad shows by emitting "fora do ar" and expecting one
        // box.
        o.firstPriceLoad = [this](pricedata::PriceService &prices) {
            if (!firstLoadError_.isEmpty())
                throw util::Error(firstLoadError_);
            if (!holdFirstLoad_)
                Q_EMIT prices.loadFinished(QString());
        };
        o.criaAtalho = [this](const QString &target, const QString &folder, int kind,
                              const QString &name) {
            // The first arg() fills the two paths and later ones fill the kind and the name. For
            // example, the full layout records kind 6 with the program path and VDirApp.
            shortcuts_ << QStringLiteral("%1|%2|%3|%4").arg(target, folder).arg(kind).arg(name);
            return QString();
        };
        return o;
    }

    static QStringList logLines(const TFPrincipal &w) {
        // Reads the received-log model into plain lines so tests can compare or search them.
        return testing_support::receivedLines(*w.MemoRecv->model());
    }

    // A system folder where the start-up checks pass: the management
    // program beside us and this machine the database server.
    void writeSystemFolder(const QString &folder) {
        // An empty file is enough here. failedChecksStopTheStartButKeepTheWayOut shows that a
        // folder without it fails the checks.
        writeFile(path(folder + QStringLiteral("/GerenciadorMORV.exe")), {});
        // Without this file start-up shows its own box first, which is why a folder missing both
        // files gives two boxes.
        writeFile(path(folder + QStringLiteral("/Conexao.ini")),
                  "[Outros]\r\nTipoCon=1\r\n[Params]\r\nServer=127.0.0.1\r\n");
    }

    // A system folder of the test's own where the start-up checks pass,
    // holding the given files beside the program.
    app::TFPrincipalOptions optionsIn(const QString &folder,
                                      const QMap<QString, QByteArray> &files = {}) {
        // Removes what an earlier test or data row left in this folder, then writes the passing
        // files and then the given ones. A given file of the same name replaces the default.
        QDir(path(folder)).removeRecursively();
        writeSystemFolder(folder);
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(path(folder + QLatin1Char('/') + it.key()), it.value());
        auto o = options();
        // Only the program path moves to the new folder. The marker and the developer folder stay
        // the shared ones from options().
        o.executablePath = path(folder + QStringLiteral("/servidor-varev"));
        return o;
    }

    static QByteArray shipped(const QString &name) {
        // Shipped files are read from the source tree named by the PS_SOURCE_DIR environment
        // variable.
        return readFile(qEnvironmentVariable("PS_SOURCE_DIR") + QStringLiteral("/data/") + name);
    }

    // Both language files are copied, so the menu can switch either way and back.
    static QMap<QString, QByteArray> languageFiles() {
        return {{QStringLiteral("lg_eng.ini"), shipped(QStringLiteral("lg_eng.ini"))},
                {QStringLiteral("lg_port.ini"), shipped(QStringLiteral("lg_port.ini"))}};
    }

    // Captions of every kind of control the language sets.
    static QStringList captions(const TFPrincipal &w) {
        // The first entry is the products tab, which callers check for the language. The last is a
        // core text that languageMenu checks is translated too.
        return {w.PageControl1->tabText(1),
                w.findChild<QPushButton *>(QStringLiteral("BtnProdAdd"))->text(),
                w.findChild<QPushButton *>(QStringLiteral("BtnImgDel"))->text(),
                w.LocalTables->LabCurrency->text(),
                w.Messages->GrpIMsg->title(),
                w.Language1->title(),
                w.Portugues1->text(),
                w.GridProdutos->cellText(0, 0),
                w.StringGrid2->cellText(0, 1),
                w.GridImages->cellText(0, 2),
                w.GridImages->toolTip(),
                w.core().stlang.chooseterminal};
    }

private Q_SLOTS:
    void initTestCase() {
        // "sistema" backs the normal layout. "dev" backs the compact one, where VDirApp becomes
        // the developer folder.
        writeSystemFolder(QStringLiteral("sistema"));
        writeSystemFolder(QStringLiteral("dev"));
    }

    void init() {
        firstLoadError_.clear();
        holdFirstLoad_ = false;
        fake_ = std::make_shared<FakeTerminalLibrary>();
        shortcuts_.clear();
        tray_ = true;
        tableCodes_ = QStringList{QStringLiteral("111")};
        // With the marker removed, every test starts in the full layout unless it writes a marker
        // itself.
        QFile::remove(path(QStringLiteral("marker.ini")));
    }

    void startUpStartsTheServerInOrder_data() {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("boxes");
        // The version 0x8123ABCD is logged as its eight hex digits. A failed start adds one box
        // prefixed with the window title.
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
        // The value has its high bit set, so it is cast to fit int32_t. The log still shows the
        // unsigned hex digits.
        fake_->version = static_cast<int32_t>(0x8123ABCDu);
        fake_->startResult = starts;
        // The constructor runs the whole start-up sequence before returning, so the call order can
        // be checked at once.
        TFPrincipal w(options());
        // The library must be initialised, asked for its version and only then started, and
        // nothing else may be called.
        QCOMPARE(fake_->calls(),
                 (QStringList{QStringLiteral("vInitialize"), QStringLiteral("dll_version"),
                              QStringLiteral("tc_startserver")}));
        QCOMPARE(logLines(w), log);
        QCOMPARE(messages.shown, boxes);
        // Start stays enabled only after a failure, so the operator can retry.
        QCOMPARE(w.Start->isEnabled(), !starts);
        QCOMPARE(w.core().serverStarted(), starts);
        // Timer1 runs every 3000 ms whether or not the server started. TimerHideApp hides the
        // window after 20000 ms.
        QVERIFY(w.core().Timer1->isActive());
        QCOMPARE(w.core().Timer1->interval(), 3000);
        QVERIFY(w.TimerHideApp->isActive());
        QCOMPARE(w.TimerHideApp->interval(), 20000);
        QCOMPARE(w.windowTitle(), QStringLiteral("Varev Udivur MORV - Servidor"));
        QVERIFY(w.TrayPrinc->contextMenu() == w.PopMenuTray);
        QCOMPARE(w.core().VDirApp, path(QStringLiteral("sistema")) + QDir::separator());

        // The price data's own lines reach the received log.
        Q_EMIT w.core().prices().logLine(QStringLiteral("Prices loaded again."));
        // The signal is emitted from outside the window to show it is connected straight to the
        // received log.
        QCOMPARE(logLines(w), log + QStringList{QStringLiteral("Prices loaded again.")});
    }

    void startRetriesAFailedStart() {
        RecordingMessages messages;
        fake_->startResult = false;
        TFPrincipal w(options());
        // The retry should succeed, and clearing the calls leaves only what StartClick itself
        // does.
        fake_->startResult = true;
        fake_->clearCalls();
        w.StartClick();
        // The library loaded at start-up is reused, so a retry calls only tc_startserver, without
        // initialising or asking the version again.
        QCOMPARE(fake_->calls(), QStringList{QStringLiteral("tc_startserver")});
        QVERIFY(!w.Start->isEnabled());
        QCOMPARE(logLines(w).last(), QStringLiteral("Server started successfully."));
    }

    void layoutFollowsTheMarker_data() {
        QTest::addColumn<QString>("marker"); // empty: no marker file
        QTest::addColumn<bool>("compact");
        QTest::newRow("no marker") << QString() << false;
        QTest::newRow("marker") << app::markerText() << true;
        // Changing the last character tests that the marker is compared in full, not by a prefix.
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
        // The compact layout is 400x215 and the full one 640x516.
        QCOMPARE(w.centralWidget()->size(), compact ? QSize(400, 215) : QSize(640, 516));
        QCOMPARE(w.menuBar()->isVisible(), !compact);
        QCOMPARE(w.Console->isVisible(), !compact);
        QCOMPARE(w.Panel1->isVisible(), compact);
        // The marker also moves the working folder to the developer folder.
        QCOMPARE(w.core().VDirApp, compact ? path(QStringLiteral("dev")) + QDir::separator()
                                           : path(QStringLiteral("sistema")) + QDir::separator());
        // Only the full layout asks for the session-start entry: kind 6, the program as target and
        // VDirApp as folder.
        QCOMPARE(shortcuts_.size(), compact ? 0 : 1);
        if (!compact)
            QCOMPARE(shortcuts_.first(),
                     QStringLiteral("%1|%2|6|Servidor Varev Udivur MORV")
                         .arg(path(QStringLiteral("sistema/servidor-varev")), w.core().VDirApp));
    }

    void closeRequestHidesThenAsks_data() {
        QTest::addColumn<bool>("answer");
        // The data row's answer is the reply to the confirmation that MenuSair brings up once the
        // window is hidden.
        QTest::newRow("Sim ends") << true;
        QTest::newRow("Não keeps running") << false;
    }

    void closeRequestHidesThenAsks() {
        QFETCH(bool, answer);
        RecordingMessages messages;
        TFPrincipal w(options());
        w.show();
        QCOMPARE(w.MenuSair->text(), QStringLiteral("Sair da Aplicação"));

        // close() returns false because the close is refused. The window hides, the tray icon
        // shows and MenuSair's caption changes, with one warning box.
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
        // The queued answer replies to the confirmation. Timer1 keeps running only when the answer
        // is "Não".
        messages.confirmAnswers = {answer};
        w.MenuSair->trigger();
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral(
                     "ConfirmacaoSimples: A interrupção do Varev Udivur MORV impedirá que "
                     "terminais consultem preços.\r\nGostaria de interromper a execução?")});
        // The confirmation offers exactly the two buttons "Sim" and "Não".
        QCOMPARE(messages.buttons, QStringList{QStringLiteral("Sim|Não")});
        QCOMPARE(w.core().Timer1->isActive(), !answer);
    }

    void closeWithoutTrayAsksInsteadOfHiding() {
        RecordingMessages messages;
        // With no tray to hide into, close goes straight to the confirmation, and "no" leaves the
        // window visible.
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
        // While no tray is available, the hide tick does nothing and the timer keeps running, so a
        // later tick can try again.
        w.TimerHideAppTimer();
        QVERIFY(w.isVisible());
        QVERIFY(w.TimerHideApp->isActive());

        tray_ = true;
        // Once a tray exists, one tick hides the window and stops the timer, so the hide happens
        // only once.
        w.TimerHideAppTimer();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.TimerHideApp->isActive());
        QCOMPARE(w.MenuSair->text(), QStringLiteral("Encerrar Servidor Varev Udivur"));

        // Restoring from the tray menu shows the window, hides the icon and sets the caption to
        // "Minimizar". The hide timer stays off.
        w.ResaturarAplicao1->trigger();
        QVERIFY(w.isVisible());
        QVERIFY(!w.TrayPrinc->isVisible());
        QCOMPARE(w.MenuSair->text(), QStringLiteral("Minimizar"));
        QVERIFY(!w.TimerHideApp->isActive());
    }

    void sessionStartEntryIsWrittenOncePerStart() {
        RecordingMessages messages;
        QTemporaryDir config;
        // Points the real CriaAtalho at a temporary config folder so it writes its desktop entry
        // there.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        auto o = options();
        o.criaAtalho = &app::CriaAtalho;
        const QDir autostart(config.filePath(QStringLiteral("autostart")));
        // Two starts in a row must still leave a single entry, so the second start replaces the
        // file instead of adding another.
        for (int start = 0; start < 2; ++start) {
            TFPrincipal w(o);
            QCOMPARE(autostart.entryList(QDir::Files),
                     QStringList{QStringLiteral("Servidor Varev Udivur MORV.desktop")});
        }
        QFile entry(autostart.filePath(QStringLiteral("Servidor Varev Udivur MORV.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        // The entry must run the program path wrapped in double quotes.
        QVERIFY2(text.contains(QStringLiteral("Exec=\"%1\"").arg(o.executablePath)),
                 qPrintable(text));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void missingLibraryOrSymbolIsNamedAndTheConsoleOpens_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("named");
        // The first row names a library file that does not exist. The second names one that lacks
        // the symbol bSendCheckLive, and each error must name what was missing.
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
        // Uses the real dynamic loader on a file in the folder named by the PS_BIN_DIR environment
        // variable, instead of the fake.
        o.loadLibrary = [file] {
            return std::make_shared<terminal::DynamicTerminalLibrary>(
                QDir(qEnvironmentVariable("PS_BIN_DIR")).filePath(file));
        };
        TFPrincipal w(o);
        w.show();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(named), qPrintable(messages.shown.first()));
        QVERIFY(logLines(w).join(u'\n').contains(named));
        // After the failure the window keeps no library, opens the console, leaves Start enabled
        // and still runs Timer1.
        QVERIFY(w.core().library() == nullptr);
        QVERIFY(w.Console->isVisible());
        QVERIFY(w.Start->isEnabled());
        QVERIFY(w.core().Timer1->isActive());
    }

    void failedChecksStopTheStartButKeepTheWayOut() {
        RecordingMessages messages;
        auto o = options();
        // The "vazio" folder is never written, so both Conexao.ini and the management program are
        // missing.
        o.executablePath = path(QStringLiteral("vazio/servidor-varev"));
        TFPrincipal w(o);
        // No Conexao.ini either: its box comes first.
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY2(
            messages.shown.last().contains(QStringLiteral("Gerenciador MORV não encontrado em ")),
            qPrintable(messages.shown.last()));
        // Failed checks stop everything before the library is used: no calls, and none of the
        // three timers run.
        QVERIFY(fake_->calls().isEmpty());
        QVERIFY(!w.core().Timer1->isActive());
        QVERIFY(!w.core().Timer2->isActive());
        QVERIFY(!w.TimerHideApp->isActive());
        // The tray menu is still attached, so the operator can always quit.
        QVERIFY(w.TrayPrinc->contextMenu() == w.PopMenuTray);
        // SelectedTerminal is global, so this also checks that no terminal was chosen.
        QCOMPARE(terminal::SelectedTerminal, terminal::NoTerminal);
    }

    void failedFirstLoadStillStartsTheTerminalServer() {
        RecordingMessages messages;
        // The first load throws, yet the terminal server must still start and both timers run.
        firstLoadError_ = QStringLiteral("servidor fora do ar");
        TFPrincipal w(options());
        QVERIFY(w.core().serverStarted());
        QVERIFY(w.core().Timer2->isActive());
        QVERIFY(w.core().Timer1->isActive());
        // Shown once the window is up, not inside the start-up sequence.
        QCOMPARE(messages.shown.size(), 0);
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().endsWith(QStringLiteral("servidor fora do ar")));
    }

    // Scans that arrive while the first load runs wait for it, then are
    // answered (here from a table that stayed closed: one error box).
    void scansWaitForTheFirstLoad() {
        RecordingMessages messages;
        // Holding the first load leaves it unfinished until the test emits loadFinished below.
        holdFirstLoad_ = true;
        TFPrincipal w(options());
        QVERIFY(w.core().serverStarted());
        fake_->clearCalls();
        // A scan from terminal 3 is queued and reaches the received log as "#789".
        fake_->queueBarcode(3, "789");
        QTRY_VERIFY(logLines(w).contains(QStringLiteral("#789")));
        // The short wait gives the poller time, and still no bSend call may appear while the load
        // is pending.
        QTest::qWait(50);
        QCOMPARE(fake_->calls().filter(QStringLiteral("bSend")), QStringList{});
        QVERIFY(messages.shown.isEmpty());
        // Ending the load with a failure text releases the waiting scan, which is answered from
        // the closed table and shows one error box.
        Q_EMIT w.core().prices().loadFinished(QStringLiteral("fora do ar"));
        QTRY_COMPARE(messages.shown.size(), 1);
    }

    // What the Part leaves unchecked does not end the start: a session-start
    // entry that cannot be written goes to the log.
    void startGoesOnWithoutTheSessionStartEntry() {
        RecordingMessages messages;
        auto o = options();
        // The shortcut writer throws, and start-up must log its text and carry on to start the
        // server.
        o.criaAtalho = [](const QString &, const QString &, int, const QString &) -> QString {
            throw util::Error(QStringLiteral("Não foi possível gravar o arquivo atalho"));
        };
        TFPrincipal w(o);
        QVERIFY(w.core().serverStarted());
        QVERIFY(logLines(w).contains(QStringLiteral("Não foi possível gravar o arquivo atalho")));
    }

    // The library's reason for a failed start reaches the log and the box.
    void serverStartFailureSaysWhy() {
        RecordingMessages messages;
        fake_->startResult = false;
        fake_->startFailure = QStringLiteral("cannot listen on 0.0.0.0 port 3000: Address in use");
        TFPrincipal w(options());
        QCOMPARE(logLines(w).mid(1),
                 (QStringList{QStringLiteral("Fail starting server."), fake_->startFailure}));
        QCOMPARE(messages.shown, QStringList{QStringLiteral("Varev Udivur MORV - Servidor: Fail "
                                                            "starting server.\n") +
                                             fake_->startFailure});
    }

    // A library that loads only at Start logs its version as start-up does.
    void libraryLoadedByStartLogsItsVersion() {
        RecordingMessages messages;
        auto o = options();
        bool available = false;
        // The library can be loaded only once available is true. available is a local declared
        // before the window, so it outlives the lambda the window keeps.
        o.loadLibrary = [this, &available]() -> std::shared_ptr<terminal::TerminalLibrary> {
            if (!available)
                throw util::Error(QStringLiteral("sem biblioteca"));
            return fake_;
        };
        fake_->version = 0x01020304;
        TFPrincipal w(o);
        // Loading threw at start-up, so the window holds no library until Start.
        QVERIFY(w.core().library() == nullptr);
        available = true;
        w.StartClick();
        QVERIFY(w.core().serverStarted());
        // StartClick loads the library and logs its version padded to eight hex digits (0x01020304
        // is "01020304") before the start line.
        QCOMPARE(logLines(w).mid(1), (QStringList{QStringLiteral("DLL Version: 01020304"),
                                                  QStringLiteral("Server started successfully.")}));
    }

    void branchComesFromTheManagementSettings_data() {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<QString>("branch");
        // A missing file or a missing Filial key both give branch "1". The key is read from the
        // [VidarAdeduz] section.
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
        QCOMPARE(w.core().VFilialAtual(), branch);
        QCOMPARE(w.Panel1->EditFilial->text(), branch);
        // Reading the branch never creates the file.
        QCOMPARE(QFile::exists(ini), !file.isEmpty());
        // Removed again so later tests in "sistema" start without it.
        QFile::remove(ini);
    }

    void pollerRunsOnlyOnceTheServerStartedAndAnswersCards() {
        RecordingMessages messages;
        fake_->startResult = false;
        TFPrincipal w(options());
        // The poller Timer2 starts only once the server has started, not after a failed start.
        QVERIFY(!w.core().Timer2->isActive());
        fake_->startResult = true;
        w.StartClick();
        QVERIFY(w.core().Timer2->isActive());
        // The poller ticks every 10 ms on a precise timer.
        QCOMPARE(w.core().Timer2->interval(), 10);
        QCOMPARE(w.core().Timer2->timerType(), Qt::PreciseTimer);

        // Card code "123" from terminal 7 is logged in the bonus form below. With no saved cards
        // it is answered bSendCardNotFound(7).
        fake_->queueCardCode(7, "123");
        QTRY_VERIFY(logLines(w).contains(QStringLiteral("#bonus?3123")));
        QVERIFY(fake_->calls().contains(QStringLiteral("bSendCardNotFound(7)")));
    }
    // The poller's records reach the configuration groups, and their buttons
    // speak the window's language.
    void configurationRecordsFillTheGroups() {
        RecordingMessages messages;
        TFPrincipal w(optionsIn(QStringLiteral("config"), languageFiles()));
        // Switching to Portuguese makes the interface field read "0: Cabo" and the box below speak
        // Portuguese.
        w.Portugues1->trigger();
        fake_->queueParam({3, 1, 0});
        TUpdConfigRec update{};
        update.Terminal = 3;
        std::strcpy(update.TCName, "TC-03");
        fake_->queueUpdConfig(update);
        TWlanConfigRec wlan{};
        wlan.Terminal = 3;
        std::strcpy(wlan.SSID, "Loja");
        fake_->queueWlanConfig(wlan);
        // The MAC is 17 characters and is copied without a terminator, so the window must read
        // exactly that many.
        TMacAddrRec mac{3, 0, {}};
        std::memcpy(mac.MacAddr, "02:5C:00:00:00:03", 17);
        fake_->queueMacAddr(mac);
        TConfigRec config{};
        config.Terminal = 3;
        std::strcpy(config.Text1, "Ol\xe1");
        config.DisplayTime = 4;
        fake_->queueConfig(config);

        const admin::ConfigurationPages &p = *w.Configuration;
        // QTRY waits for the poller to deliver the queued records, and the first field checked is
        // filled from the config record.
        QTRY_COMPARE(p.Edit19->text(), QStringLiteral("Olá"));
        QCOMPARE(p.Edit21->text(), QStringLiteral("4"));
        QCOMPARE(p.Edit12->text(), QStringLiteral("TC-03"));
        QVERIFY(p.CBdynamicip->isChecked());
        QCOMPARE(p.EDssid->text(), QStringLiteral("Loja"));
        QCOMPARE(p.EDmacaddr->text(), QStringLiteral("02:5C:00:00:00:03"));
        QCOMPARE(p.EDiface->text(), QStringLiteral("0: Cabo"));

        QCOMPARE(terminal::SelectedTerminal, terminal::NoTerminal);
        // With no terminal selected, Get asks the operator to choose one and never sends
        // bPedeConfig with -1.
        p.BtnGetCfg->click();
        QCOMPARE(messages.shown,
                 QStringList{QCoreApplication::applicationName() + ": Escolha um terminal."});
        QVERIFY(!fake_->calls().contains(QStringLiteral("bPedeConfig(-1)")));
    }

    void settingsAndLanguageAtStart_data() {
        QTest::addColumn<QByteArray>("tc501");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("portuguese");
        QTest::addColumn<QString>("productsTab");
        QTest::addColumn<QString>("serverStarted");
        // With no settings file the default is English. lg_port.ini selects Portuguese, and any
        // other file name loads its captions without checking either menu item.
        QTest::newRow("no settings file") << QByteArray() << true << false << "Products"
                                          << "Server started successfully.";
        QTest::newRow("Portuguese")
            << QByteArray("[GENERAL]\r\nlanguage=lg_port.ini\r\n") << false << true << "Produtos"
            << "Servidor iniciado com sucesso.";
        QTest::newRow("another file")
            << QByteArray("[GENERAL]\r\nlanguage=lg_x.ini\r\n") << false << false << "Xprod"
            << "Server started successfully.";
        // A value with a folder part is refused: neither item is checked and the English captions
        // stay.
        QTest::newRow("a folder part")
            << QByteArray("[GENERAL]\r\nlanguage=../sistema/lg_port.ini\r\n") << false << false
            << "Products"
            << "Server started successfully.";
    }

    void settingsAndLanguageAtStart() {
        QFETCH(QByteArray, tc501);
        QFETCH(bool, english);
        QFETCH(bool, portuguese);
        QFETCH(QString, productsTab);
        QFETCH(QString, serverStarted);
        RecordingMessages messages;
        auto files = languageFiles();
        files.insert(QStringLiteral("lg_x.ini"), "[TABS]\r\ntabprod=Xprod\r\n");
        if (!tc501.isEmpty())
            files.insert(QStringLiteral("tc501.ini"), tc501);
        TFPrincipal w(optionsIn(QStringLiteral("lang"), files));
        QCOMPARE(w.English1->isChecked(), english);
        QCOMPARE(w.Portugues1->isChecked(), portuguese);
        QCOMPARE(w.PageControl1->tabText(1), productsTab);
        QCOMPARE(logLines(w).last(), serverStarted);
        // These message and currency defaults appear whether or not a settings file exists.
        QCOMPARE(w.Messages->EdtLine1->text(), QStringLiteral("Gande Promoção"));
        QCOMPARE(w.Messages->EdtLine2->text(), QStringLiteral("Não Perca!"));
        QCOMPARE(w.Messages->EdtTimeEx->text(), QStringLiteral("4"));
        QCOMPARE(w.LocalTables->EdtCurrency->text(), QStringLiteral("R$"));
        // The instant image starts blank without a temp.bmp.
        QCOMPARE(w.IImg->picture().size(), QSize(128, 64));
        // The blank image is 128x64 and gives 16 bytes per row for 64 rows, all zero.
        QCOMPARE(admin::displayPixels(w.IImg->picture()), std::vector<uint8_t>(16 * 64, 0));
        // None of the four settings cases shows a box.
        QVERIFY(messages.shown.isEmpty());
    }

    void languageMenu() {
        RecordingMessages messages;
        TFPrincipal w(optionsIn(QStringLiteral("menu"), languageFiles()));
        const QStringList english = captions(w);
        QCOMPARE(english.first(), QStringLiteral("Products"));
        w.Portugues1->trigger();
        const QStringList portuguese = captions(w);
        QCOMPARE(portuguese.first(), QStringLiteral("Produtos"));
        QCOMPARE(portuguese.last(), QStringLiteral("Escolha um terminal."));
        QVERIFY(w.Portugues1->isChecked());
        QVERIFY(!w.English1->isChecked());
        // Choosing the current language again changes nothing, and going back to English restores
        // every caption exactly.
        w.Portugues1->trigger();
        QCOMPARE(captions(w), portuguese);
        w.English1->trigger();
        QCOMPARE(captions(w), english);
        QVERIFY(w.English1->isChecked());
        QVERIFY(!w.Portugues1->isChecked());
    }

    // Our own texts follow the menu at once, those made with numbers too: the
    // dropped line, the status line, a terminal's hover text and the box
    // refusing a number.
    void languageMenuChangesOurOwnTexts() {
        RecordingMessages messages;
        auto files = languageFiles();
        // The saved report holds one code and a dropped count of 7, which the dropped line must
        // show in both languages.
        files.insert(admin::NotFoundReport::fileName(), "naoencontrados;1\r\ndescartados;7\r\n");
        TFPrincipal w(optionsIn(QStringLiteral("owntexts"), files));
        // Four scans from terminal 3, only the first not found: 3 of 4 found gives 75%.
        for (int i = 0; i < 4; ++i)
            w.core().figures().record(3, i > 0);
        fake_->connect(0, 3, 0x0A000003);
        // One monitor tick lists the connected terminal, so its item exists for the hover text.
        w.core().monitor()->Timer1Timer();
        terminal::SelectedTerminal = 3;
        // Each call clears the boxes and sends a display time of 300, above the 0 to 255 range, so
        // the refusal box is rebuilt in the current language.
        const auto texts = [&] {
            messages.shown.clear();
            w.Configuration->Edit21->setText(QStringLiteral("300"));
            w.Configuration->BtnSendCfg->click();
            return QStringList{
                w.PageControl1->tabText(7),
                w.NotFound->BtnClearNotFound->text(),
                w.NotFound->GridNotFound->model()->headerData(1, Qt::Horizontal).toString(),
                w.NotFound->LabDropped->text(),
                w.LabFigures->text(),
                w.ListBConec->item(0)->toolTip(),
                messages.shown.join(u'\n')};
        };
        const QStringList english{
            "Not found",
            "Clear",
            "Scans",
            "7 less frequent codes were dropped to keep the list within 10000 codes.",
            "Scans in the last minute: 4  |  found: 75%  |  price table: not loaded",
            "Scans today: 4",
            QCoreApplication::applicationName() +
                ": Time Exib: \"300\" is not a whole number from 0 to 255. Nothing was sent."};
        const QStringList portuguese{
            "Sem preço",
            "Limpar",
            "Leituras",
            "7 códigos menos frequentes foram descartados para manter a lista em até 10000 "
            "códigos.",
            "Leituras/min: 4  |  encontradas: 75%  |  tabela de preços: não carregada",
            "Leituras hoje: 4",
            QCoreApplication::applicationName() +
                ": Tempo de exib.: \"300\" não é um número inteiro de 0 a 255. Nada foi "
                "enviado."};
        // One figures tick fills the status line. The table reads "not loaded" because options()
        // ends the first load without fetching.
        w.TimerFiguresTimer();
        QCOMPARE(texts(), english);
        w.Portugues1->trigger();
        QCOMPARE(texts(), portuguese);
        w.English1->trigger();
        QCOMPARE(texts(), english);
    }

    // Without its file Portuguese reads as English, yet is chosen and kept.
    void missingPortugueseFile() {
        RecordingMessages messages;
        // The "noport" folder gets no language files.
        TFPrincipal w(optionsIn(QStringLiteral("noport")));
        const QStringList english = captions(w);
        w.Portugues1->trigger();
        QCOMPARE(captions(w), english);
        QVERIFY(w.Portugues1->isChecked());
        // Closing still saves Portuguese as the chosen language.
        w.FormClose();
        QVERIFY(readFile(path(QStringLiteral("noport/tc501.ini")))
                    .contains("language=lg_port.ini\r\n"));
    }

    void everyLanguageRowNamesAControl() {
        RecordingMessages messages;
        TFPrincipal w(optionsIn(QStringLiteral("rows")));
        // Every language row must name an object that findChild can find in the window.
        for (const admin::LanguageBinding &b : admin::languageBindings())
            QVERIFY2(w.findChild<QObject *>(QLatin1String(b.control)), b.control);
    }

    // Closing writes back what start-up read: a display time that is not a
    // number keeps the file's and the rest is still written.
    void closeSavesSettingsAndTheInstantImage() {
        RecordingMessages messages;
        QImage black;
        admin::ClearDisplayImage(black);
        black.fill(0);
        TFPrincipal w(
            optionsIn(QStringLiteral("close"),
                      {{QStringLiteral("tc501.ini"), "; kept\r\n[MESSAGE]\r\ntimeex=7\r\n"}}));
        QCOMPARE(w.Messages->EdtTimeEx->text(), QStringLiteral("7"));
        // "7,5" is not a whole number, so the saved display time stays 7.
        w.Messages->EdtTimeEx->setText(QStringLiteral("7,5"));
        w.Messages->EdtIImg->setText(QStringLiteral("/fotos/promo.bmp"));
        w.IImg->setPicture(black);
        // Closing writes the image path and a lastsave key, and shows no box.
        w.FormClose();
        const QByteArray ini = readFile(path(QStringLiteral("close/tc501.ini")));
        QVERIFY(ini.startsWith("; kept\r\n[MESSAGE]\r\ntimeex=7\r\n"));
        QVERIFY(ini.contains("img0=/fotos/promo.bmp\r\n"));
        QVERIFY(ini.contains("lastsave="));
        QCOMPARE(messages.shown, QStringList());

        // The next start shows the saved instant image.
        auto o = options();
        o.executablePath = path(QStringLiteral("close/servidor-varev"));
        TFPrincipal again(o);
        QCOMPARE(admin::displayPixels(again.IImg->picture()), admin::displayPixels(black));
        QCOMPARE(again.Messages->EdtIImg->text(), QStringLiteral("/fotos/promo.bmp"));
    }

    // After failed start-up checks the window holds design-time values:
    // closing must not write them over the operator's files.
    void closeAfterFailedChecksWritesNothing() {
        RecordingMessages messages;
        // "failed" has no system files, so the checks fail and the window never reads these files.
        writeFile(path(QStringLiteral("failed/tc501.ini")), "[MESSAGE]\r\nline1=mine\r\n");
        writeFile(path(QStringLiteral("failed/temp.bmp")), "old picture");
        auto o = options();
        o.executablePath = path(QStringLiteral("failed/servidor-varev"));
        TFPrincipal w(o);
        QVERIFY(!w.core().serverStarted());
        // Closing after failed checks leaves both files byte for byte as they were.
        w.FormClose();
        QCOMPARE(readFile(path(QStringLiteral("failed/tc501.ini"))),
                 QByteArray("[MESSAGE]\r\nline1=mine\r\n"));
        QCOMPARE(readFile(path(QStringLiteral("failed/temp.bmp"))), QByteArray("old picture"));
    }

    void savedCardsAreAnsweredFromTheStart() {
        RecordingMessages messages;
        TFPrincipal w(optionsIn(QStringLiteral("cards"),
                                {{QStringLiteral("cardtab.txt"), "555|Jo\xe3o|12 pontos|\r\n"}}));
        fake_->queueCardCode(7, "555");
        QTRY_VERIFY(fake_->calls().contains(QStringLiteral("bSendCardBonus(7,5)")));
        // The bonus text goes out as the file's bytes, without re-encoding.
        QCOMPARE(fake_->sent().back().text1, QByteArray("Jo\xe3o"));
    }

    // A scan answered "not found" is counted and listed in its tab; the
    // status line and the terminal's hover text count every scan; the report
    // outlives the window, and a load that finds the code drops it.
    void notFoundScansAreListedKeptAndDropped() {
        using admin::NotFoundModel;
        RecordingMessages messages;
        // The table holds only "111", so "0999" is not found. The options are copied so the second
        // window starts the same way.
        const auto o = pricedOptions(QStringLiteral("notfound"));
        {
            TFPrincipal w(o);
            QCOMPARE(w.PageControl1->count(), 8);
            QCOMPARE(w.PageControl1->tabText(7), QStringLiteral("Not found"));
            fake_->connect(0, 3, 0x0A000003);
            w.core().monitor()->Timer1Timer();
            fake_->queueBarcode(3, "0999");
            fake_->queueBarcode(3, "111");
            fake_->queueBarcode(3, "0999");
            // Two scans of "0999" make one row counted twice, with terminal 3 as the last to ask.
            QTRY_COMPARE(notFoundCell(w, NotFoundModel::Count), QStringLiteral("2"));
            QCOMPARE(w.NotFound->model()->rowCount(), 1);
            QCOMPARE(notFoundCell(w, NotFoundModel::Code), QStringLiteral("0999"));
            QCOMPARE(notFoundCell(w, NotFoundModel::LastTerminal), QStringLiteral("3"));

            w.TimerFiguresTimer();
            // Three scans, one found: 33%. The table line gives its row count and a load time.
            QVERIFY2(w.LabFigures->text().startsWith(
                         QStringLiteral("Scans in the last minute: 3  |  found: 33%  |  price "
                                        "table: 1 rows, loaded ")),
                     qPrintable(w.LabFigures->text()));
            w.core().monitor()->Timer1Timer();
            QCOMPARE(w.ListBConec->item(0)->toolTip(), QStringLiteral("Scans today: 3"));
            // Closing saves the report, and the scope ends the window before the next one opens on
            // the same folder.
            w.FormClose();
        }
        TFPrincipal again(o);
        QCOMPARE(again.NotFound->model()->rowCount(), 1);
        QCOMPARE(notFoundCell(again, NotFoundModel::Count), QStringLiteral("2"));

        // A reload that now finds "0999" drops it from the report at once. The model follows
        // later, which is why QTRY waits for it.
        tableCodes_ << QStringLiteral("0999");
        again.core().prices().AtualizaPrecosAndWait();
        QCOMPARE(again.core().notFound().size(), 0);
        QTRY_COMPARE(again.NotFound->model()->rowCount(), 0);
    }

    // Export CSV writes the report's CSV where the operator chose; Clear asks
    // first and saves the emptied report at once.
    void notFoundExportAndClear() {
        RecordingMessages messages;
        auto o = pricedOptions(QStringLiteral("export"));
        QString offered;
        // The dialog is replaced: it records the offered name and returns a fixed path.
        o.chooseCsvFile = [&](const QString &name) {
            offered = name;
            return path(QStringLiteral("export/lista.csv"));
        };
        TFPrincipal w(o);
        fake_->queueBarcode(4, "555");
        fake_->queueBarcode(2, "00042");
        QTRY_COMPARE(w.core().notFound().size(), 2);
        w.NotFound->BtnExportCsv->click();
        QVERIFY(offered.endsWith(QStringLiteral(".csv")));
        // The exported file must equal the report's own CSV.
        QCOMPARE(readFile(path(QStringLiteral("export/lista.csv"))), w.core().notFound().toCsv());

        // The report is saved first, so the file holds both codes before Clear.
        w.saveCloseTimeFiles();
        const QString saved = path(QStringLiteral("export/") + admin::NotFoundReport::fileName());
        // The first Clear is refused and the second accepted.
        messages.confirmAnswers = {false, true};
        w.NotFound->BtnClearNotFound->click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].startsWith(QStringLiteral("ConfirmacaoSimples: ")));
        // The window is in English, so the buttons read "Yes" and "No".
        QCOMPARE(messages.buttons, QStringList{QStringLiteral("Yes|No")});
        QCOMPARE(w.core().notFound().size(), 2);
        admin::NotFoundReport file;
        file.load(saved);
        QCOMPARE(file.size(), 2);

        // An accepted Clear empties the report, the model and the saved file at once.
        w.NotFound->BtnClearNotFound->click();
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(w.core().notFound().size(), 0);
        QCOMPARE(w.NotFound->model()->rowCount(), 0);
        file.load(saved);
        QCOMPARE(file.size(), 0);
    }

    // The daily log keeps the start and the stop, the load, the terminal that
    // came and the received log's lines.
    void dailyLogKeepsTheServersLife() {
        RecordingMessages messages;
        QTemporaryDir logs;
        {
            // daily is declared before the window, so the window is destroyed first and its stop
            // line is written before the log closes.
            app::DailyLog daily(logs.path());
            auto o = pricedOptions(QStringLiteral("daily"));
            o.dailyLog = &daily;
            TFPrincipal w(o);
            fake_->connect(0, 5, 0x0A000005);
            w.core().monitor()->Timer1Timer();
            fake_->queueBarcode(5, "789");
            QTRY_VERIFY(logLines(w).contains(QStringLiteral("#789")));
        }
        const QString text = QString::fromUtf8(
            readFile(QDir(logs.path()).filePath(app::DailyLog::fileName(QDate::currentDate()))));
        // Each line must appear somewhere in the day's file. Lines are checked by containment, not
        // by order.
        for (const char *line : {"[programa] início, versão", "[carga] 1 linhas em",
                                 "[terminal] 5 conectado, 10.0.0.5", "[recebido] #789",
                                 "[recebido] Server started successfully.", "[programa] fim"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    }

    // A log that cannot be written is shown once; the scans go on.
    void dailyLogFailureShowsOneBox() {
        // This writer fails every append with the same reason.
        struct FailingWriter : app::LogFileWriter {
            bool append(const QString &, const QByteArray &, QString &reason) override {
                reason = QStringLiteral("disco cheio");
                return false;
            }
        };
        RecordingMessages messages;
        QTemporaryDir logs;
        app::DailyLogOptions options;
        options.writer = std::make_unique<FailingWriter>();
        // Short flush and retry intervals make several failed retries happen within the test's
        // waits.
        options.flushInterval = std::chrono::milliseconds(5);
        options.retryInterval = std::chrono::milliseconds(10);
        app::DailyLog daily(logs.path(), std::move(options));
        auto o = pricedOptions(QStringLiteral("logfull"));
        o.dailyLog = &daily;
        TFPrincipal w(o);
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].contains(QStringLiteral("disco cheio")),
                 qPrintable(messages.shown[0]));
        fake_->queueBarcode(5, "111");
        fake_->queueBarcode(5, "222");
        // Both scans are still answered while the log keeps failing.
        QTRY_COMPARE(fake_->calls().filter(QStringLiteral("bSendProd")).size(), 2);
        // The wait covers about ten retry intervals, and the box must still have been shown only
        // once.
        QTest::qWait(100);
        QCOMPARE(messages.shown.size(), 1);
    }
};

// QTEST_MAIN creates the application object that the widgets and timers here need.
QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
