#include "TFPrincipal.h"

#include "DailyLog.h"
#include "DeveloperMode.h"
#include "InstalledLibrary.h"
#include "PriceTableSource.h"
#include "ReceivedLogTee.h"
#include "Shortcut.h"
#include "SignalWatcher.h"
#include "admin/CardGrid.h"
#include "admin/ConfigurationPages.h"
#include "admin/ConsoleLanguage.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayImageView.h"
#include "admin/ImageGrid.h"
#include "admin/ImageUpdatePool.h"
#include "admin/LocalTablesPages.h"
#include "admin/MessagesPage.h"
#include "admin/NotFoundPage.h"
#include "admin/NotFoundReport.h"
#include "admin/ProductsGrid.h"
#include "admin/Tc501Settings.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageService.h"
#include "pricedata/BranchPanel.h"
#include "pricedata/PriceService.h"
#include "pricedata/StartupChecks.h"
#include "pricedata/TVarConexao.h"
#include "terminal/ConnectedListBinding.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/ConsoleLamps.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/ReceivedLogModel.h"
#include "terminal/ReceivedLogView.h"
#include "terminal/Replies.h"
#include "terminal/ScanFigures.h"
#include "terminal/SelectedTerminal.h"
#include "terminal/TerminalPresence.h"
#include "util/Error.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace app {

namespace {

const QString kShortcutName = QStringLiteral("Servidor Varev Udivur MORV");

QWidget *tabPage(QTabWidget *tabs, const char *name, const QString &caption) {
    auto *page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    tabs->addTab(page, caption);
    return page;
}

} // namespace

TFPrincipalOptions TFPrincipalOptions::standard() {
    TFPrincipalOptions o;
    o.executablePath = QCoreApplication::applicationFilePath();
    o.markerPath = defaultMarkerPath();
    o.developerFolder = developerSystemFolder();
    o.loadLibrary = &loadInstalledLibrary;
    o.trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    o.criaAtalho = &CriaAtalho;
    o.firstPriceLoad = [](pricedata::PriceService &prices) {
        prices.AtualizaPrecos();
    };
    o.choosePicture = [](const QString &initialDir, const QString &filter) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), initialDir,
                                            filter);
    };
    o.chooseFont = [](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, QApplication::activeWindow());
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    o.chooseBitmapFile = [](const QString &fileName) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilter(QStringLiteral("Bitmap (*.bmp *.BMP)"));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        dialog.selectFile(fileName);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    o.chooseCsvFile = [](const QString &fileName) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("CSV (*.csv *.CSV)"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(fileName);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    return o;
}

TFPrincipal::TFPrincipal(TFPrincipalOptions options, QWidget *parent)
    : QMainWindow(parent)
    , options_(std::move(options))
    // The price refresh runs from here on, whatever start-up decides.
    , prices_(options_.priceService ? options_.priceService()
                                    : std::make_unique<pricedata::PriceService>())
    , notFound_(std::make_unique<admin::NotFoundReport>())
    , figures_(std::make_unique<terminal::ScanFigures>())
    , presence_(std::make_unique<terminal::TerminalPresence>()) {
    if (DailyLog *daily = options_.dailyLog) {
        daily->programStarted(QCoreApplication::applicationVersion());
        // Its signals come from its own thread.
        connect(daily, &DailyLog::writeFailed, this, &TFPrincipal::dailyLogFailed,
                Qt::QueuedConnection);
        connect(
            daily, &DailyLog::writeRecovered, this,
            [this](const QString &text) { appendLog(text); }, Qt::QueuedConnection);
    }
    buildWindow();
    buildTray();
    dialogs::ErrorReport::guard([this] { FormCreate(); });
}

TFPrincipal::~TFPrincipal() {
    if (options_.dailyLog)
        options_.dailyLog->programStopped(QCoreApplication::applicationVersion());
}

void TFPrincipal::buildWindow() {
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Servidor Varev Udivur"));
    // Single fixed border with only the system menu: no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);

    Console = new QWidget(central);
    Console->setObjectName(QStringLiteral("Console"));
    auto *consoleLayout = new QHBoxLayout(Console);
    consoleLayout->setContentsMargins(4, 4, 4, 4);
    ListBConec = new QListWidget(Console);
    ListBConec->setObjectName(QStringLiteral("ListBConec"));
    ListBConec->setFixedWidth(130);
    PageControl1 = new QTabWidget(Console);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // All eight tabs in view at once, in either language, on the console's
    // fixed width.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 3px; }"));
    TabSheet4 = tabPage(PageControl1, "TabSheet4", QStringLiteral("Received"));
    TabSheet1 = tabPage(PageControl1, "TabSheet1", QStringLiteral("Products"));
    TabSheet2 = tabPage(PageControl1, "TabSheet2", QStringLiteral("Messages"));
    TabSheet5 = tabPage(PageControl1, "TabSheet5", QStringLiteral("Card"));
    TabSheet6 = tabPage(PageControl1, "TabSheet6", QStringLiteral("Configuration"));
    TabSheet3 = tabPage(PageControl1, "TabSheet3", QStringLiteral("Images"));
    TabSheet7 = tabPage(PageControl1, "TabSheet7", QStringLiteral("WiFi"));
    TabSheet8 = tabPage(PageControl1, "TabSheet8", QStringLiteral("Not found"));
    consoleLayout->addWidget(ListBConec);
    consoleLayout->addWidget(PageControl1, 1);

    log_ = std::make_unique<terminal::ReceivedLogModel>();
    MemoRecv = new terminal::ReceivedLogView(TabSheet4);
    MemoRecv->setObjectName(QStringLiteral("MemoRecv"));
    MemoRecv->setModel(log_.get());
    received_ = std::make_unique<ReceivedLogTee>(*log_, options_.dailyLog);
    BtnClearMemo = new QPushButton(QStringLiteral("&Clear"), TabSheet4);
    BtnClearMemo->setObjectName(QStringLiteral("BtnClearMemo"));
    connect(BtnClearMemo, &QPushButton::clicked, this,
            [this] { dialogs::ErrorReport::guard([this] { BtnClearMemoClick(); }); });
    auto *receivedLayout = new QVBoxLayout(TabSheet4);
    receivedLayout->addWidget(MemoRecv);
    receivedLayout->addWidget(BtnClearMemo, 0, Qt::AlignLeft);
    // Outages and recoveries: the list shows them, the daily log files them
    // as the database's.
    connect(prices_.get(), &pricedata::PriceService::logLine, this, [this](const QString &line) {
        log_->appendLine(line);
        if (options_.dailyLog)
            options_.dailyLog->write(DailyLog::Kind::Database, line);
    });
    connect(prices_.get(), &pricedata::PriceService::loadFinished, this, &TFPrincipal::priceLoaded);
    // Every load, from the first to the refreshes that run whatever start-up
    // decided.
    connect(prices_.get(), &pricedata::PriceService::loadFinished, this,
            [this] { priceLoadFinished(); });

    LocalTables =
        new admin::LocalTablesPages(TabSheet1, TabSheet5, TabSheet3, options_.choosePicture, this);
    LocalTables->setProgramDir(programDir());
    GridProdutos = LocalTables->GridProdutos;
    StringGrid2 = LocalTables->StringGrid2;
    GridImages = LocalTables->GridImages;
    connect(LocalTables->Button6, &QPushButton::clicked, this,
            [this] { dialogs::ErrorReport::guard([this] { Button6Click(); }); });
    Messages = new admin::MessagesPage(TabSheet2,
                                       {programDir(), &stlang, &lastsave, &lamps_,
                                        [this]() -> const TTABSOCK & { return TabConec(); },
                                        options_.choosePicture, options_.chooseFont,
                                        options_.chooseBitmapFile},
                                       this);
    IImg = Messages->IImg;
    Shapes = terminal::createStatusLamps({TabSheet6, TabSheet7, TabSheet2}, lamps_);
    Messages->placeLamps({Shapes[0], Shapes[1], Shapes[2], Shapes[3]});
    // A terminal is named as the connected-terminal list shows it.
    auto terminalName = [this](int32_t t) {
        const qsizetype line = monitor_ ? monitor_->listedTerminals().indexOf(t) : -1;
        return line >= 0 ? monitor_->lines().at(line) : QString::number(t);
    };
    Configuration = new admin::ConfigurationPages({.configurationPage = TabSheet6,
                                                   .wifiPage = TabSheet7,
                                                   .messagesPage = TabSheet2,
                                                   .shapes = Shapes,
                                                   .lamps = &lamps_,
                                                   .stlang = &stlang,
                                                   .library = [this] { return library_.get(); },
                                                   .terminalName = terminalName},
                                                  this);

    NotFound = new admin::NotFoundPage(TabSheet8, *notFound_, options_.chooseCsvFile, this);
    connect(NotFound, &admin::NotFoundPage::cleared, this, [this] {
        notFoundDirty_ = true;
        dialogs::ErrorReport::guard([this] { saveNotFoundReport(); });
    });

    LabFigures = new QLabel(this);
    LabFigures->setObjectName(QStringLiteral("LabFigures"));
    statusBar()->addWidget(LabFigures, 1);
    statusBar()->setSizeGripEnabled(false);

    centralLayout->addWidget(Console);
    setCentralWidget(central);
    buildBranchPanel();

    Start = menuBar()->addAction(QStringLiteral("Start"));
    Start->setObjectName(QStringLiteral("Start"));
    connect(Start, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { StartClick(); }); });
    buildLanguageMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (monitor_)
            monitor_->Timer1Timer();
    });
    // The poller waits for the library's server to start.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, [this] {
        if (poller_)
            poller_->Timer2Timer();
    });
    TimerHideApp = new QTimer(this);
    TimerHideApp->setObjectName(QStringLiteral("TimerHideApp"));
    TimerHideApp->setInterval(8000);
    connect(TimerHideApp, &QTimer::timeout, this,
            [this] { dialogs::ErrorReport::guard([this] { TimerHideAppTimer(); }); });
    TimerFigures = new QTimer(this);
    TimerFigures->setObjectName(QStringLiteral("TimerFigures"));
    TimerFigures->setInterval(1000);
    connect(TimerFigures, &QTimer::timeout, this, &TFPrincipal::TimerFiguresTimer);
    TimerFigures->start();
    TimerFiguresTimer();
    TimerNotFound = new QTimer(this);
    TimerNotFound->setObjectName(QStringLiteral("TimerNotFound"));
    TimerNotFound->setInterval(5 * 60 * 1000);
    connect(TimerNotFound, &QTimer::timeout, this, [this] {
        // Nobody may be watching: a failed save goes to the log, and the
        // close tries again.
        try {
            saveNotFoundReport();
        } catch (const util::Error &e) {
            appendLog(e.text());
        }
    });

    central->setFixedSize(640, 516);
}

void TFPrincipal::buildLanguageMenu() {
    Language1 = menuBar()->addMenu(QStringLiteral("Language"));
    Language1->setObjectName(QStringLiteral("Language1"));
    Portugues1 = Language1->addAction(QStringLiteral("Português"));
    Portugues1->setObjectName(QStringLiteral("Portugues1"));
    English1 = Language1->addAction(QStringLiteral("English"));
    English1->setObjectName(QStringLiteral("English1"));
    for (QAction *item : {Portugues1, English1})
        item->setCheckable(true);
    connect(Portugues1, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { Portugues1Click(); }); });
    connect(English1, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { English1Click(); }); });
}

void TFPrincipal::buildTray() {
    TrayPrinc = new QSystemTrayIcon(this);
    TrayPrinc->setObjectName(QStringLiteral("TrayPrinc"));
    TrayPrinc->setToolTip(QStringLiteral("Varev Udivur MORV"));
    TrayPrinc->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    connect(TrayPrinc, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    dialogs::ErrorReport::guard([this] { TrayPrincClick(); });
            });

    PopMenuTray = new QMenu(this);
    PopMenuTray->setObjectName(QStringLiteral("PopMenuTray"));
    ResaturarAplicao1 = PopMenuTray->addAction(QStringLiteral("Restaurar Aplicação"));
    ResaturarAplicao1->setObjectName(QStringLiteral("ResaturarAplicao1"));
    PopMenuTray->addSeparator();
    MenuSair = PopMenuTray->addAction(QStringLiteral("Sair da Aplicação"));
    MenuSair->setObjectName(QStringLiteral("MenuSair"));
    connect(ResaturarAplicao1, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { RestauraDaBandeja(); }); });
    connect(MenuSair, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { MenuSairClick(); }); });
}

void TFPrincipal::buildBranchPanel() {
    Panel1 = new pricedata::BranchPanel(*prices_, centralWidget());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    centralWidget()->layout()->addWidget(Panel1);
}

void TFPrincipal::FormCreate() {
    // Held whatever the start-up checks say: the tray always offers the way
    // out, and no terminal is selected until the operator picks one.
    TrayPrinc->setContextMenu(PopMenuTray);
    terminal::SelectedTerminal = terminal::NoTerminal;

    VDirApp = systemFolder(options_.executablePath, options_.markerPath, options_.developerFolder);

    Panel1->LeFilialAtual(VDirApp);

    setWindowTitle(QStringLiteral("Varev Udivur MORV - Servidor"));
    Panel1->LabelAviso->setText(QStringLiteral(
        "Este programa faz parte do sistema MORV e não pode ser utilizado separadamente."));

    compact_ = ModoDesenvolvedor(options_.markerPath);
    if (compact_) {
        centralWidget()->setFixedSize(400, 215);
        menuBar()->hide();
        statusBar()->hide();
        Console->hide();
        Panel1->show();
    } else {
        // The entry's save is not checked: a folder that cannot take it is
        // noted in the log and the start goes on.
        try {
            options_.criaAtalho(options_.executablePath, VDirApp, 6, kShortcutName);
        } catch (const util::Error &e) {
            appendLog(e.text());
        }
    }
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    pricedata::CarregaConexao(prices_->VCon, VDirApp, QStringLiteral("Conexao.ini"));
    prices_->ConfiguraConexao(VDirApp);
    if (!pricedata::VerificaAmbiente(VDirApp, prices_->VCon.FTipoCon))
        return;

    // The first load runs in the background: a database that is slow or not
    // up yet keeps neither the terminals' server nor the window waiting. Scans
    // that arrive before it ends are answered when it does; its error is
    // shown once the window is up, and the refresh keeps trying.
    firstLoad_.close();
    try {
        options_.firstPriceLoad(*prices_);
    } catch (const util::Error &e) {
        reportLater(e.text());
        priceLoadFinished();
    }

    // Settings, language and the saved local tables come before the server
    // starts, so its first words are in the chosen language and its first
    // card reply reads the saved cards.
    startupStep([this] { LoadSettings(); });
    startupStep([this] { loadNotFoundReport(); });
    LoadLanguage(LanguageFile, stlang);
    startupStep([this] { LocalTables->loadSavedTables(); });

    if (loadLibrary())
        initializeLibrary();
    Timer1->start();

    restoreInstantImage();

    TimerHideApp->setInterval(20000);
    TimerHideApp->start();
}

void TFPrincipal::restoreInstantImage() {
    QImage picture;
    admin::ClearDisplayImage(picture);
    IImg->setPicture(picture);
    dialogs::ErrorReport::guard([&] {
        if (admin::LoadDisplayImage(picture,
                                    QDir(programDir()).filePath(QStringLiteral("temp.bmp"))))
            IImg->setPicture(picture);
    });
}

QString TFPrincipal::programDir() const {
    return QFileInfo(options_.executablePath).absolutePath();
}

void TFPrincipal::LoadSettings() {
    // Until the file is read, closing must not write design-time values over it.
    settingsLoaded_ = false;
    const admin::Tc501Settings s = admin::Tc501Settings::load(programDir());
    LocalTables->EdtCurrency->setText(s.currency);
    LanguageFile = s.language;
    if (LanguageFile == QLatin1String("lg_eng.ini")) {
        English1->setChecked(true);
        Portugues1->setChecked(false);
    } else if (LanguageFile == QLatin1String("lg_port.ini")) {
        Portugues1->setChecked(true);
        English1->setChecked(false);
    }
    Messages->EdtLine1->setText(s.line1);
    Messages->EdtLine2->setText(s.line2);
    Messages->EdtTimeEx->setText(QString::number(s.timeex));
    Messages->EdtIImg->setText(s.img0);
    lastsave = s.lastsave;
    settingsLoaded_ = true;
}

void TFPrincipal::SaveSettings() {
    admin::Tc501Settings s;
    s.currency = LocalTables->EdtCurrency->text();
    s.language = LanguageFile;
    s.line1 = Messages->EdtLine1->text();
    s.line2 = Messages->EdtLine2->text();
    s.img0 = Messages->EdtIImg->text();
    s.lastsave = lastsave;
    admin::Tc501Settings::save(programDir(), s, admin::parseInteger(Messages->EdtTimeEx->text()));
}

void TFPrincipal::LoadLanguage(const QString &fileName, admin::TStLang &texts) {
    const admin::LanguageTexts language = admin::LanguageTexts::load(programDir(), fileName);
    admin::applyLanguage(this, language);
    texts = language.stlang();
}

void TFPrincipal::Portugues1Click() {
    LanguageFile = QStringLiteral("lg_port.ini");
    LoadLanguage(LanguageFile, stlang);
    Portugues1->setChecked(true);
    English1->setChecked(false);
}

void TFPrincipal::English1Click() {
    LanguageFile = QStringLiteral("lg_eng.ini");
    LoadLanguage(LanguageFile, stlang);
    English1->setChecked(true);
    Portugues1->setChecked(false);
}

bool TFPrincipal::loadLibrary() {
    if (library_)
        return true;
    try {
        library_ = options_.loadLibrary();
        if (!library_)
            return false;
        monitor_ = std::make_unique<terminal::ConnectedTerminalMonitor>(*library_);
        connect(monitor_.get(), &terminal::ConnectedTerminalMonitor::listChanged, this,
                &TFPrincipal::terminalsListed);
        auto *binding = new terminal::ConnectedListBinding(*monitor_, *ListBConec);
        binding->setToolTips([this](int32_t terminal) {
            return QStringLiteral("Scans today: %1").arg(figures_->scansToday(terminal));
        });
        poller_ = std::make_unique<terminal::EventPoller>(
            *library_, static_cast<terminal::TerminalEventHandler &>(*this), lamps_, *received_);
        imageUpdates_ = std::make_unique<admin::ImageUpdatePool>(*library_, programDir());
        Messages->setLibrary(library_.get());
        return true;
    } catch (const util::Error &e) {
        appendLog(e.text());
        dialogs::messages().messageBox(windowTitle(), e.text(), dialogs::BoxIcon::Critical);
        return false;
    }
}

void TFPrincipal::startServer() {
    if (library_->tc_startserver()) {
        appendLog(stlang.serverstartok);
        Start->setEnabled(false);
        serverStarted_ = true;
        Timer2->start();
        Q_EMIT serverStartedChanged(true);
        return;
    }
    // The library's reason, where it tells one (port in use, no permission).
    const QString reason = library_->startError();
    const QString text =
        reason.isEmpty() ? stlang.serverstartfail : stlang.serverstartfail + u'\n' + reason;
    appendLog(stlang.serverstartfail);
    if (!reason.isEmpty())
        appendLog(reason);
    dialogs::messages().messageBox(windowTitle(), text, dialogs::BoxIcon::Warning);
}

void TFPrincipal::initializeLibrary() {
    library_->vInitialize();
    const auto version = static_cast<uint32_t>(library_->dll_version());
    appendLog(QStringLiteral("DLL Version: ") +
              QStringLiteral("%1").arg(version, 8, 16, QLatin1Char('0')).toUpper());
    startServer();
}

void TFPrincipal::StartClick() {
    // A library that failed to load at start-up gets its first start here.
    if (!library_) {
        if (loadLibrary())
            initializeLibrary();
        return;
    }
    startServer();
}

void TFPrincipal::reportLater(const QString &text) {
    QTimer::singleShot(0, this, [text] { dialogs::ErrorReport::report(text); });
}

void TFPrincipal::startupStep(const std::function<void()> &step) {
    try {
        step();
    } catch (const util::Error &e) {
        reportLater(e.text());
    }
}

void TFPrincipal::priceLoadFinished() {
    // The database client may have put its own signal handlers in place.
    if (options_.guardSignals)
        options_.guardSignals();
    if (!productsFilled_ && prices_->table()->isOpen()) {
        GridProdutos->PreencheGradeProdutos(prices_->table());
        productsFilled_ = true;
    }
    firstLoad_.release([this](int32_t terminal, const QString &code) {
        dialogs::ErrorReport::guard([&] { AnswerBarcode(terminal, code); });
    });
}

void TFPrincipal::priceLoaded(const QString &error) {
    if (!error.isEmpty())
        return;
    const std::shared_ptr<const pricedata::PriceTable> table = prices_->table();
    if (options_.dailyLog)
        options_.dailyLog->priceLoaded(table->size(), prices_->lastLoadDuration().count(),
                                       prices_->tableFilial(),
                                       table->size() > 0 ? table->tableName(0) : QString());
    if (table->isOpen() && notFound_->dropFound(*table) > 0)
        notFoundChanged();
}

void TFPrincipal::terminalsListed() {
    for (const auto &change : presence_->update(monitor_->listedTerminals(), monitor_->lines())) {
        if (!options_.dailyLog)
            break;
        if (change.connected)
            options_.dailyLog->terminalConnected(change.terminal, change.address);
        else
            options_.dailyLog->terminalGone(change.terminal, change.address);
    }
}

void TFPrincipal::TimerFiguresTimer() {
    LabFigures->setText(figures_->statusLine(prices_->tableLoadedTime(), prices_->table()->size()));
}

void TFPrincipal::notFoundChanged() {
    notFoundDirty_ = true;
    NotFound->reportChanged();
}

QString TFPrincipal::notFoundPath() const {
    return QDir(programDir()).filePath(admin::NotFoundReport::fileName());
}

void TFPrincipal::loadNotFoundReport() {
    notFound_->load(notFoundPath());
    notFoundLoaded_ = true;
    // The first load may have ended before the report was read.
    const std::shared_ptr<const pricedata::PriceTable> table = prices_->table();
    notFoundDirty_ = table->isOpen() && notFound_->dropFound(*table) > 0;
    TimerNotFound->start();
    NotFound->refresh();
}

void TFPrincipal::saveNotFoundReport() {
    // A file start-up could not read is left as it is.
    if (!notFoundLoaded_ || !notFoundDirty_)
        return;
    notFound_->save(notFoundPath());
    notFoundDirty_ = false;
}

void TFPrincipal::dailyLogFailed(const QString &text) {
    appendLog(text);
    dialogs::ErrorReport::guard(
        [&] { dialogs::messages().messageBox(windowTitle(), text, dialogs::BoxIcon::Warning); });
}

void TFPrincipal::closeOnSignal(int signal) {
    appendLog(QStringLiteral("%1: o servidor é encerrado.").arg(SignalWatcher::signalName(signal)));
    Timer1->stop();
    Timer2->stop();
    prices_->TimerAtualizaPrecos()->stop();
    TimerHideApp->stop();
    TimerNotFound->stop();
    if (imageUpdates_)
        imageUpdates_->stop();
    // Nobody may be there to close a box: a failed save goes to the log and
    // to the standard error.
    saveCloseTimeFiles([this](const QString &error) {
        appendLog(error);
        std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    // Ends every event loop, a box's too.
    QCoreApplication::exit(0);
}

void TFPrincipal::appendLog(const QString &line) {
    received_->appendLine(line);
}

QString TFPrincipal::VFilialAtual() const {
    return prices_->VFilialAtual();
}

const TTABSOCK &TFPrincipal::TabConec() const {
    static const TTABSOCK empty{};
    return monitor_ ? monitor_->TabConec() : empty;
}

void TFPrincipal::AnswerBarcode(int32_t terminal, const QString &code) {
    if (firstLoad_.hold(terminal, code))
        return;
    const bool found =
        terminal::AnswerBarcode(*library_, PriceTableSource(*prices_->table()), terminal, code);
    figures_->record(terminal, found);
    if (!found) {
        notFound_->record(code, terminal, QDateTime::currentDateTime());
        notFoundChanged();
    }
}

void TFPrincipal::AnswerCardCode(int32_t terminal, const QString &code) {
    terminal::AnswerCardCode(*library_, *StringGrid2, terminal, code);
}

void TFPrincipal::ParamReceived(const TParamRec &record) {
    Configuration->ParamReceived(record);
}
void TFPrincipal::UpdConfigReceived(const TUpdConfigRec &record) {
    Configuration->UpdConfigReceived(record);
}
void TFPrincipal::WlanConfigReceived(const TWlanConfigRec &record) {
    Configuration->WlanConfigReceived(record);
}
void TFPrincipal::MacAddrReceived(const TMacAddrRec &record) {
    Configuration->MacAddrReceived(record);
}
void TFPrincipal::ConfigReceived(const TConfigRec &record) {
    Configuration->ConfigReceived(record);
}

void TFPrincipal::StartImageUpdate(int32_t terminal) {
    // The worker gets the identifier by value and its own copy of the list.
    if (imageUpdates_)
        imageUpdates_->request(terminal, GridImages->imageList());
}

void TFPrincipal::Button6Click() {
    if (terminal::SelectedTerminal < 0) {
        dialogs::messages().messageBox(windowTitle(), stlang.chooseterminal,
                                       dialogs::BoxIcon::Information);
        return;
    }
    admin::checkImageList(GridImages->imageList(), GridImages->titles());
    StartImageUpdate(terminal::SelectedTerminal);
}

void TFPrincipal::BtnClearMemoClick() {
    log_->clear();
}

void TFPrincipal::OcultaNaBandeja() {
    TrayPrinc->show();
    hide();
    AtualizaMenuSair();
}

void TFPrincipal::RestauraDaBandeja() {
    TrayPrinc->hide();
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    AtualizaMenuSair();
}

void TFPrincipal::AtualizaMenuSair() {
    MenuSair->setText(isVisible() ? QStringLiteral("Minimizar")
                                  : QStringLiteral("Encerrar Servidor Varev Udivur"));
    QCoreApplication::processEvents();
}

void TFPrincipal::TimerHideAppTimer() {
    // Without a notification area the window would vanish into nothing: it
    // stays up and the hide is tried again at the next period.
    if (!options_.trayAvailable())
        return;
    OcultaNaBandeja();
    TimerHideApp->stop();
}

void TFPrincipal::TrayPrincClick() {
    RestauraDaBandeja();
}

void TFPrincipal::MenuSairClick() {
    close();
}

bool TFPrincipal::FormCloseQuery() {
    if (isVisible() && options_.trayAvailable()) {
        dialogs::messages().AvisoOutros(QStringLiteral(
            "O Varev Udivur MORV será apenas minimizado. Se você quer encerrá-lo, deve clicar com "
            "o botão direito do mouse no trayIcon e selecionar a opção para encerrar."));
        OcultaNaBandeja();
        return false;
    }
    // Hidden in the tray, or no tray to hide in: ask before ending.
    return dialogs::messages().ConfirmacaoSimples(
        QStringLiteral("A interrupção do Varev Udivur MORV impedirá que terminais consultem "
                       "preços.\r\nGostaria de interromper a execução?"),
        QStringLiteral("Sim"), QStringLiteral("Não"));
}

void TFPrincipal::FormClose() {
    // No tick may run while the window goes away.
    Timer1->stop();
    Timer2->stop();
    prices_->TimerAtualizaPrecos()->stop();
    TimerHideApp->stop();
    TimerNotFound->stop();
    // The picture-list workers end between their calls and are waited for,
    // so the library outlives every call.
    if (imageUpdates_)
        imageUpdates_->stop();
    saveCloseTimeFiles();
}

void TFPrincipal::saveCloseTimeFiles() {
    saveCloseTimeFiles([](const QString &error) { dialogs::ErrorReport::report(error); });
}

void TFPrincipal::saveCloseTimeFiles(const std::function<void(const QString &)> &report) {
    const auto attempt = [&report](const std::function<void()> &save) {
        try {
            save();
        } catch (const util::Error &e) {
            report(e.text());
        }
    };
    attempt([this] { saveNotFoundReport(); });
    // Only what start-up read is written back: after failed start-up checks
    // the window holds design-time values, not the operator's.
    if (!settingsLoaded_)
        return;
    attempt([this] { SaveSettings(); });
    attempt([this] {
        admin::saveDisplayImage(IImg->picture(),
                                QDir(programDir()).filePath(QStringLiteral("temp.bmp")));
    });
}

void TFPrincipal::closeEvent(QCloseEvent *event) {
    bool canClose = false;
    dialogs::ErrorReport::guard([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    dialogs::ErrorReport::guard([this] { FormClose(); });
    event->accept();
    QApplication::quit();
}

} // namespace app
