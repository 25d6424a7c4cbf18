#pragma once
// The main window: drives the server's start-up sequence, hosts the operator
// console (or, on a developer machine, the compact branch panel) over the
// server, and owns the tray behaviour: hide 20 s after a good start, hide on a
// close request, end only from the tray menu after a confirmation.

#include "app/ServerCore.h"
#include "app/ServerHost.h"
#include "terminal/StatusLamps.h"

#include <QFont>
#include <QMainWindow>

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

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
class LocalTablesPages;
class MessagesPage;
class NotFoundPage;
class ProductsGrid;
} // namespace admin

namespace pricedata {
class BranchPanel;
} // namespace pricedata

namespace terminal {
class ReceivedLogModel;
class ReceivedLogView;
class StatusLamp;
} // namespace terminal

namespace app {

// What the window takes from its surroundings, beyond what the server takes;
// tests replace each part.
struct TFPrincipalOptions : ServerCoreOptions {
    // Whether the desktop has a notification area right now.
    std::function<bool()> trayAvailable;
    // Makes the start-with-the-session shortcut (CriaAtalho).
    std::function<QString(const QString &, const QString &, int, const QString &)> criaAtalho;
    // The picture-open dialog: the chosen file, or empty when cancelled.
    std::function<QString(const QString &initialDir, const QString &filter)> choosePicture;
    // The font dialog: the chosen font, or none when cancelled.
    std::function<std::optional<QFont>(const QFont &current)> chooseFont;
    // The bitmap save dialog: the chosen file, or empty when cancelled.
    std::function<QString(const QString &fileName)> chooseBitmapFile;
    // The CSV save dialog of the "Not found" tab: the chosen file, or empty.
    std::function<QString(const QString &fileName)> chooseCsvFile;

    // The options of the real program.
    static TFPrincipalOptions standard();
};

class TFPrincipal : public QMainWindow, private ServerHost {
    Q_OBJECT
public:
    explicit TFPrincipal(TFPrincipalOptions options, QWidget *parent = nullptr);
    ~TFPrincipal() override;

    // The server the window shows and commands.
    ServerCore &core() { return *core_; }
    const ServerCore &core() const { return *core_; }

    // Fields of the system.
    // The current language file's name, without folder.
    QString LanguageFile;
    // The picture-save dialog's file name.
    QString lastsave;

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
    QTimer *TimerHideApp = nullptr;
    QTimer *TimerFigures = nullptr; // the status line, every second

    bool compactLayout() const { return compact_; }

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

    // Decides whether a close request ends the program.
    bool FormCloseQuery();
    void FormClose();
    // The saves of a close (the not-found report, settings and the instant
    // image), also made when the desktop session ends.
    void saveCloseTimeFiles();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What the server asks of the window.
    void systemFolderFound(const QString &systemFolder) override;
    void loadSettings() override;
    void loadLanguage() override;
    void loadLocalTables() override;
    void startupError(const QString &text) override;
    void timedSaveFailed(const QString &text) override;
    void startFailed(const QString &text, dialogs::BoxIcon icon) override;
    const terminal::CardSource &cards() const override;
    admin::ImageList imageList() const override;
    void libraryLoaded() override;
    void terminalServerStarted() override;
    void pricesLoaded() override;
    void notFoundChanged() override;
    void saveOperatorFiles(const Report &report) override;
    void ParamReceived(const TParamRec &record) override;
    void UpdConfigReceived(const TUpdConfigRec &record) override;
    void WlanConfigReceived(const TWlanConfigRec &record) override;
    void MacAddrReceived(const TMacAddrRec &record) override;
    void ConfigReceived(const TConfigRec &record) override;

    void buildWindow();
    void buildTray();
    void FormCreate();
    void buildBranchPanel();
    void buildLanguageMenu();
    void restoreInstantImage();
    void dailyLogFailed(const QString &text);

    TFPrincipalOptions options_;
    // The received log's lines as the Received tab shows them.
    std::unique_ptr<terminal::ReceivedLogModel> log_;
    // Made after the list it shows its lines in.
    std::unique_ptr<ServerCore> core_;
    bool compact_ = false;
    // Start-up read the settings, so closing may write them back.
    bool settingsLoaded_ = false;
    bool productsFilled_ = false;
};

} // namespace app
