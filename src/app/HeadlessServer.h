#pragma once
// The server without a window (servidor-varev --headless): the start-up
// checks, the terminal library with its monitor and poller, the price refresh,
// the card replies from cardtab.txt, the picture lists from images.txt and the
// not-found report, with every line and error in the daily log.

#include "admin/TStLang.h"
#include "terminal/LogSink.h"
#include "terminal/StatusLamps.h"
#include "terminal/TerminalEventHandler.h"
#include "terminal/TerminalLibrary.h"

#include "app/FirstLoadGate.h"
#include <QDate>
#include <QObject>

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace admin {
class ImageUpdatePool;
class NotFoundReport;
class StringGridModel;
} // namespace admin

namespace pricedata {
class PriceService;
} // namespace pricedata

namespace terminal {
class ConnectedTerminalMonitor;
class EventPoller;
class TerminalPresence;
} // namespace terminal

namespace app {

class DailyLog;

struct HeadlessOptions {
    QString executablePath;  // the program file; its folder is the system folder
    QString markerPath;      // the developer marker file
    QString developerFolder; // the fixed system folder of a developer machine
    // Loads the terminal library; raises util::Error naming what is missing.
    std::function<std::shared_ptr<terminal::TerminalLibrary>()> loadLibrary;
    // Puts the program's own termination-signal handlers back in place; run
    // after database work. May be empty.
    std::function<void()> guardSignals;

    // The options of the real program.
    static HeadlessOptions standard();
};

class HeadlessServer : public QObject,
                       private terminal::TerminalEventHandler,
                       private terminal::LogSink {
    Q_OBJECT
public:
    HeadlessServer(HeadlessOptions options, DailyLog &dailyLog, QObject *parent = nullptr);
    ~HeadlessServer() override;

    // The start-up sequence. Returns why the server cannot serve (start-up
    // checks failed, no terminal library, its server did not start); empty
    // when the terminals are being served.
    QString start();
    // A termination signal: stops every timer and worker, saves the
    // not-found report and its day's CSV, then ends the event loop with 0.
    void closeOnSignal(int signal);

    // Fields of the system.
    QString VDirApp;
    admin::TStLang stlang;

private:
    void AnswerBarcode(int32_t terminal, const QString &code) override;
    void AnswerCardCode(int32_t terminal, const QString &code) override;
    void ParamReceived(const TParamRec &record) override;
    void UpdConfigReceived(const TUpdConfigRec &record) override;
    void WlanConfigReceived(const TWlanConfigRec &record) override;
    void MacAddrReceived(const TMacAddrRec &record) override;
    void ConfigReceived(const TConfigRec &record) override;
    void StartImageUpdate(int32_t terminal) override;
    // The received log's lines go to the daily log.
    void appendLines(const QStringList &lines) override;

    QString programDir() const;
    // A start-up step whose error is logged and does not stop the start.
    void startupStep(const std::function<void()> &step);
    void loadLocalTables();
    QString loadLibrary();
    QString startServer();
    void priceLoadFinished();
    void priceLoaded(const QString &error);
    void terminalsListed();
    void saveNotFoundReport();
    void writeDailyCsv();

    HeadlessOptions options_;
    DailyLog &dailyLog_;
    std::unique_ptr<pricedata::PriceService> prices_;
    terminal::StatusLamps lamps_;
    std::unique_ptr<admin::StringGridModel> cards_;
    std::unique_ptr<admin::StringGridModel> images_;
    std::unique_ptr<admin::NotFoundReport> notFound_;
    std::unique_ptr<terminal::TerminalPresence> presence_;
    std::shared_ptr<terminal::TerminalLibrary> library_;
    std::unique_ptr<terminal::ConnectedTerminalMonitor> monitor_;
    std::unique_ptr<terminal::EventPoller> poller_;
    // Declared after the library: its workers end before the library goes.
    std::unique_ptr<admin::ImageUpdatePool> imageUpdates_;
    QTimer Timer1;        // the connected-terminal monitor, every 3 s
    QTimer Timer2;        // the event poller, every 10 ms
    QTimer TimerNotFound; // saves the not-found report when it changed
    QTimer TimerDailyCsv; // writes the not-found CSV once a day
    QDate csvDay_;
    bool notFoundLoaded_ = false;
    bool notFoundDirty_ = false;
    // Scans that arrived before the first price load ended.
    FirstLoadGate firstLoad_;
};

} // namespace app
