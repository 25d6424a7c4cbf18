#pragma once
// The price data of the running server: the connection settings, the current
// branch, the current price table and its refresh. A load fetches and builds a
// whole new table on a worker thread with its own database attachment; the
// UI thread swaps it in, so lookups always see a complete table and keep being
// answered from the previous one while a load runs. At most one load runs at a
// time. Everything but the worker's own fetch runs on the thread that owns the
// service (the UI thread).
//
// Loads run every 60 s; after a failed one, every 10 s until one succeeds.
// While the database cannot be reached, the last good table of the branch
// keeps answering for up to 5 minutes after its load and is closed then; any
// other failure closes the table at once. A run of failed loads shows its
// error once, and its beginning, the closing of the old table and the next
// good load each give a line for the received log.

#include "pricedata/BranchSelection.h"
#include "pricedata/ConfiguraConexao.h"
#include "pricedata/PriceTable.h"
#include "pricedata/TVarConexao.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace pricedata {

class FbConnection;

class PriceService : public QObject, public BranchDatabase {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    // Fetches a branch's prices on the worker thread, with room made for the
    // rows and text bytes expected; raises util::Error, DatabaseUnreachable
    // when the database cannot be reached.
    using Fetch = std::function<PriceTable(FbConnection &, const QString &filial, std::size_t rows,
                                           std::size_t textBytes)>;

    struct Options {
        std::chrono::milliseconds refresh{std::chrono::seconds(60)};
        // Between loads after a failed one, until one succeeds.
        std::chrono::milliseconds retry{std::chrono::seconds(10)};
        // How long after its load a table keeps answering while the database
        // cannot be reached.
        std::chrono::milliseconds staleLimit{std::chrono::minutes(5)};
        // The clock a table's age is measured with.
        std::function<Clock::time_point()> now = &Clock::now;
        // By default from the database.
        Fetch fetch;
    };

    // The refresh timer starts at once: every 60 s from now.
    explicit PriceService(QObject *parent = nullptr);
    explicit PriceService(Options options, QObject *parent = nullptr);
    ~PriceService() override;

    // The connection settings of this machine (filled by CarregaConexao).
    TVarConexao VCon;

    // Sets the connection parameters from VCon and the system folder; the next
    // query attaches with them. Connects to nothing.
    void ConfiguraConexao(const QString &systemFolder);

    // The current branch, as decimal text; bound into the price statement.
    QString VFilialAtual() const { return filial_; }
    void setVFilialAtual(const QString &filial) override { filial_ = filial; }

    // Starts a load of the current branch's prices and returns at once. When a
    // load is running, one more runs after it. The first failed load of a run
    // reports its error through dialogs::ErrorReport.
    void AtualizaPrecos() override;

    // Start-up's first load: runs it now and returns when the table is in
    // place. A failure raises util::Error, not reported, and begins a run of
    // failed loads like any other.
    void AtualizaPrecosAndWait();

    // The table lookups use; never null (a closed table after a failed load or
    // before the first). The service frees the tables it lets go of on a
    // worker thread; whoever keeps one (the products grid) frees it itself.
    std::shared_ptr<const PriceTable> table() const { return table_; }

    // "Tabela de preços: " and the first row's table of the last successful
    // load; empty before it.
    QString LabelTabPrecos() const { return label_; }
    // When the open table's load began; invalid while the table is closed.
    QDateTime tableLoadedTime() const { return table_->isOpen() ? tableLoadedTime_ : QDateTime(); }
    // The branch of the open table's load and how long that load took.
    QString tableFilial() const { return tableFilial_; }
    std::chrono::milliseconds lastLoadDuration() const { return lastLoadDuration_; }

    // Whether DIVERSOS has a row for `filial`, which is bound as a parameter;
    // never for a branch that is not a 32-bit number. Runs on the calling
    // thread; a database error (a lost server) raises util::Error.
    bool branchExists(const QString &filial) override;

    TFormaConexao connectionKind() const override { return VCon.FTipoCon; }

    bool isLoading() const { return loading_; }
    // Whether the last load failed (and loads are retried sooner).
    bool isFailing() const { return failing_; }

    // The 60 s refresh (10 s while failing); its timeout runs AtualizaPrecos.
    QTimer *TimerAtualizaPrecos() { return &timer_; }

Q_SIGNALS:
    void LabelTabPrecosChanged(const QString &text);
    // The table was swapped in or closed.
    void tableChanged();
    // A load ended; `error` is empty when it succeeded.
    void loadFinished(const QString &error);
    // A line for the received log: loads began failing, the old table stopped
    // answering, or a load succeeded again after failures.
    void logLine(const QString &line);

private:
    struct Load;
    std::shared_ptr<Load> newLoad();
    void startLoad();
    void finishLoad(const std::shared_ptr<Load> &load, bool report);
    void loadSucceeded(const Load &load);
    void loadFailed(const Load &load, bool report);
    // Closes the old table kept while loads fail.
    void closeStaleTable();
    void swapIn(std::shared_ptr<const PriceTable> table);

    Options options_;
    FbConnectionParams params_;
    QString filial_ = QStringLiteral("1");
    std::shared_ptr<const PriceTable> table_;
    QString label_;
    QTimer timer_;
    // The table in place when open: its branch and when its load began.
    QString tableFilial_;
    Clock::time_point tableLoadedAt_;
    QDateTime tableLoadedTime_;
    std::chrono::milliseconds lastLoadDuration_{0};
    // A run of failed loads: since when, and the timer that closes the old
    // table when it is too old to answer.
    bool failing_ = false;
    QDateTime failingSince_;
    QTimer staleTimer_;
    bool loading_ = false;
    bool pending_ = false;
    std::shared_ptr<Load> current_;
    std::unique_ptr<FbConnection> queryConnection_; // branch checks, UI thread
    std::shared_ptr<FbConnection> loadConnection_;  // loads, one worker at a time
    QThreadPool worker_; // one thread: loads, and freeing replaced tables
};

} // namespace pricedata
