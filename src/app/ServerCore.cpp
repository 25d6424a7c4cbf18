#include "ServerCore.h"

#include "DailyLog.h"
#include "DeveloperMode.h"
#include "InstalledLibrary.h"
#include "PriceTableSource.h"
#include "ReceivedLogTee.h"
#include "SignalWatcher.h"
#include "admin/ImageUpdatePool.h"
#include "admin/NotFoundReport.h"
#include "dialogs/ErrorReport.h"
#include "pricedata/PriceService.h"
#include "pricedata/StartupChecks.h"
#include "pricedata/TVarConexao.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/EventPoller.h"
#include "terminal/Replies.h"
#include "terminal/ScanFigures.h"
#include "terminal/TerminalPresence.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

namespace app {

namespace {

QTimer *namedTimer(QObject *parent, const char *name, int interval) {
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    return timer;
}

} // namespace

ServerCoreOptions ServerCoreOptions::standard() {
    ServerCoreOptions o;
    o.executablePath = QCoreApplication::applicationFilePath();
    o.markerPath = defaultMarkerPath();
    o.developerFolder = developerSystemFolder();
    o.loadLibrary = &loadInstalledLibrary;
    return o;
}

ServerCore::ServerCore(ServerCoreOptions options, ServerHost &host, terminal::LogSink *receivedList,
                       QObject *parent)
    : QObject(parent)
    , options_(std::move(options))
    , host_(host)
    , receivedList_(receivedList)
    // The price refresh runs from here on, whatever start-up decides.
    , prices_(options_.priceService ? options_.priceService()
                                    : std::make_unique<pricedata::PriceService>())
    , received_(std::make_unique<ReceivedLogTee>(receivedList, options_.dailyLog))
    , notFound_(std::make_unique<admin::NotFoundReport>())
    , figures_(std::make_unique<terminal::ScanFigures>())
    , presence_(std::make_unique<terminal::TerminalPresence>()) {
    if (DailyLog *daily = options_.dailyLog) {
        daily->programStarted(QCoreApplication::applicationVersion());
        // Its signals come from its own thread.
        connect(
            daily, &DailyLog::writeFailed, this, [this](const QString &text) { appendLog(text); },
            Qt::QueuedConnection);
        connect(
            daily, &DailyLog::writeRecovered, this,
            [this](const QString &text) { appendLog(text); }, Qt::QueuedConnection);
    }
    // Outages and recoveries: the list shows them, the daily log files them
    // as the database's.
    connect(prices_.get(), &pricedata::PriceService::logLine, this, [this](const QString &line) {
        if (receivedList_)
            receivedList_->appendLine(line);
        if (options_.dailyLog)
            options_.dailyLog->write(DailyLog::Kind::Database, line);
    });
    // Every load, from the first to the refreshes that run whatever start-up
    // decided.
    connect(prices_.get(), &pricedata::PriceService::loadFinished, this, &ServerCore::priceLoaded);
    connect(prices_.get(), &pricedata::PriceService::loadFinished, this,
            [this] { priceLoadFinished(); });

    Timer1 = namedTimer(this, "Timer1", 3000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (monitor_)
            monitor_->Timer1Timer();
        reportDroppedCodes();
    });
    // The poller waits for the library's server to start.
    Timer2 = namedTimer(this, "Timer2", 10);
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, [this] {
        if (poller_)
            poller_->Timer2Timer();
    });
    TimerNotFound = namedTimer(this, "TimerNotFound", 5 * 60 * 1000);
    connect(TimerNotFound, &QTimer::timeout, this,
            [this] { timedSave([this] { saveNotFoundReport(); }); });
    TimerDailyCsv = namedTimer(this, "TimerDailyCsv", 60 * 1000);
    connect(TimerDailyCsv, &QTimer::timeout, this, [this] {
        if (QDate::currentDate() != csvDay_)
            timedSave([this] { writeDailyCsv(); });
    });
}

ServerCore::~ServerCore() {
    if (options_.dailyLog)
        options_.dailyLog->programStopped(QCoreApplication::applicationVersion());
}

QString ServerCore::programDir() const {
    return QFileInfo(options_.executablePath).absolutePath();
}

ServerCore::Started ServerCore::start() {
    VDirApp = systemFolder(options_.executablePath, options_.markerPath, options_.developerFolder);
    host_.systemFolderFound(VDirApp);

    pricedata::CarregaConexao(prices_->VCon, VDirApp, QStringLiteral("Conexao.ini"));
    prices_->ConfiguraConexao(VDirApp);
    // The checks say why through the message service.
    if (!pricedata::VerificaAmbiente(VDirApp, prices_->VCon.FTipoCon)) {
        startFailure_ = QStringLiteral("As verificações de início falharam em ") + VDirApp;
        return Started::ChecksFailed;
    }

    // The first load runs in the background: a database that is slow or not
    // up yet keeps neither the terminals' server nor the program waiting.
    // Scans that arrive before it ends are answered when it does; its error
    // goes to the host, and the refresh keeps trying.
    firstLoad_.close();
    try {
        if (options_.firstPriceLoad)
            options_.firstPriceLoad(*prices_);
        else
            prices_->AtualizaPrecos();
    } catch (const util::Error &e) {
        host_.startupError(e.text());
        priceLoadFinished();
    }

    // Settings, language and the saved local tables come before the server
    // starts, so its first words are in the chosen language and its first
    // card reply reads the saved cards.
    startupStep([this] { host_.loadSettings(); });
    startupStep([this] { loadNotFoundReport(); });
    startupStep([this] { host_.loadLanguage(); });
    startupStep([this] { host_.loadLocalTables(); });
    if (options_.dailyNotFoundCsv) {
        csvDay_ = QDate::currentDate();
        TimerDailyCsv->start();
    }

    startTerminals();
    Timer1->start();
    return serverStarted_ ? Started::Serving : Started::NotServing;
}

void ServerCore::startupStep(const std::function<void()> &step) {
    util::reportErrors(step, [this](const QString &text) { host_.startupError(text); });
}

void ServerCore::startTerminals() {
    // A library that failed to load at start-up gets its first start here.
    if (!library_) {
        if (loadLibrary())
            initializeLibrary();
        return;
    }
    startServer();
}

bool ServerCore::loadLibrary() {
    try {
        library_ = options_.loadLibrary();
    } catch (const util::Error &e) {
        startFailure_ = e.text();
        appendLog(e.text());
        host_.startFailed(e.text(), dialogs::BoxIcon::Critical);
        return false;
    }
    if (!library_)
        return false;
    monitor_ = std::make_unique<terminal::ConnectedTerminalMonitor>(*library_);
    connect(monitor_.get(), &terminal::ConnectedTerminalMonitor::listChanged, this,
            &ServerCore::terminalsListed);
    poller_ = std::make_unique<terminal::EventPoller>(*library_, *this, lamps_, *received_);
    imageUpdates_ = std::make_unique<admin::ImageUpdatePool>(*library_, programDir());
    host_.libraryLoaded();
    return true;
}

void ServerCore::initializeLibrary() {
    library_->vInitialize();
    const auto version = static_cast<uint32_t>(library_->dll_version());
    appendLog(QStringLiteral("DLL Version: ") +
              QStringLiteral("%1").arg(version, 8, 16, QLatin1Char('0')).toUpper());
    startServer();
}

void ServerCore::startServer() {
    if (library_->tc_startserver()) {
        appendLog(stlang.serverstartok);
        serverStarted_ = true;
        startFailure_.clear();
        Timer2->start();
        host_.terminalServerStarted();
        return;
    }
    // The library's reason, where it tells one (port in use, no permission).
    const QString reason = library_->startError();
    const QString text =
        reason.isEmpty() ? stlang.serverstartfail : stlang.serverstartfail + u'\n' + reason;
    appendLog(stlang.serverstartfail);
    if (!reason.isEmpty())
        appendLog(reason);
    startFailure_ = text;
    host_.startFailed(text, dialogs::BoxIcon::Warning);
}

void ServerCore::priceLoadFinished() {
    // The database client may have put its own signal handlers in place.
    if (options_.guardSignals)
        options_.guardSignals();
    host_.pricesLoaded();
    firstLoad_.release([this](int32_t terminal, const QString &code) {
        dialogs::ErrorReport::guard([&] { AnswerBarcode(terminal, code); });
    });
}

void ServerCore::priceLoaded(const QString &error) {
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

void ServerCore::terminalsListed() {
    if (!options_.dailyLog)
        return;
    for (const auto &change : presence_->update(monitor_->listedTerminals(), monitor_->lines())) {
        if (change.connected)
            options_.dailyLog->terminalConnected(change.terminal, change.address);
        else
            options_.dailyLog->terminalGone(change.terminal, change.address);
    }
}

void ServerCore::reportDroppedCodes() {
    if (!poller_ || (sinceDropReport_.isValid() && sinceDropReport_.elapsed() < 60 * 1000))
        return;
    const std::map<int32_t, long long> dropped = poller_->takeDroppedCodes();
    if (dropped.empty())
        return;
    sinceDropReport_.start();
    QStringList lines;
    for (const auto &[terminal, count] : dropped)
        lines << QStringLiteral("Terminal %1: %2 códigos descartados sem resposta, enviados mais "
                                "depressa do que eram respondidos.")
                     .arg(terminal)
                     .arg(count);
    received_->appendLines(lines);
}

void ServerCore::notFoundChanged() {
    notFoundDirty_ = true;
    host_.notFoundChanged();
}

QString ServerCore::notFoundPath() const {
    return QDir(programDir()).filePath(admin::NotFoundReport::fileName());
}

void ServerCore::loadNotFoundReport() {
    notFound_->load(notFoundPath());
    notFoundLoaded_ = true;
    // The first load may have ended before the report was read.
    const std::shared_ptr<const pricedata::PriceTable> table = prices_->table();
    notFoundDirty_ = table->isOpen() && notFound_->dropFound(*table) > 0;
    TimerNotFound->start();
}

void ServerCore::saveNotFoundReport() {
    // A file start-up could not read is left as it is.
    if (!notFoundLoaded_ || !notFoundDirty_)
        return;
    notFound_->save(notFoundPath());
    notFoundDirty_ = false;
}

void ServerCore::notFoundCleared() {
    notFoundDirty_ = true;
    saveNotFoundReport();
}

void ServerCore::timedSave(const std::function<void()> &save) {
    util::reportErrors(save, [this](const QString &text) { host_.timedSaveFailed(text); });
}

void ServerCore::writeDailyCsv() {
    const QDate today = QDate::currentDate();
    admin::writeDailyNotFoundCsv(*notFound_, DailyLog::defaultFolder(), today);
    csvDay_ = today;
}

void ServerCore::stop() {
    // No tick may run while the program goes away.
    Timer1->stop();
    Timer2->stop();
    prices_->TimerAtualizaPrecos()->stop();
    TimerNotFound->stop();
    TimerDailyCsv->stop();
    // The picture-list workers end between their calls and are waited for,
    // so the library outlives every call.
    if (imageUpdates_)
        imageUpdates_->stop();
}

void ServerCore::saveCloseTimeFiles(const ServerHost::Report &report) {
    util::reportErrors([this] { saveNotFoundReport(); }, report);
    if (options_.dailyNotFoundCsv)
        util::reportErrors([this] { writeDailyCsv(); }, report);
    host_.saveOperatorFiles(report);
}

void ServerCore::closeOnSignal(int signal) {
    appendLog(QStringLiteral("%1: o servidor é encerrado.").arg(SignalWatcher::signalName(signal)));
    stop();
    // Nobody may be there to close a box: a failed save goes to the log and
    // to the standard error.
    saveCloseTimeFiles([this](const QString &error) {
        appendLog(error);
        std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    // Ends every event loop, a box's too.
    QCoreApplication::exit(0);
}

void ServerCore::appendLog(const QString &line) {
    received_->appendLine(line);
}

QString ServerCore::VFilialAtual() const {
    return prices_->VFilialAtual();
}

const TTABSOCK &ServerCore::TabConec() const {
    static const TTABSOCK empty{};
    return monitor_ ? monitor_->TabConec() : empty;
}

void ServerCore::AnswerBarcode(int32_t terminal, const QString &code) {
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

void ServerCore::AnswerCardCode(int32_t terminal, const QString &code) {
    terminal::AnswerCardCode(*library_, host_.cards(), terminal, code);
}

void ServerCore::StartImageUpdate(int32_t terminal) {
    // The worker gets the identifier by value and its own copy of the list.
    if (imageUpdates_)
        imageUpdates_->request(terminal, host_.imageList());
}

void ServerCore::ParamReceived(const TParamRec &record) {
    host_.ParamReceived(record);
}
void ServerCore::UpdConfigReceived(const TUpdConfigRec &record) {
    host_.UpdConfigReceived(record);
}
void ServerCore::WlanConfigReceived(const TWlanConfigRec &record) {
    host_.WlanConfigReceived(record);
}
void ServerCore::MacAddrReceived(const TMacAddrRec &record) {
    host_.MacAddrReceived(record);
}
void ServerCore::ConfigReceived(const TConfigRec &record) {
    host_.ConfigReceived(record);
}

} // namespace app
