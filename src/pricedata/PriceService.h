#pragma once
// The price data of the running server: the connection settings, the current
// branch, the current price table and its refresh. A load fetches and builds a
// whole new table on a worker thread with its own database attachment; the
// UI thread swaps it in, so lookups always see a complete table and keep being
// answered from the previous one while a load runs. At most one load runs at a
// time. Everything but the worker's own fetch runs on the thread that owns the
// service (the UI thread).

#include "pricedata/BranchSelection.h"
#include "pricedata/ConfiguraConexao.h"
#include "pricedata/PriceTable.h"
#include "pricedata/TVarConexao.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <memory>

namespace pricedata {

class FbConnection;

class PriceService : public QObject, public BranchDatabase {
    Q_OBJECT
public:
    // The refresh timer starts at once: every 60 s from now.
    explicit PriceService(QObject *parent = nullptr);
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
    // load is running, one more runs after it. A failed load closes the table
    // and reports its error once through dialogs::ErrorReport.
    void AtualizaPrecos() override;

    // Start-up's first load: runs it now and returns when the table is in
    // place. A failure closes the table and raises util::Error (not reported).
    void AtualizaPrecosAndWait();

    // The table lookups use; never null (a closed table after a failed load or
    // before the first). The service frees the tables it lets go of on a
    // worker thread; whoever keeps one (the products grid) frees it itself.
    std::shared_ptr<const PriceTable> table() const { return table_; }

    // "Tabela de preços: " and the first row's table of the last successful
    // load; empty before it.
    QString LabelTabPrecos() const { return label_; }

    // Whether DIVERSOS has a row for `filial`, which is bound as a parameter;
    // never for a branch that is not a 32-bit number. Runs on the calling
    // thread; a database error (a lost server) raises util::Error.
    bool branchExists(const QString &filial) override;

    TFormaConexao connectionKind() const override { return VCon.FTipoCon; }

    bool isLoading() const { return loading_; }

    // The 60 s refresh; its timeout runs AtualizaPrecos.
    QTimer *TimerAtualizaPrecos() { return &timer_; }

Q_SIGNALS:
    void LabelTabPrecosChanged(const QString &text);
    // The table was swapped in or closed.
    void tableChanged();
    // A load ended; `error` is empty when it succeeded.
    void loadFinished(const QString &error);

private:
    struct Load;
    std::shared_ptr<Load> newLoad();
    void startLoad();
    void finishLoad(const std::shared_ptr<Load> &load, bool report);
    void swapIn(std::shared_ptr<const PriceTable> table);

    FbConnectionParams params_;
    QString filial_ = QStringLiteral("1");
    std::shared_ptr<const PriceTable> table_;
    QString label_;
    QTimer timer_;
    bool loading_ = false;
    bool pending_ = false;
    std::shared_ptr<Load> current_;
    std::unique_ptr<FbConnection> queryConnection_; // branch checks, UI thread
    std::shared_ptr<FbConnection> loadConnection_;  // loads, one worker at a time
    QThreadPool worker_; // one thread: loads, and freeing replaced tables
};

} // namespace pricedata
