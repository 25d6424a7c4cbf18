#pragma once
// The main window: runs the start-up sequence that brings the server into
// service, hosts the operator console (or, on a developer machine, the compact
// branch panel), and owns the tray behaviour: hide 20 s after a good start,
// hide on a close request, end only from the tray menu after a confirmation.

#include "admin/TStLang.h"
#include "terminal/StatusLamps.h"
#include "terminal/TerminalEventHandler.h"
#include "terminal/TerminalLibrary.h"

#include "app/FirstLoadGate.h"
#include <QFont>
#include <QMainWindow>

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QWidget;

namespace admin {
class CardGrid;
class ConfigurationPages;
class DisplayImageView;
class ImageGrid;
class ImageUpdatePool;
class LocalTablesPages;
class MessagesPage;
class NotFoundPage;
class NotFoundReport;
class ProductsGrid;
} // namespace admin

namespace pricedata {
class BranchPanel;
class PriceService;
} // namespace pricedata

namespace terminal {
class ConnectedTerminalMonitor;
class EventPoller;
class ReceivedLogModel;
class ReceivedLogView;
class ScanFigures;
class StatusLamp;
class TerminalPresence;
} // namespace terminal

namespace app {

class DailyLog;
class ReceivedLogTee;

// What the window takes from its surroundings; tests replace each part.
struct TFPrincipalOptions {
    QString executablePath;  // the program file; its folder is the system folder
    QString markerPath;      // the developer marker file
    QString developerFolder; // the fixed system folder of a developer machine
    // Loads the terminal library; raises util::Error naming what is missing.
    std::function<std::shared_ptr<terminal::TerminalLibrary>()> loadLibrary;
    // Whether the desktop has a notification area right now.
    std::function<bool()> trayAvailable;
    // Makes the start-with-the-session shortcut (CriaAtalho).
    std::function<QString(const QString &, const QString &, int, const QString &)> criaAtalho;
    // Starts start-up's first price load, whose end the service signals
    // (loadFinished); raises util::Error when it cannot even start.
    std::function<void(pricedata::PriceService &)> firstPriceLoad;
    // Puts the program's own termination-signal handlers back in place; run
    // after database work (the database client installs its own). May be empty.
    std::function<void()> guardSignals;
    // The picture-open dialog: the chosen file, or empty when cancelled.
    std::function<QString(const QString &initialDir, const QString &filter)> choosePicture;
    // The font dialog: the chosen font, or none when cancelled.
    std::function<std::optional<QFont>(const QFont &current)> chooseFont;
    // The bitmap save dialog: the chosen file, or empty when cancelled.
    std::function<QString(const QString &fileName)> chooseBitmapFile;
    // The CSV save dialog of the "Not found" tab: the chosen file, or empty.
    std::function<QString(const QString &fileName)> chooseCsvFile;
    // The price data; empty: the database's.
    std::function<std::unique_ptr<pricedata::PriceService>()> priceService;
    // The program's daily log, which outlives the window; null: none.
    DailyLog *dailyLog = nullptr;

    // The options of the real program.
    static TFPrincipalOptions standard();
};

class TFPrincipal : public QMainWindow, private terminal::TerminalEventHandler {
    Q_OBJECT
public:
    explicit TFPrincipal(TFPrincipalOptions options, QWidget *parent = nullptr);
    ~TFPrincipal() override;

    // Fields of the system.
    QString VDirApp;
    admin::TStLang stlang;
    // The current language file's name, without folder.
    QString LanguageFile;
    // The picture-save dialog's file name.
    QString lastsave;
    // The current branch, as the price data holds it.
    QString VFilialAtual() const;
    // The copy of the library's table of connected terminals taken at the
    // last monitor tick (all zero before the first).
    const TTABSOCK &TabConec() const;

    // Controls.
    QWidget *Console = nullptr; // the connected-terminal list and the pages
    QListWidget *ListBConec = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet4 = nullptr; // Received
    QWidget *TabSheet1 = nullptr; // Products
    QWidget *TabSheet2 = nullptr; // Messages
    QWidget *TabSheet5 = nullptr; // Card
    QWidget *TabSheet6 = nullptr; // Configuration
    QWidget *TabSheet3 = nullptr; // Images
    QWidget *TabSheet7 = nullptr; // WiFi
    QWidget *TabSheet8 = nullptr; // Not found
    terminal::ReceivedLogView *MemoRecv = nullptr;
    QPushButton *BtnClearMemo = nullptr;
    admin::LocalTablesPages *LocalTables = nullptr; // Products, Card and Images tabs
    admin::MessagesPage *Messages = nullptr;        // Messages tab
    admin::NotFoundPage *NotFound = nullptr;        // Not found tab
    // The live figures in the status line.
    QLabel *LabFigures = nullptr;
    // Configuration and WiFi tabs, and the MAC Address group of the Messages tab.
    admin::ConfigurationPages *Configuration = nullptr;
    admin::ProductsGrid *GridProdutos = nullptr;
    admin::CardGrid *StringGrid2 = nullptr;
    admin::ImageGrid *GridImages = nullptr;
    admin::DisplayImageView *IImg = nullptr;
    std::array<terminal::StatusLamp *, terminal::StatusLamps::Count> Shapes{};
    // The branch panel; created by start-up once the system folder is known.
    pricedata::BranchPanel *Panel1 = nullptr;
    QAction *Start = nullptr;
    QMenu *Language1 = nullptr;
    QAction *Portugues1 = nullptr;
    QAction *English1 = nullptr;
    QSystemTrayIcon *TrayPrinc = nullptr;
    QMenu *PopMenuTray = nullptr;
    QAction *ResaturarAplicao1 = nullptr;
    QAction *MenuSair = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *TimerHideApp = nullptr;
    QTimer *TimerFigures = nullptr;  // the status line, every second
    QTimer *TimerNotFound = nullptr; // saves the not-found report when it changed

    bool compactLayout() const { return compact_; }
    // The library once loaded; null before start-up step 8 or when it failed to load.
    terminal::TerminalLibrary *library() const { return library_.get(); }
    bool serverStarted() const { return serverStarted_; }
    pricedata::PriceService &prices() { return *prices_; }
    terminal::StatusLamps &lamps() { return lamps_; }
    terminal::ConnectedTerminalMonitor *monitor() const { return monitor_.get(); }
    // The picture-list workers; null until the library is loaded.
    admin::ImageUpdatePool *imageUpdates() const { return imageUpdates_.get(); }
    admin::NotFoundReport &notFound() { return *notFound_; }
    terminal::ScanFigures &figures() { return *figures_; }

    // Appends one line to the received log.
    void appendLog(const QString &line);

    // Commands and handlers.
    void StartClick();
    void OcultaNaBandeja();
    void RestauraDaBandeja();
    void AtualizaMenuSair();
    void TimerHideAppTimer();
    void TrayPrincClick();
    void MenuSairClick();
    void Portugues1Click();
    void English1Click();
    // The image list's Send: the picture-list worker for the chosen terminal.
    void Button6Click();
    void BtnClearMemoClick();
    // The status line's figures as they are now.
    void TimerFiguresTimer();

    // The operator's settings (tc501.ini) and the interface language.
    void LoadSettings();
    void SaveSettings();
    void LoadLanguage(const QString &fileName, admin::TStLang &texts);

    // The folder of the program file, where the console's own files live.
    QString programDir() const;
    // Decides whether a close request ends the program.
    bool FormCloseQuery();
    void FormClose();
    // The saves of a close (settings and the instant image), also made when
    // the desktop session ends.
    void saveCloseTimeFiles();
    // A termination signal (a service manager, the system going down): the
    // close without its question, then the end of the program.
    void closeOnSignal(int signal);

Q_SIGNALS:
    // The terminal library's server started (at start-up or from Start).
    void serverStartedChanged(bool started);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What the event poller hands on.
    void AnswerBarcode(int32_t terminal, const QString &code) override;
    void AnswerCardCode(int32_t terminal, const QString &code) override;
    void ParamReceived(const TParamRec &record) override;
    void UpdConfigReceived(const TUpdConfigRec &record) override;
    void WlanConfigReceived(const TWlanConfigRec &record) override;
    void MacAddrReceived(const TMacAddrRec &record) override;
    void ConfigReceived(const TConfigRec &record) override;
    void StartImageUpdate(int32_t terminal) override;

    void buildWindow();
    void buildTray();
    void FormCreate();
    void buildBranchPanel();
    bool loadLibrary();
    void startServer();
    void buildLanguageMenu();
    void restoreInstantImage();
    void initializeLibrary();
    void priceLoadFinished();
    // Every load: the daily log's line, and the codes now found leave the
    // not-found report.
    void priceLoaded(const QString &error);
    void terminalsListed();
    void notFoundChanged();
    void loadNotFoundReport();
    void saveNotFoundReport();
    QString notFoundPath() const;
    void dailyLogFailed(const QString &text);
    // Start-up steps report their errors once the window is up, so no box
    // holds the start back.
    void startupStep(const std::function<void()> &step);
    void reportLater(const QString &text);
    void saveCloseTimeFiles(const std::function<void(const QString &)> &report);

    TFPrincipalOptions options_;
    std::unique_ptr<pricedata::PriceService> prices_;
    terminal::StatusLamps lamps_;
    std::unique_ptr<terminal::ReceivedLogModel> log_;
    // The received log's lines, to the list and the daily log.
    std::unique_ptr<ReceivedLogTee> received_;
    std::unique_ptr<admin::NotFoundReport> notFound_;
    std::unique_ptr<terminal::ScanFigures> figures_;
    std::unique_ptr<terminal::TerminalPresence> presence_;
    std::shared_ptr<terminal::TerminalLibrary> library_;
    std::unique_ptr<terminal::ConnectedTerminalMonitor> monitor_;
    std::unique_ptr<terminal::EventPoller> poller_;
    // Declared after the library: its workers end before the library goes.
    std::unique_ptr<admin::ImageUpdatePool> imageUpdates_;
    bool compact_ = false;
    bool serverStarted_ = false;
    // Start-up read the settings, so closing may write them back.
    bool settingsLoaded_ = false;
    bool productsFilled_ = false;
    // The not-found report was read at start-up (so it may be written back),
    // and it changed since its last save.
    bool notFoundLoaded_ = false;
    bool notFoundDirty_ = false;
    // Scans that arrived before the first price load ended.
    FirstLoadGate firstLoad_;
};

} // namespace app
