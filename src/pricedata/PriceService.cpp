/*
 * Runs price loads on a one-thread pool and applies their results on the owning thread. newLoad
 * copies the branch, the expected sizes and the connection into a shared Load; the worker calls
 * run, which stores a table or an error, and finishLoad then passes it to loadSucceeded or
 * loadFailed, once per Load. loadFailed tracks a run of failures with failing_, switches the timer
 * to the retry interval, and keeps or closes the old table; staleTimer_ and closeStaleTable close
 * it once it ages past the limit. swapIn replaces table_ and hands the old table to the worker to
 * free.
 */
#include "PriceService.h"

#include "dialogs/ErrorReport.h"
#include "pricedata/DatabaseUnreachable.h"
#include "pricedata/FbConnection.h"
#include "pricedata/PriceQueries.h"
#include "util/Error.h"

#include <algorithm>
#include <limits>

namespace pricedata {

namespace {

const QString labelPrefix = QStringLiteral("Tabela de preços: ");

QString timeText(const QDateTime &time) {
    return time.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// An error's text as one sentence of a log line.
QString sentence(const QString &text) {
    // Whitespace runs collapse to single spaces; a period is added unless the text already ends in
    // '.', '!' or '?', and empty text stays empty.
    QString s = text.simplified();
    if (!s.isEmpty() && !s.endsWith(u'.') && !s.endsWith(u'!') && !s.endsWith(u'?'))
        s += u'.';
    return s;
}

int milliseconds(std::chrono::steady_clock::duration d) {
    // Rounded up, so a remainder of 1 ns becomes 1 ms rather than 0 and the stale timer cannot
    // fire before the limit; negative durations clamp to 0 and huge ones to the int maximum.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return static_cast<int>(std::clamp<decltype(ms)>(ms, 0, std::numeric_limits<int>::max()));
}

} // namespace

struct PriceService::Load {
    QString filial;
    std::size_t expectedRows = 0; // the size of the table it replaces
    std::size_t expectedTextBytes = 0;
    std::shared_ptr<FbConnection> connection;
    Fetch fetch;
    Clock::time_point startedAt;
    QDateTime startedTime;
    std::shared_ptr<const PriceTable> table; // the result, when it succeeded
    QString error;                           // the failure's text otherwise
    bool unreachable = false;                // the failure was the database's absence
    // Set by finishLoad, so a Load reached both by its queued call and by AtualizaPrecosAndWait's
    // loop is finished only once.
    bool handled = false;

    // Runs on the worker; every failure derived from std::exception ends up in `error`, so it does
    // not escape into the pool thread.
    void run() {
        try {
            table = std::make_shared<const PriceTable>(
                fetch(*connection, filial, expectedRows, expectedTextBytes));
        } catch (const DatabaseUnreachable &e) {
            error = e.text();
            unreachable = true;
        } catch (const util::Error &e) {
            error = e.text();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
};

PriceService::PriceService(QObject *parent)
    : PriceService(Options{}, parent) {}

PriceService::PriceService(Options options, QObject *parent)
    : QObject(parent)
    , options_(std::move(options))
    , table_(std::make_shared<const PriceTable>()) {
    if (!options_.fetch)
        options_.fetch = [](FbConnection &connection, const QString &filial, std::size_t rows,
                            std::size_t textBytes) {
            return loadPriceTable(connection, filial, rows, textBytes);
        };
    // A single thread makes loads and table frees run one after another, which is what lets
    // loadConnection_ serve one job at a time.
    worker_.setMaxThreadCount(1);
    timer_.setObjectName(QStringLiteral("TimerAtualizaPrecos"));
    timer_.setInterval(options_.refresh);
    connect(&timer_, &QTimer::timeout, this, &PriceService::AtualizaPrecos);
    timer_.start();
    staleTimer_.setSingleShot(true);
    connect(&staleTimer_, &QTimer::timeout, this, &PriceService::closeStaleTable);
    ConfiguraConexao(QString());
}

// Aborting the running load's connection keeps waitForDone from waiting out a slow fetch.
PriceService::~PriceService() {
    timer_.stop();
    if (current_)
        current_->connection->abort();
    worker_.waitForDone();
}

void PriceService::ConfiguraConexao(const QString &systemFolder) {
    params_ = pricedata::ConfiguraConexao(VCon, systemFolder);
    queryConnection_ = std::make_unique<FbConnection>(params_);
    // Shared, so a Load already holding it keeps its attachment if this is called again and
    // replaces the pointer.
    loadConnection_ = std::make_shared<FbConnection>(params_);
}

void PriceService::AtualizaPrecos() {
    // pending_ is a flag, so any number of calls during one load give exactly one more load after
    // it.
    if (loading_) {
        pending_ = true;
        return;
    }
    startLoad();
}

std::shared_ptr<PriceService::Load> PriceService::newLoad() {
    auto load = std::make_shared<Load>();
    load->filial = filial_;
    // Sizes of the table being replaced; a closed table gives 0, which means no reserve.
    load->expectedRows = static_cast<std::size_t>(table_->size());
    load->expectedTextBytes = table_->textBytes();
    load->connection = loadConnection_;
    load->fetch = options_.fetch;
    load->startedAt = options_.now();
    load->startedTime = QDateTime::currentDateTime();
    loading_ = true;
    current_ = load;
    return load;
}

void PriceService::startLoad() {
    auto load = newLoad();
    worker_.start([this, load] {
        load->run();
        // Queued, so finishLoad runs on the service's own thread; the captured shared pointer
        // keeps the Load alive until then.
        QMetaObject::invokeMethod(
            this, [this, load] { finishLoad(load, true); }, Qt::QueuedConnection);
    });
}

void PriceService::AtualizaPrecosAndWait() {
    // A load already under way finishes first (and reports as it always does).
    while (loading_) {
        // finishLoad with report true may start a pending load, which sets loading_ again, so the
        // loop repeats until no load runs; the later queued call finds handled set and returns.
        worker_.waitForDone();
        finishLoad(current_, true);
    }
    auto load = newLoad();
    worker_.start([load] { load->run(); });
    worker_.waitForDone();
    // report false: no error box and no pending restart; the caller gets the error as util::Error
    // instead.
    finishLoad(load, false);
    if (!load->error.isEmpty())
        throw util::Error(load->error);
}

void PriceService::finishLoad(const std::shared_ptr<Load> &load, bool report) {
    if (!load || load->handled)
        return;
    load->handled = true;
    // Only the current load clears loading_; an older Load reaching here leaves the running one's
    // state alone.
    if (current_ == load) {
        current_.reset();
        loading_ = false;
    }
    if (load->table)
        loadSucceeded(*load);
    else
        loadFailed(*load, report);
    Q_EMIT loadFinished(load->error);
    if (report && pending_) {
        pending_ = false;
        startLoad();
    }
}

void PriceService::loadSucceeded(const Load &load) {
    swapIn(load.table);
    tableFilial_ = load.filial;
    tableLoadedAt_ = load.startedAt;
    tableLoadedTime_ = load.startedTime;
    // Measured from the start to now, so the wait for the queued finishLoad is included.
    lastLoadDuration_ = std::chrono::milliseconds(milliseconds(options_.now() - load.startedAt));
    // Only row 0's table description is shown; an empty table leaves just the prefix.
    label_ = labelPrefix + (table_->size() > 0 ? table_->tableName(0) : QString());
    Q_EMIT LabelTabPrecosChanged(label_);
    // The refresh interval and the recovery log line only follow a run of failures.
    if (!failing_)
        return;
    failing_ = false;
    staleTimer_.stop();
    timer_.start(options_.refresh);
    Q_EMIT logLine(timeText(QDateTime::currentDateTime()) +
                   QStringLiteral(" Prices loaded again; loads had failed since ") +
                   timeText(failingSince_) + u'.');
}

void PriceService::loadFailed(const Load &load, bool report) {
    // `began` marks a run's first failure: only then is a log line written and the error reported.
    const bool began = !failing_;
    if (began) {
        failing_ = true;
        failingSince_ = QDateTime::currentDateTime();
    }
    timer_.start(options_.retry);

    // Without the database, the branch's last good table answers on while it
    // is young enough; any other failure closes the table.
    const auto age = options_.now() - tableLoadedAt_;
    // Example: with a 5-minute limit and a table loaded 2 minutes ago, an unreachable database
    // keeps it and the stale timer is set to 3 minutes.
    const bool keep = load.unreachable && table_->isOpen() && tableFilial_ == load.filial &&
                      age < options_.staleLimit;
    // An active timer is left running, so later failures never push back the closing time.
    if (keep && !staleTimer_.isActive())
        staleTimer_.start(milliseconds(options_.staleLimit - age));

    if (began) {
        QString line = timeText(failingSince_) + QStringLiteral(" Loading the prices failed: ") +
                       sentence(load.error);
        if (keep)
            line += QStringLiteral(" Answering from the price table loaded at ") +
                    timeText(tableLoadedTime_) + u'.';
        else if (table_->isOpen())
            line += QStringLiteral(" Price table closed.");
        // The table is closed only after the line has read isOpen, so "Price table closed."
        // reflects the table that was in place.
        if (!keep)
            swapIn(std::make_shared<const PriceTable>());
        Q_EMIT logLine(line);
        if (report)
            dialogs::ErrorReport::report(load.error);
    } else if (!keep) {
        // A later failure that does not qualify for keeping, such as another error or a changed
        // branch, closes the kept table through closeStaleTable, which logs the closing.
        closeStaleTable();
    }
}

void PriceService::closeStaleTable() {
    staleTimer_.stop();
    // Nothing happens after a success has ended the run, or when the table is already closed.
    if (!failing_ || !table_->isOpen())
        return;
    swapIn(std::make_shared<const PriceTable>());
    Q_EMIT logLine(timeText(QDateTime::currentDateTime()) +
                   QStringLiteral(" Stopped answering from the price table loaded at ") +
                   timeText(tableLoadedTime_) + QStringLiteral("; loads have failed since ") +
                   timeText(failingSince_) + QStringLiteral(". Price table closed."));
}

void PriceService::swapIn(std::shared_ptr<const PriceTable> table) {
    std::shared_ptr<const PriceTable> old = std::exchange(table_, std::move(table));
    Q_EMIT tableChanged();
    // A big table takes a while to free: the worker does it.
    worker_.start([old = std::move(old)]() mutable { old.reset(); });
}

bool PriceService::branchExists(const QString &filial) {
    // Runs on the calling thread with queryConnection_, apart from the loads' attachment.
    return pricedata::branchExists(*queryConnection_, filial);
}

} // namespace pricedata
