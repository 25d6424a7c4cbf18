#include "TFPrincipal.h"

#include "DeveloperMode.h"
#include "Shortcut.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageService.h"
#include "pricedata/BranchPanel.h"
#include "pricedata/CardGrid.h"
#include "pricedata/PriceService.h"
#include "pricedata/ProductsGrid.h"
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
#include "terminal/SelectedTerminal.h"
#include "util/Error.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

const QString kShortcutName = QStringLiteral("Servidor Varev Udivur MORV");

QWidget *tabPage(QTabWidget *tabs, const char *name, const QString &caption) {
    auto *page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    tabs->addTab(page, caption);
    return page;
}

// The folder of a file, trimmed, always ending with the platform's separator.
QString folderWithSeparator(const QString &file) {
    QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath()).trimmed();
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace

TFPrincipalOptions TFPrincipalOptions::standard() {
    TFPrincipalOptions o;
    o.executablePath = QCoreApplication::applicationFilePath();
    o.markerPath = defaultMarkerPath();
    o.developerFolder = developerSystemFolder();
    o.loadLibrary = [] {
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(terminal::DynamicTerminalLibrary::defaultFileName());
        return std::make_shared<terminal::DynamicTerminalLibrary>(path);
    };
    o.trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    o.criaAtalho = &CriaAtalho;
    o.firstPriceLoad = [](pricedata::PriceService &prices) {
        prices.AtualizaPrecosAndWait();
    };
    return o;
}

TFPrincipal::TFPrincipal(TFPrincipalOptions options, QWidget *parent)
    : QMainWindow(parent)
    , options_(std::move(options))
    // The price refresh runs from here on, whatever start-up decides.
    , prices_(std::make_unique<pricedata::PriceService>()) {
    buildWindow();
    buildTray();
    dialogs::ErrorReport::guard([this] { FormCreate(); });
}

TFPrincipal::~TFPrincipal() = default;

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
    // All seven tabs in view at once, as on the console's fixed width.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    TabSheet4 = tabPage(PageControl1, "TabSheet4", QStringLiteral("Received"));
    TabSheet1 = tabPage(PageControl1, "TabSheet1", QStringLiteral("Products"));
    TabSheet2 = tabPage(PageControl1, "TabSheet2", QStringLiteral("Messages"));
    TabSheet5 = tabPage(PageControl1, "TabSheet5", QStringLiteral("Card"));
    TabSheet6 = tabPage(PageControl1, "TabSheet6", QStringLiteral("Configuration"));
    TabSheet3 = tabPage(PageControl1, "TabSheet3", QStringLiteral("Images"));
    TabSheet7 = tabPage(PageControl1, "TabSheet7", QStringLiteral("WiFi"));
    consoleLayout->addWidget(ListBConec);
    consoleLayout->addWidget(PageControl1, 1);

    log_ = std::make_unique<terminal::ReceivedLogModel>();
    MemoRecv = new terminal::ReceivedLogView(TabSheet4);
    MemoRecv->setObjectName(QStringLiteral("MemoRecv"));
    MemoRecv->setModel(log_.get());
    auto *receivedLayout = new QVBoxLayout(TabSheet4);
    receivedLayout->addWidget(MemoRecv);
    connect(prices_.get(), &pricedata::PriceService::logLine, this, &TFPrincipal::appendLog);

    GridProdutos = new pricedata::ProductsGrid(TabSheet1);
    (new QVBoxLayout(TabSheet1))->addWidget(GridProdutos);
    StringGrid2 = new pricedata::CardGrid(TabSheet5);
    (new QVBoxLayout(TabSheet5))->addWidget(StringGrid2);
    Shapes = terminal::createStatusLamps({TabSheet6, TabSheet7, TabSheet2}, lamps_);

    centralLayout->addWidget(Console);
    setCentralWidget(central);
    buildBranchPanel();

    Start = menuBar()->addAction(QStringLiteral("Start"));
    Start->setObjectName(QStringLiteral("Start"));
    connect(Start, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { StartClick(); }); });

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

    central->setFixedSize(640, 516);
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

    const bool developer = ModoDesenvolvedor(options_.markerPath);
    VDirApp = developer ? options_.developerFolder : folderWithSeparator(options_.executablePath);

    Panel1->LeFilialAtual(VDirApp);

    setWindowTitle(QStringLiteral("Varev Udivur MORV - Servidor"));
    Panel1->LabelAviso->setText(QStringLiteral(
        "Este programa faz parte do sistema MORV e não pode ser utilizado separadamente."));

    compact_ = ModoDesenvolvedor(options_.markerPath);
    if (compact_) {
        centralWidget()->setFixedSize(400, 215);
        menuBar()->hide();
        Console->hide();
        Panel1->show();
    } else {
        options_.criaAtalho(options_.executablePath, VDirApp, 6, kShortcutName);
    }
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    pricedata::CarregaConexao(prices_->VCon, VDirApp, QStringLiteral("Conexao.ini"));
    prices_->ConfiguraConexao(VDirApp);
    if (!pricedata::VerificaAmbiente(VDirApp, prices_->VCon.FTipoCon))
        return;

    // A database that is not up yet must not keep the terminals' server from
    // starting: the failure is shown once, the table stays closed and the
    // refresh keeps trying.
    try {
        options_.firstPriceLoad(*prices_);
    } catch (const util::Error &e) {
        dialogs::ErrorReport::report(e.text());
    }

    if (loadLibrary()) {
        library_->vInitialize();
        const auto version = static_cast<uint32_t>(library_->dll_version());
        appendLog(QStringLiteral("DLL Version: ") +
                  QStringLiteral("%1").arg(version, 8, 16, QLatin1Char('0')).toUpper());
        startServer();
    }
    Timer1->start();

    if (prices_->table()->isOpen())
        GridProdutos->PreencheGradeProdutos(prices_->table());

    TimerHideApp->setInterval(20000);
    TimerHideApp->start();
}

bool TFPrincipal::loadLibrary() {
    if (library_)
        return true;
    try {
        library_ = options_.loadLibrary();
        if (!library_)
            return false;
        monitor_ = std::make_unique<terminal::ConnectedTerminalMonitor>(*library_);
        new terminal::ConnectedListBinding(*monitor_, *ListBConec);
        poller_ = std::make_unique<terminal::EventPoller>(
            *library_, static_cast<terminal::TerminalEventHandler &>(*this), lamps_, *log_);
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
    } else {
        appendLog(stlang.serverstartfail);
        dialogs::messages().messageBox(windowTitle(), stlang.serverstartfail,
                                       dialogs::BoxIcon::Warning);
    }
}

void TFPrincipal::StartClick() {
    // A library that failed to load at start-up gets its first start here.
    if (!library_) {
        if (!loadLibrary())
            return;
        library_->vInitialize();
    }
    startServer();
}

void TFPrincipal::appendLog(const QString &line) {
    log_->appendLine(line);
}

QString TFPrincipal::VFilialAtual() const {
    return prices_->VFilialAtual();
}

const TTABSOCK &TFPrincipal::TabConec() const {
    static const TTABSOCK empty{};
    return monitor_ ? monitor_->TabConec() : empty;
}

void TFPrincipal::AnswerBarcode(int32_t terminal, const QString &code) {
    terminal::AnswerBarcode(*library_, *prices_->table(), terminal, code);
}

void TFPrincipal::AnswerCardCode(int32_t terminal, const QString &code) {
    terminal::AnswerCardCode(*library_, *StringGrid2, terminal, code);
}

// The configuration pages that show received records and the picture-list
// worker are not part of this build yet: their records and requests are taken
// from the library (and logged by the poller) and go no further.
void TFPrincipal::ParamReceived(const TParamRec &) {}
void TFPrincipal::UpdConfigReceived(const TUpdConfigRec &) {}
void TFPrincipal::WlanConfigReceived(const TWlanConfigRec &) {}
void TFPrincipal::MacAddrReceived(const TMacAddrRec &) {}
void TFPrincipal::ConfigReceived(const TConfigRec &) {}
void TFPrincipal::StartImageUpdate(int32_t) {}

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
