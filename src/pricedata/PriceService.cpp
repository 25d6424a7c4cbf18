#include "PriceService.h"

#include "dialogs/ErrorReport.h"
#include "pricedata/FbConnection.h"
#include "pricedata/PriceQueries.h"
#include "util/Error.h"

namespace pricedata {

namespace {

const QString labelPrefix = QStringLiteral("Tabela de preços: ");

} // namespace

struct PriceService::Load {
    QString filial;
    std::size_t expectedRows = 0; // the size of the table it replaces
    std::size_t expectedTextBytes = 0;
    std::shared_ptr<FbConnection> connection;
    std::shared_ptr<const PriceTable> table; // the result, when it succeeded
    QString error;                           // the failure's text otherwise
    bool handled = false;

    void run() {
        try {
            table = std::make_shared<const PriceTable>(
                loadPriceTable(*connection, filial, expectedRows, expectedTextBytes));
        } catch (const util::Error &e) {
            error = e.text();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
};

PriceService::PriceService(QObject *parent)
    : QObject(parent)
    , table_(std::make_shared<const PriceTable>()) {
    worker_.setMaxThreadCount(1);
    timer_.setObjectName(QStringLiteral("TimerAtualizaPrecos"));
    timer_.setInterval(60000);
    connect(&timer_, &QTimer::timeout, this, &PriceService::AtualizaPrecos);
    timer_.start();
    ConfiguraConexao(QString());
}

PriceService::~PriceService() {
    timer_.stop();
    if (current_)
        current_->connection->abort();
    worker_.waitForDone();
}

void PriceService::ConfiguraConexao(const QString &systemFolder) {
    params_ = pricedata::ConfiguraConexao(VCon, systemFolder);
    queryConnection_ = std::make_unique<FbConnection>(params_);
    loadConnection_ = std::make_shared<FbConnection>(params_);
}

void PriceService::AtualizaPrecos() {
    if (loading_) {
        pending_ = true;
        return;
    }
    startLoad();
}

std::shared_ptr<PriceService::Load> PriceService::newLoad() {
    auto load = std::make_shared<Load>();
    load->filial = filial_;
    load->expectedRows = static_cast<std::size_t>(table_->size());
    load->expectedTextBytes = table_->textBytes();
    load->connection = loadConnection_;
    loading_ = true;
    current_ = load;
    return load;
}

void PriceService::startLoad() {
    auto load = newLoad();
    worker_.start([this, load] {
        load->run();
        QMetaObject::invokeMethod(
            this, [this, load] { finishLoad(load, true); }, Qt::QueuedConnection);
    });
}

void PriceService::AtualizaPrecosAndWait() {
    // A load already under way finishes first (and reports as it always does).
    while (loading_) {
        worker_.waitForDone();
        finishLoad(current_, true);
    }
    auto load = newLoad();
    worker_.start([load] { load->run(); });
    worker_.waitForDone();
    finishLoad(load, false);
    if (!load->error.isEmpty())
        throw util::Error(load->error);
}

void PriceService::finishLoad(const std::shared_ptr<Load> &load, bool report) {
    if (!load || load->handled)
        return;
    load->handled = true;
    if (current_ == load) {
        current_.reset();
        loading_ = false;
    }
    if (load->table) {
        swapIn(std::move(load->table));
        label_ = labelPrefix + (table_->size() > 0 ? table_->tableName(0) : QString());
        Q_EMIT LabelTabPrecosChanged(label_);
    } else {
        swapIn(std::make_shared<const PriceTable>());
    }
    Q_EMIT loadFinished(load->error);
    if (report && pending_) {
        pending_ = false;
        startLoad();
    }
    if (report && !load->error.isEmpty())
        dialogs::ErrorReport::report(load->error);
}

void PriceService::swapIn(std::shared_ptr<const PriceTable> table) {
    std::shared_ptr<const PriceTable> old = std::exchange(table_, std::move(table));
    Q_EMIT tableChanged();
    // A big table takes a while to free: the worker does it.
    worker_.start([old = std::move(old)]() mutable { old.reset(); });
}

bool PriceService::branchExists(const QString &filial) {
    return pricedata::branchExists(*queryConnection_, filial);
}

} // namespace pricedata
