#include "TFPrincipal.h"

#include "DeveloperMode.h"
#include "Shortcut.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageService.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "util/Error.h"
#include "util/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr int kLogLineLimit = 100000;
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
    return o;
}

TFPrincipal::TFPrincipal(TFPrincipalOptions options, QWidget *parent)
    : QMainWindow(parent)
    , options_(std::move(options)) {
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

    MemoRecv = new QPlainTextEdit(TabSheet4);
    MemoRecv->setObjectName(QStringLiteral("MemoRecv"));
    MemoRecv->setReadOnly(true);
    // Months unattended: the oldest lines go once the log holds this many.
    MemoRecv->setMaximumBlockCount(kLogLineLimit);
    auto *receivedLayout = new QVBoxLayout(TabSheet4);
    receivedLayout->addWidget(MemoRecv);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();

    centralLayout->addWidget(Console);
    centralLayout->addWidget(Panel1);
    setCentralWidget(central);

    Start = menuBar()->addAction(QStringLiteral("Start"));
    Start->setObjectName(QStringLiteral("Start"));
    connect(Start, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { StartClick(); }); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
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

void TFPrincipal::FormCreate() {
    // Held whatever the start-up checks say: the tray always offers the way
    // out, and no terminal is selected until the operator picks one.
    TrayPrinc->setContextMenu(PopMenuTray);

    const bool developer = ModoDesenvolvedor(options_.markerPath);
    VDirApp = developer ? options_.developerFolder : folderWithSeparator(options_.executablePath);

    try {
        VFilialAtual = util::readIniString(VDirApp + QStringLiteral("DadosDiversos.ini"),
                                           u"VidarAdeduz", u"Filial", QStringLiteral("1"));
    } catch (const util::Error &) {
        VFilialAtual = QStringLiteral("1");
    }

    setWindowTitle(QStringLiteral("Varev Udivur MORV - Servidor"));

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

    // Service start.
    if (loadLibrary()) {
        library_->vInitialize();
        const auto version = static_cast<uint32_t>(library_->dll_version());
        appendLog(QStringLiteral("DLL Version: ") +
                  QStringLiteral("%1").arg(version, 8, 16, QLatin1Char('0')).toUpper());
        startServer();
    }
    Timer1->start();

    TimerHideApp->setInterval(20000);
    TimerHideApp->start();
}

bool TFPrincipal::loadLibrary() {
    if (library_)
        return true;
    try {
        library_ = options_.loadLibrary();
        return library_ != nullptr;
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
    MemoRecv->appendPlainText(line);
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
