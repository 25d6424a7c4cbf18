#pragma once
// The server that the main window and the service without a window both
// drive: the start-up sequence that brings it into service, the terminal
// library with its monitor (Timer1) and poller (Timer2), the price refresh,
// the answers to the terminals' codes, the picture-list workers, the
// not-found report and the daily log's lines, and the orderly stop. What
// only a window or only the service does goes through its ServerHost.

#include "admin/TStLang.h"
#include "app/FirstLoadGate.h"
#include "app/ServerHost.h"
#include "terminal/StatusLamps.h"
#include "terminal/TerminalEventHandler.h"
#include "terminal/TerminalLibrary.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace admin {
class ImageUpdatePool;
class NotFoundReport;
} // namespace admin

namespace pricedata {
class PriceService;
} // namespace pricedata

namespace terminal {
class ConnectedTerminalMonitor;
class EventPoller;
class LogSink;
class ScanFigures;
class TerminalPresence;
} // namespace terminal

namespace app {

class DailyLog;
class ReceivedLogTee;

// What the server takes from its surroundings; tests replace each part.
struct ServerCoreOptions {
    QString executablePath;  // the program file; its folder is the system folder
    QString markerPath;      // the developer marker file
    QString developerFolder; // the fixed system folder of a developer machine
    // Loads the terminal library; raises util::Error naming what is missing.
    std::function<std::shared_ptr<terminal::TerminalLibrary>()> loadLibrary;
    // Starts start-up's first price load, whose end the service signals
    // (loadFinished); raises util::Error when it cannot even start. Empty:
    // the service's own refresh.
    std::function<void(pricedata::PriceService &)> firstPriceLoad;
    // Puts the program's own termination-signal handlers back in place; run
    // after database work (the database client installs its own). May be empty.
    std::function<void()> guardSignals;
    // The price data; empty: the database's.
    std::function<std::unique_ptr<pricedata::PriceService>()> priceService;
    // The program's daily log, which outlives the server; null: none.
    DailyLog *dailyLog = nullptr;
    // Writes the not-found report's CSV under logs/ at each day change and
    // at the stop.
    bool dailyNotFoundCsv = false;

    // The options of the real program.
    static ServerCoreOptions standard();
};

class ServerCore : public QObject, public terminal::TerminalEventHandler {
    Q_OBJECT
public:
    // How far start-up got.
    enum class Started { ChecksFailed, NotServing, Serving };

    // `receivedList` is where the received log's lines are shown (null:
    // nowhere); they go to the daily log as well.
    ServerCore(ServerCoreOptions options, ServerHost &host, terminal::LogSink *receivedList,
               QObject *parent = nullptr);
    ~ServerCore() override;

    // The start-up sequence. Raises util::Error when the connection settings
    // cannot be read.
    Started start();
    // Why the terminals are not being served; empty when they are.
    QString startFailure() const { return startFailure_; }
    // Loads the library when it is not loaded yet and starts its server.
    void startTerminals();
    // Stops every timer and the picture-list workers, which are waited for.
    void stop();
    // The saves of a close: the not-found report (and its day's CSV), then
    // the host's own; each failure goes to `report` and the next is tried.
    void saveCloseTimeFiles(const ServerHost::Report &report);
    // A termination signal: the stop and the saves of a close without any
    // box, then the end of the program with status 0.
    void closeOnSignal(int signal);

    // Appends one line to the received log.
    void appendLog(const QString &line);
    // The operator emptied the not-found report: it is saved so.
    void notFoundCleared();

    // Fields of the system.
    QString VDirApp;
    admin::TStLang stlang;
    // The current branch, as the price data holds it.
    QString VFilialAtual() const;
    // The copy of the library's table of connected terminals taken at the
    // last monitor tick (all zero before the first).
    const TTABSOCK &TabConec() const;
    QTimer *Timer1 = nullptr;        // the connected-terminal monitor, every 3 s
    QTimer *Timer2 = nullptr;        // the event poller, every 10 ms
    QTimer *TimerNotFound = nullptr; // saves the not-found report when it changed
    QTimer *TimerDailyCsv = nullptr; // writes the not-found CSV at a day change

    // The folder of the program file, where the console's own files live.
    QString programDir() const;
    // The library once loaded; null before that or when it failed to load.
    terminal::TerminalLibrary *library() const { return library_.get(); }
    bool serverStarted() const { return serverStarted_; }
    pricedata::PriceService &prices() { return *prices_; }
    terminal::StatusLamps &lamps() { return lamps_; }
    terminal::ConnectedTerminalMonitor *monitor() const { return monitor_.get(); }
    // The picture-list workers; null until the library is loaded.
    admin::ImageUpdatePool *imageUpdates() const { return imageUpdates_.get(); }
    admin::NotFoundReport &notFound() { return *notFound_; }
    terminal::ScanFigures &figures() { return *figures_; }

    // What the event poller hands on.
    void AnswerBarcode(int32_t terminal, const QString &code) override;
    void AnswerCardCode(int32_t terminal, const QString &code) override;
    void ParamReceived(const TParamRec &record) override;
    void UpdConfigReceived(const TUpdConfigRec &record) override;
    void WlanConfigReceived(const TWlanConfigRec &record) override;
    void MacAddrReceived(const TMacAddrRec &record) override;
    void ConfigReceived(const TConfigRec &record) override;
    void StartImageUpdate(int32_t terminal) override;

private:
    void startupStep(const std::function<void()> &step);
    bool loadLibrary();
    void initializeLibrary();
    void startServer();
    void priceLoadFinished();
    // Every load: the daily log's line, and the codes now found leave the
    // not-found report.
    void priceLoaded(const QString &error);
    void terminalsListed();
    // Tells, at most once a minute, which terminals had codes dropped
    // because they sent them faster than they were answered.
    void reportDroppedCodes();
    void notFoundChanged();
    QString notFoundPath() const;
    void loadNotFoundReport();
    void saveNotFoundReport();
    // A save a timer made; its failure goes to the host.
    void timedSave(const std::function<void()> &save);
    void writeDailyCsv();

    ServerCoreOptions options_;
    ServerHost &host_;
    terminal::LogSink *receivedList_;
    std::unique_ptr<pricedata::PriceService> prices_;
    terminal::StatusLamps lamps_;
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
    bool serverStarted_ = false;
    QString startFailure_;
    // The not-found report was read at start-up (so it may be written back),
    // and it changed since its last save.
    bool notFoundLoaded_ = false;
    bool notFoundDirty_ = false;
    QDate csvDay_;
    QElapsedTimer sinceDropReport_;
    // Scans that arrived before the first price load ended.
    FirstLoadGate firstLoad_;
};

} // namespace app
