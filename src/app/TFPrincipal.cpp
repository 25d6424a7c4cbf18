/*
 * Builds the main window around a ServerCore and hands itself to the core as its ServerHost. It
 * then answers the core's callbacks: start-up asks it for the settings, the language and the local
 * tables, reports the system folder, and announces loaded libraries, prices and received
 * configuration records. Most widget handlers run inside dialogs::ErrorReport::guard. After a
 * start that passes its checks, TimerHideApp hides the window to the tray. Closing the visible
 * window only hides it when a tray exists, and the program ends only when a close is confirmed.
 * Settings and the instant image are written back only if start-up read the settings.
 */
#include "TFPrincipal.h"

#include "DailyLog.h"
#include "DeveloperMode.h"
#include "Shortcut.h"
#include "admin/CardGrid.h"
#include "admin/ConfigurationPages.h"
#include "admin/ConsoleLanguage.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayImageView.h"
#include "admin/ImageGrid.h"
#include "admin/LocalTablesPages.h"
#include "admin/MessagesPage.h"
#include "admin/NotFoundPage.h"
#include "admin/ProductsGrid.h"
#include "admin/Tc501Settings.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageService.h"
#include "pricedata/BranchPanel.h"
#include "pricedata/PriceService.h"
#include "terminal/ConnectedListBinding.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/ConsoleLamps.h"
#include "terminal/ReceivedLogModel.h"
#include "terminal/ReceivedLogView.h"
#include "terminal/ScanFigures.h"
#include "terminal/SelectedTerminal.h"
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

namespace app {

namespace {

// The name the session-start shortcut is made under; systemFolderFound passes it to criaAtalho.
const QString kShortcutName = QStringLiteral("Servidor Varev Udivur MORV");

// Creates an empty page owned by the tab widget and appends it as the next tab, so tabs appear in
// call order. The page is returned so the caller can lay out its contents.
QWidget *tabPage(QTabWidget *tabs, const char *name, const QString &caption) {
    auto *page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    tabs->addTab(page, caption);
    return page;
}

} // namespace

TFPrincipalOptions TFPrincipalOptions::standard() {
    TFPrincipalOptions o;
    // Assigning through the base reference copies only the server's standard options in; the
    // window-only members are then set one by one below.
    static_cast<ServerCoreOptions &>(o) = ServerCoreOptions::standard();
    o.trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    o.criaAtalho = &CriaAtalho;
    o.choosePicture = [](const QString &initialDir, const QString &filter) {
        // Each dialog is parented to the active window, which is null when no window of the
        // application is active.
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), initialDir,
                                            filter);
    };
    o.chooseFont = [](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, QApplication::activeWindow());
        // Cancelling leaves ok false, which is returned as nullopt rather than the unchanged font.
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    o.chooseBitmapFile = [](const QString &fileName) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // With this option, picking an existing bitmap replaces it without Qt's overwrite
        // question. The default suffix adds .bmp to a name typed without one.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilter(QStringLiteral("Bitmap (*.bmp *.BMP)"));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        dialog.selectFile(fileName);
        // Only the first selected file is returned; a rejected dialog, or an empty selection read
        // through value(0), gives an empty string.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    o.chooseCsvFile = [](const QString &fileName) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Unlike the bitmap dialog, this one keeps Qt's overwrite confirmation.
        dialog.setNameFilter(QStringLiteral("CSV (*.csv *.CSV)"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(fileName);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    return o;
}

// Members are initialised in declaration order, so options_ and log_ exist before the core
// receives them. While ServerCore is being constructed, every widget pointer of this window is
// still null.
TFPrincipal::TFPrincipal(TFPrincipalOptions options, QWidget *parent)
    : QMainWindow(parent)
    , options_(std::move(options))
    , log_(std::make_unique<terminal::ReceivedLogModel>())
    , core_(std::make_unique<ServerCore>(options_, static_cast<ServerHost &>(*this), log_.get())) {
    // Its signals come from its own thread; the server puts the text in the
    // received log.
    if (DailyLog *daily = options_.dailyLog)
        connect(daily, &DailyLog::writeFailed, this, &TFPrincipal::dailyLogFailed,
                Qt::QueuedConnection);
    // Widgets and tray are built before FormCreate because the start-up callbacks it triggers,
    // such as systemFolderFound and LoadSettings, use Panel1, the menus and the pages.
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
    // The fixed width keeps the list and the pages side by side inside the client area, which is
    // fixed at 640 by 516 at the end of this function.
    ListBConec->setFixedWidth(130);
    PageControl1 = new QTabWidget(Console);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // All eight tabs in view at once, in either language, on the console's
    // fixed width.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 3px; }"));
    // Tabs are added in this order, so Received is the first tab and the one shown at start.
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

    MemoRecv = new terminal::ReceivedLogView(TabSheet4);
    MemoRecv->setObjectName(QStringLiteral("MemoRecv"));
    // This is the same model the constructor handed to the core, so lines the core appends to it
    // show here.
    MemoRecv->setModel(log_.get());
    BtnClearMemo = new QPushButton(QStringLiteral("&Clear"), TabSheet4);
    BtnClearMemo->setObjectName(QStringLiteral("BtnClearMemo"));
    connect(BtnClearMemo, &QPushButton::clicked, this,
            [this] { dialogs::ErrorReport::guard([this] { BtnClearMemoClick(); }); });
    auto *receivedLayout = new QVBoxLayout(TabSheet4);
    receivedLayout->addWidget(MemoRecv);
    receivedLayout->addWidget(BtnClearMemo, 0, Qt::AlignLeft);

    // LocalTablesPages fills the Products, Card and Images tabs. Its grids are copied into this
    // window's fields so that cards(), imageList() and the handlers reach them directly.
    LocalTables =
        new admin::LocalTablesPages(TabSheet1, TabSheet5, TabSheet3, options_.choosePicture, this);
    LocalTables->setProgramDir(core_->programDir());
    GridProdutos = LocalTables->GridProdutos;
    StringGrid2 = LocalTables->StringGrid2;
    GridImages = LocalTables->GridImages;
    connect(LocalTables->Button6, &QPushButton::clicked, this,
            [this] { dialogs::ErrorReport::guard([this] { Button6Click(); }); });
    // The page gets pointers to the core's texts, to lastsave and to the lamps, plus a getter for
    // the connection table, so each read goes through the core at that moment.
    Messages = new admin::MessagesPage(
        TabSheet2,
        {core_->programDir(), &core_->stlang, &lastsave, &core_->lamps(),
         [this]() -> const TTABSOCK & { return core_->TabConec(); }, options_.choosePicture,
         options_.chooseFont, options_.chooseBitmapFile},
        this);
    IImg = Messages->IImg;
    // The lamps are spread over the Configuration, WiFi and Messages pages, and the first four are
    // placed by the Messages page. That indexing needs StatusLamps::Count to be at least four.
    Shapes = terminal::createStatusLamps({TabSheet6, TabSheet7, TabSheet2}, core_->lamps());
    Messages->placeLamps({Shapes[0], Shapes[1], Shapes[2], Shapes[3]});
    // A terminal is named as the connected-terminal list shows it.
    auto terminalName = [this](int32_t t) {
        const terminal::ConnectedTerminalMonitor *monitor = core_->monitor();
        // With no monitor yet, or a terminal missing from the list, the number itself is shown;
        // for example, unlisted terminal 7 reads "7".
        const qsizetype line = monitor ? monitor->listedTerminals().indexOf(t) : -1;
        return line >= 0 ? monitor->lines().at(line) : QString::number(t);
    };
    Configuration = new admin::ConfigurationPages({.configurationPage = TabSheet6,
                                                   .wifiPage = TabSheet7,
                                                   .messagesPage = TabSheet2,
                                                   .shapes = Shapes,
                                                   .lamps = &core_->lamps(),
                                                   .stlang = &core_->stlang,
                                                   .library = [this] { return core_->library(); },
                                                   .terminalName = terminalName},
                                                  this);

    // The page works on the core's not-found data. When it is cleared, the core is told through
    // notFoundCleared.
    NotFound = new admin::NotFoundPage(TabSheet8, core_->notFound(), options_.chooseCsvFile, this);
    connect(NotFound, &admin::NotFoundPage::cleared, this,
            [this] { dialogs::ErrorReport::guard([this] { core_->notFoundCleared(); }); });

    LabFigures = new QLabel(this);
    LabFigures->setObjectName(QStringLiteral("LabFigures"));
    // Stretch factor 1 lets the figures take the whole width of the status bar.
    statusBar()->addWidget(LabFigures, 1);
    statusBar()->setSizeGripEnabled(false);

    centralLayout->addWidget(Console);
    setCentralWidget(central);
    // The panel is added below the console in the same layout and stays hidden unless
    // systemFolderFound chooses the compact layout.
    buildBranchPanel();

    // A bare action on the menu bar rather than a menu; terminalServerStarted disables it once the
    // terminal server runs.
    Start = menuBar()->addAction(QStringLiteral("Start"));
    Start->setObjectName(QStringLiteral("Start"));
    connect(Start, &QAction::triggered, this,
            [this] { dialogs::ErrorReport::guard([this] { StartClick(); }); });
    buildLanguageMenu();

    TimerHideApp = new QTimer(this);
    TimerHideApp->setObjectName(QStringLiteral("TimerHideApp"));
    // The timer is not started here, and FormCreate changes this 8 s interval to 20 s before
    // starting it.
    TimerHideApp->setInterval(8000);
    connect(TimerHideApp, &QTimer::timeout, this,
            [this] { dialogs::ErrorReport::guard([this] { TimerHideAppTimer(); }); });
    TimerFigures = new QTimer(this);
    TimerFigures->setObjectName(QStringLiteral("TimerFigures"));
    TimerFigures->setInterval(1000);
    connect(TimerFigures, &QTimer::timeout, this, &TFPrincipal::TimerFiguresTimer);
    TimerFigures->start();
    // Called once now so the status line shows figures before the first one-second tick.
    TimerFiguresTimer();

    // The client area is fixed, not the frame; systemFolderFound may shrink it to 400 by 215.
    central->setFixedSize(640, 516);
}

void TFPrincipal::buildLanguageMenu() {
    Language1 = menuBar()->addMenu(QStringLiteral("Language"));
    Language1->setObjectName(QStringLiteral("Language1"));
    Portugues1 = Language1->addAction(QStringLiteral("Português"));
    Portugues1->setObjectName(QStringLiteral("Portugues1"));
    English1 = Language1->addAction(QStringLiteral("English"));
    English1->setObjectName(QStringLiteral("English1"));
    // The two items are checkable but not in an action group, so LoadSettings and each click
    // handler set both check marks explicitly.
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
                // Only a plain click restores the window; other activation reasons, such as a
                // double click, do nothing here.
                if (reason == QSystemTrayIcon::Trigger)
                    dialogs::ErrorReport::guard([this] { TrayPrincClick(); });
            });

    PopMenuTray = new QMenu(this);
    PopMenuTray->setObjectName(QStringLiteral("PopMenuTray"));
    // Both items are built now, but the menu is attached to the tray only in FormCreate.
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
    Panel1 = new pricedata::BranchPanel(core_->prices(), centralWidget());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    centralWidget()->layout()->addWidget(Panel1);
}

void TFPrincipal::FormCreate() {
    // Held whatever the start-up checks say: the tray always offers the way
    // out, and no terminal is selected until the operator picks one.
    TrayPrinc->setContextMenu(PopMenuTray);
    terminal::SelectedTerminal = terminal::NoTerminal;

    // When the checks fail, the window stays as built: there is no not-found refresh, no instant
    // image, and the hide timer never starts, so the window stays on screen.
    if (core_->start() == ServerCore::Started::ChecksFailed)
        return;
    NotFound->refresh();
    restoreInstantImage();

    // After a good start the window waits 20 s before TimerHideAppTimer first tries to hide it.
    TimerHideApp->setInterval(20000);
    TimerHideApp->start();
}

void TFPrincipal::systemFolderFound(const QString &systemFolder) {
    Panel1->LeFilialAtual(systemFolder);

    setWindowTitle(QStringLiteral("Varev Udivur MORV - Servidor"));
    Panel1->LabelAviso->setText(QStringLiteral(
        "Este programa faz parte do sistema MORV e não pode ser utilizado separadamente."));

    // When ModoDesenvolvedor returns true for the marker path, the menu bar, status bar and
    // console go and only the branch panel shows, in a 400 by 215 area. Otherwise the full console
    // stays and the shortcut is made.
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
            // Only util::Error is caught here; any other exception leaves this function.
            options_.criaAtalho(options_.executablePath, systemFolder, 6, kShortcutName);
        } catch (const util::Error &e) {
            core_->appendLog(e.text());
        }
    }
    // The window is resized to its new fixed client size before centring, so the centre is
    // computed from the final size. If the window has no screen, it keeps its position.
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFPrincipal::loadSettings() {
    LoadSettings();
}

void TFPrincipal::loadLanguage() {
    LoadLanguage(LanguageFile, core_->stlang);
}

void TFPrincipal::loadLocalTables() {
    LocalTables->loadSavedTables();
}

// Start-up reports its errors once the window is up, so no box holds the
// start back.
void TFPrincipal::startupError(const QString &text) {
    // The text is captured by value. The zero-delay timer runs the report on a later event-loop
    // pass, after start-up returns, and with this window as context the report is dropped if the
    // window is destroyed first.
    QTimer::singleShot(0, this, [text] { dialogs::ErrorReport::report(text); });
}

// Nobody may be watching: the failure goes to the received log.
void TFPrincipal::timedSaveFailed(const QString &text) {
    core_->appendLog(text);
}

void TFPrincipal::startFailed(const QString &text, dialogs::BoxIcon icon) {
    // Shown with the current window title as the caption, whichever layout is in use.
    dialogs::messages().messageBox(windowTitle(), text, icon);
}

const terminal::CardSource &TFPrincipal::cards() const {
    // StringGrid2 is dereferenced, so the core may ask for the cards only after buildWindow has
    // set it.
    return *StringGrid2;
}

admin::ImageList TFPrincipal::imageList() const {
    return GridImages->imageList();
}

void TFPrincipal::libraryLoaded() {
    // The core's monitor is dereferenced without a check, so it must exist when this is called.
    // LoadLanguage finds this binding with findChild on ListBConec, which succeeds only if the
    // binding is a child of the list.
    auto *binding = new terminal::ConnectedListBinding(*core_->monitor(), *ListBConec);
    // Each terminal's hover text is its figures for today, as the core's figures report them.
    binding->setToolTips([this](int32_t terminal) { return core_->figures().todayText(terminal); });
    Messages->setLibrary(core_->library());
}

void TFPrincipal::terminalServerStarted() {
    Start->setEnabled(false);
}

void TFPrincipal::pricesLoaded() {
    const std::shared_ptr<const pricedata::PriceTable> table = core_->prices().table();
    // The grid is filled once, at the first call whose table is open; later price reloads leave it
    // as it is. The table must not be null here.
    if (!productsFilled_ && table->isOpen()) {
        GridProdutos->PreencheGradeProdutos(table);
        productsFilled_ = true;
    }
}

void TFPrincipal::notFoundChanged() {
    NotFound->reportChanged();
}

void TFPrincipal::restoreInstantImage() {
    QImage picture;
    // The view first gets a cleared picture, so it shows a blank one if temp.bmp is missing or
    // unreadable. The load runs inside its own guard, and the view changes only when
    // LoadDisplayImage returns true.
    admin::ClearDisplayImage(picture);
    IImg->setPicture(picture);
    dialogs::ErrorReport::guard([&] {
        if (admin::LoadDisplayImage(picture,
                                    QDir(core_->programDir()).filePath(QStringLiteral("temp.bmp"))))
            IImg->setPicture(picture);
    });
}

void TFPrincipal::LoadSettings() {
    // Until the file is read, closing must not write design-time values over it.
    settingsLoaded_ = false;
    const admin::Tc501Settings s = admin::Tc501Settings::load(core_->programDir());
    LocalTables->EdtCurrency->setText(s.currency);
    LanguageFile = s.language;
    // Any other language name leaves both check marks as they were, while LanguageFile still takes
    // that name.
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
    // lastsave keeps the picture dialog's file name between runs; SaveSettings writes it back.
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
    // The display time is passed as a separate integer parsed from its edit box, not as a member
    // of the struct.
    admin::Tc501Settings::save(core_->programDir(), s,
                               admin::parseInteger(Messages->EdtTimeEx->text()));
}

void TFPrincipal::LoadLanguage(const QString &fileName, admin::TStLang &texts) {
    const admin::LanguageTexts language = admin::LanguageTexts::load(core_->programDir(), fileName);
    // The words are applied to this window's widgets first, and then the message texts are copied
    // into the given TStLang, which callers pass as core_->stlang.
    admin::applyLanguage(this, language);
    texts = language.stlang();
    // The figures and hover texts in the new words now, not at their next tick.
    core_->figures().setTexts(language.scanTexts());
    TimerFiguresTimer();
    // The binding exists only after libraryLoaded has made it, so a language change before that
    // has no hover texts to refresh.
    if (auto *binding = ListBConec->findChild<terminal::ConnectedListBinding *>())
        binding->refresh();
}

void TFPrincipal::Portugues1Click() {
    // The name is stored before loading so that SaveSettings writes the chosen language back at
    // close.
    LanguageFile = QStringLiteral("lg_port.ini");
    LoadLanguage(LanguageFile, core_->stlang);
    Portugues1->setChecked(true);
    English1->setChecked(false);
}

void TFPrincipal::English1Click() {
    LanguageFile = QStringLiteral("lg_eng.ini");
    LoadLanguage(LanguageFile, core_->stlang);
    English1->setChecked(true);
    Portugues1->setChecked(false);
}

void TFPrincipal::TimerFiguresTimer() {
    pricedata::PriceService &prices = core_->prices();
    // Rebuilt each second from the current price table's load time and row count. prices.table()
    // is dereferenced, so the service must always hold a table.
    LabFigures->setText(
        core_->figures().statusLine(prices.tableLoadedTime(), prices.table()->size()));
}

void TFPrincipal::dailyLogFailed(const QString &text) {
    // Runs on the GUI thread through the queued connection made in the constructor, and shows the
    // failure as a warning box.
    dialogs::ErrorReport::guard(
        [&] { dialogs::messages().messageBox(windowTitle(), text, dialogs::BoxIcon::Warning); });
}

// Each of the five received-record handlers only forwards to ConfigurationPages, which owns the
// Configuration and WiFi pages.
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

void TFPrincipal::StartClick() {
    core_->startTerminals();
}

void TFPrincipal::Button6Click() {
    // A negative SelectedTerminal means no terminal is chosen. The operator is then told to choose
    // one, in the current language's words, and nothing is sent.
    if (terminal::SelectedTerminal < 0) {
        dialogs::messages().messageBox(windowTitle(), core_->stlang.chooseterminal,
                                       dialogs::BoxIcon::Information);
        return;
    }
    // The image list is checked before the core starts the image update for the chosen terminal.
    GridImages->checkImageList();
    core_->StartImageUpdate(terminal::SelectedTerminal);
}

void TFPrincipal::BtnClearMemoClick() {
    log_->clear();
}

void TFPrincipal::OcultaNaBandeja() {
    // The tray icon is shown before the window hides, so there is always something to restore it
    // from.
    TrayPrinc->show();
    hide();
    AtualizaMenuSair();
}

void TFPrincipal::RestauraDaBandeja() {
    TrayPrinc->hide();
    show();
    // Clears only the minimised bit and keeps any other window state, then raises and focuses the
    // window.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    AtualizaMenuSair();
}

void TFPrincipal::AtualizaMenuSair() {
    // While the window is visible, the item offers to minimise; while it is hidden in the tray, it
    // offers to end the server.
    MenuSair->setText(isVisible() ? QStringLiteral("Minimizar")
                                  : QStringLiteral("Encerrar Servidor Varev Udivur"));
    // Handles pending events before returning, so the text and visibility changes are processed
    // before the caller continues.
    QCoreApplication::processEvents();
}

void TFPrincipal::TimerHideAppTimer() {
    // Without a notification area the window would vanish into nothing: it
    // stays up and the hide is tried again at the next period.
    if (!options_.trayAvailable())
        return;
    OcultaNaBandeja();
    // The timer stops only after a successful hide; without a tray it keeps firing every 20 s.
    TimerHideApp->stop();
}

void TFPrincipal::TrayPrincClick() {
    RestauraDaBandeja();
}

void TFPrincipal::MenuSairClick() {
    // This goes through closeEvent, so the same query decides whether the program ends.
    close();
}

bool TFPrincipal::FormCloseQuery() {
    // With the window visible and a tray present, the close is refused and the window goes to the
    // tray after the notice.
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
    TimerHideApp->stop();
    // The hide timer is stopped and the core is stopped before the close-time files are saved.
    core_->stop();
    saveCloseTimeFiles();
}

void TFPrincipal::saveCloseTimeFiles() {
    // Each save error that the core passes back is reported through ErrorReport as it comes.
    core_->saveCloseTimeFiles([](const QString &error) { dialogs::ErrorReport::report(error); });
}

void TFPrincipal::saveOperatorFiles(const Report &report) {
    // Only what start-up read is written back: after failed start-up checks
    // the window holds design-time values, not the operator's.
    if (!settingsLoaded_)
        return;
    // The settings save and the image save each go through reportErrors separately, with the same
    // report.
    util::reportErrors([this] { SaveSettings(); }, report);
    util::reportErrors(
        [this] {
            admin::saveDisplayImage(IImg->picture(),
                                    QDir(core_->programDir()).filePath(QStringLiteral("temp.bmp")));
        },
        report);
}

void TFPrincipal::closeEvent(QCloseEvent *event) {
    bool canClose = false;
    // canClose becomes true only if FormCloseQuery returns true; otherwise the event is ignored
    // and the window stays.
    dialogs::ErrorReport::guard([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    dialogs::ErrorReport::guard([this] { FormClose(); });
    event->accept();
    // Once the close is accepted, the application's event loop is told to quit.
    QApplication::quit();
}

} // namespace app
