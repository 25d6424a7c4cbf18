#pragma once
// The main window: runs the start-up sequence that brings the server into
// service, hosts the operator console (or, on a developer machine, the compact
// branch panel), and owns the tray behaviour: hide 20 s after a good start,
// hide on a close request, end only from the tray menu after a confirmation.

#include "admin/TStLang.h"
#include "terminal/TerminalLibrary.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QWidget;

namespace app {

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

    // The options of the real program.
    static TFPrincipalOptions standard();
};

class TFPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPrincipal(TFPrincipalOptions options, QWidget *parent = nullptr);
    ~TFPrincipal() override;

    // Fields of the system.
    QString VDirApp;
    QString VFilialAtual;
    TTABSOCK TabConec{};
    admin::TStLang stlang;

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
    QPlainTextEdit *MemoRecv = nullptr;
    QWidget *Panel1 = nullptr;
    QAction *Start = nullptr;
    QSystemTrayIcon *TrayPrinc = nullptr;
    QMenu *PopMenuTray = nullptr;
    QAction *ResaturarAplicao1 = nullptr;
    QAction *MenuSair = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TimerHideApp = nullptr;

    bool compactLayout() const { return compact_; }
    // The library once loaded; null before start-up step 8 or when it failed to load.
    terminal::TerminalLibrary *library() const { return library_.get(); }
    bool serverStarted() const { return serverStarted_; }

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
    // Decides whether a close request ends the program.
    bool FormCloseQuery();
    void FormClose();

Q_SIGNALS:
    // The terminal library's server started (at start-up or from Start).
    void serverStartedChanged(bool started);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildTray();
    void FormCreate();
    bool loadLibrary();
    void startServer();

    TFPrincipalOptions options_;
    std::shared_ptr<terminal::TerminalLibrary> library_;
    bool compact_ = false;
    bool serverStarted_ = false;
};

} // namespace app
