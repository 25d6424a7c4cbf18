#include "HeadlessServer.h"

#include "DailyLog.h"
#include "DeveloperMode.h"
#include "InstalledLibrary.h"
#include "PriceTableSource.h"
#include "SignalWatcher.h"
#include "admin/ImageList.h"
#include "admin/ImageUpdatePool.h"
#include "admin/LanguageTexts.h"
#include "admin/NotFoundReport.h"
#include "admin/StringGridModel.h"
#include "admin/TableEditing.h"
#include "admin/TableFile.h"
#include "admin/Tc501Settings.h"
#include "dialogs/ErrorReport.h"
#include "pricedata/BranchSelection.h"
#include "pricedata/PriceService.h"
#include "pricedata/StartupChecks.h"
#include "pricedata/TVarConexao.h"
#include "terminal/CardSource.h"
#include "terminal/ConnectedTerminalMonitor.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/EventPoller.h"
#include "terminal/Replies.h"
#include "terminal/TerminalPresence.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

// The card table's rows as the card reply reads them.
class ModelCards final : public terminal::CardSource {
public:
    explicit ModelCards(const admin::StringGridModel &model)
        : model_(model) {}
    int rowCount() const override { return model_.rowCount(); }
    QString cell(int row, int column) const override { return model_.text(row, column); }

private:
    const admin::StringGridModel &model_;
};

// A table with its column titles in row 0 and no data row yet.
std::unique_ptr<admin::StringGridModel> titledTable(const admin::GridRow &titles) {
    auto model = std::make_unique<admin::StringGridModel>(1, true);
    for (int column = 0; column < admin::StringGridModel::Columns; ++column)
        model->setText(0, column, titles[std::size_t(column)]);
    return model;
}

} // namespace

HeadlessOptions HeadlessOptions::standard() {
    HeadlessOptions o;
    o.executablePath = QCoreApplication::applicationFilePath();
    o.markerPath = defaultMarkerPath();
    o.developerFolder = developerSystemFolder();
    o.loadLibrary = &loadInstalledLibrary;
    return o;
}

HeadlessServer::HeadlessServer(HeadlessOptions options, DailyLog &dailyLog, QObject *parent)
    : QObject(parent)
    , options_(std::move(options))
    , dailyLog_(dailyLog)
    , prices_(std::make_unique<pricedata::PriceService>())
    , cards_(titledTable(
          {QStringLiteral("CardCode"), QStringLiteral("Client"), QStringLiteral("Bonus")}))
    , images_(titledTable(
          {QStringLiteral("Filename"), QStringLiteral("Loop"), QStringLiteral("Pause")}))
    , notFound_(std::make_unique<admin::NotFoundReport>())
    , presence_(std::make_unique<terminal::TerminalPresence>()) {
    dailyLog_.programStarted(QCoreApplication::applicationVersion());
    connect(prices_.get(), &pricedata::PriceService::logLine, this,
            [this](const QString &line) { dailyLog_.write(DailyLog::Kind::Database, line); });
    connect(prices_.get(), &pricedata::PriceService::loadFinished, this,
            &HeadlessServer::priceLoaded);
    connect(prices_.get(), &pricedata::PriceService::loadFinished, this,
            [this] { priceLoadFinished(); });

    Timer1.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, [this] { monitor_->Timer1Timer(); });
    Timer2.setInterval(10);
    Timer2.setTimerType(Qt::PreciseTimer);
    connect(&Timer2, &QTimer::timeout, this, [this] { poller_->Timer2Timer(); });
    TimerNotFound.setInterval(5 * 60 * 1000);
    connect(&TimerNotFound, &QTimer::timeout, this,
            [this] { dialogs::ErrorReport::guard([this] { saveNotFoundReport(); }); });
    TimerDailyCsv.setInterval(60 * 1000);
    connect(&TimerDailyCsv, &QTimer::timeout, this, [this] {
        if (QDate::currentDate() != csvDay_)
            dialogs::ErrorReport::guard([this] { writeDailyCsv(); });
    });
}

HeadlessServer::~HeadlessServer() {
    dailyLog_.programStopped(QCoreApplication::applicationVersion());
}

QString HeadlessServer::programDir() const {
    return QFileInfo(options_.executablePath).absolutePath();
}

QString HeadlessServer::start() {
    VDirApp = systemFolder(options_.executablePath, options_.markerPath, options_.developerFolder);
    try {
        pricedata::BranchSelection branch(*prices_, [](const QString &) {});
        branch.LeFilialAtual(VDirApp);
        pricedata::CarregaConexao(prices_->VCon, VDirApp, QStringLiteral("Conexao.ini"));
        prices_->ConfiguraConexao(VDirApp);
    } catch (const util::Error &e) {
        return e.text();
    }
    // The checks say why to the message service, which writes it out.
    if (!pricedata::VerificaAmbiente(VDirApp, prices_->VCon.FTipoCon))
        return QStringLiteral("As verificações de início falharam em ") + VDirApp;

    // As in the window: the first load runs in the background and the scans
    // that arrive before it ends are answered when it does.
    firstLoad_.close();
    try {
        prices_->AtualizaPrecos();
    } catch (const util::Error &e) {
        dialogs::ErrorReport::report(e.text());
        priceLoadFinished();
    }

    startupStep([this] {
        const admin::Tc501Settings settings = admin::Tc501Settings::load(programDir());
        stlang = admin::LanguageTexts::load(programDir(), settings.language).stlang();
    });
    startupStep([this] {
        notFound_->load(QDir(programDir()).filePath(admin::NotFoundReport::fileName()));
        notFoundLoaded_ = true;
        const std::shared_ptr<const pricedata::PriceTable> table = prices_->table();
        notFoundDirty_ = table->isOpen() && notFound_->dropFound(*table) > 0;
        TimerNotFound.start();
    });
    csvDay_ = QDate::currentDate();
    TimerDailyCsv.start();
    startupStep([this] { loadLocalTables(); });

    if (QString error = loadLibrary(); !error.isEmpty())
        return error;
    if (QString error = startServer(); !error.isEmpty())
        return error;
    Timer1.start();
    return {};
}

void HeadlessServer::startupStep(const std::function<void()> &step) {
    try {
        step();
    } catch (const util::Error &e) {
        dialogs::ErrorReport::report(e.text());
    }
}

void HeadlessServer::loadLocalTables() {
    const QDir dir(programDir());
    for (const auto &[file, model, minRows] :
         {std::tuple{QStringLiteral("cardtab.txt"), cards_.get(), 2},
          std::tuple{QStringLiteral("images.txt"), images_.get(), 1}}) {
        const QString path = dir.filePath(file);
        if (QFileInfo(path).isFile())
            admin::replaceDataRows(*model, admin::readTableFile(path), minRows);
    }
}

QString HeadlessServer::loadLibrary() {
    try {
        library_ = options_.loadLibrary();
    } catch (const util::Error &e) {
        dailyLog_.errorShown(e.text());
        return e.text();
    }
    monitor_ = std::make_unique<terminal::ConnectedTerminalMonitor>(*library_);
    connect(monitor_.get(), &terminal::ConnectedTerminalMonitor::listChanged, this,
            &HeadlessServer::terminalsListed);
    poller_ = std::make_unique<terminal::EventPoller>(
        *library_, static_cast<terminal::TerminalEventHandler &>(*this), lamps_,
        static_cast<terminal::LogSink &>(*this));
    imageUpdates_ = std::make_unique<admin::ImageUpdatePool>(*library_, programDir());
    return {};
}

QString HeadlessServer::startServer() {
    library_->vInitialize();
    const auto version = static_cast<uint32_t>(library_->dll_version());
    appendLine(QStringLiteral("DLL Version: ") +
               QStringLiteral("%1").arg(version, 8, 16, QLatin1Char('0')).toUpper());
    if (!library_->tc_startserver()) {
        const QString reason = library_->startError();
        const QString text =
            reason.isEmpty() ? stlang.serverstartfail : stlang.serverstartfail + u'\n' + reason;
        dailyLog_.errorShown(text);
        return text;
    }
    appendLine(stlang.serverstartok);
    Timer2.start();
    return {};
}

void HeadlessServer::priceLoadFinished() {
    // The database client may have put its own signal handlers in place.
    if (options_.guardSignals)
        options_.guardSignals();
    firstLoad_.release([this](int32_t terminal, const QString &code) {
        dialogs::ErrorReport::guard([&] { AnswerBarcode(terminal, code); });
    });
}

void HeadlessServer::priceLoaded(const QString &error) {
    if (!error.isEmpty())
        return;
    const std::shared_ptr<const pricedata::PriceTable> table = prices_->table();
    dailyLog_.priceLoaded(table->size(), prices_->lastLoadDuration().count(),
                          prices_->tableFilial(),
                          table->size() > 0 ? table->tableName(0) : QString());
    if (table->isOpen() && notFound_->dropFound(*table) > 0)
        notFoundDirty_ = true;
}

void HeadlessServer::terminalsListed() {
    for (const auto &change : presence_->update(monitor_->listedTerminals(), monitor_->lines())) {
        if (change.connected)
            dailyLog_.terminalConnected(change.terminal, change.address);
        else
            dailyLog_.terminalGone(change.terminal, change.address);
    }
}

void HeadlessServer::saveNotFoundReport() {
    // A file start-up could not read is left as it is.
    if (!notFoundLoaded_ || !notFoundDirty_)
        return;
    notFound_->save(QDir(programDir()).filePath(admin::NotFoundReport::fileName()));
    notFoundDirty_ = false;
}

void HeadlessServer::writeDailyCsv() {
    const QDate today = QDate::currentDate();
    admin::writeDailyNotFoundCsv(*notFound_, DailyLog::defaultFolder(), today);
    csvDay_ = today;
}

void HeadlessServer::closeOnSignal(int signal) {
    appendLine(
        QStringLiteral("%1: o servidor é encerrado.").arg(SignalWatcher::signalName(signal)));
    Timer1.stop();
    Timer2.stop();
    prices_->TimerAtualizaPrecos()->stop();
    TimerNotFound.stop();
    TimerDailyCsv.stop();
    if (imageUpdates_)
        imageUpdates_->stop();
    // Nobody is there to read a box: the message service writes each
    // failure to the standard error and the daily log.
    startupStep([this] { saveNotFoundReport(); });
    startupStep([this] { writeDailyCsv(); });
    QCoreApplication::exit(0);
}

void HeadlessServer::appendLines(const QStringList &lines) {
    for (const QString &line : lines)
        dailyLog_.received(line);
}

void HeadlessServer::AnswerBarcode(int32_t terminal, const QString &code) {
    if (firstLoad_.hold(terminal, code))
        return;
    if (!terminal::AnswerBarcode(*library_, PriceTableSource(*prices_->table()), terminal, code)) {
        notFound_->record(code, terminal, QDateTime::currentDateTime());
        notFoundDirty_ = true;
    }
}

void HeadlessServer::AnswerCardCode(int32_t terminal, const QString &code) {
    terminal::AnswerCardCode(*library_, ModelCards(*cards_), terminal, code);
}

void HeadlessServer::StartImageUpdate(int32_t terminal) {
    // The worker gets the identifier by value and its own copy of the list.
    imageUpdates_->request(terminal, admin::copyImageList(*images_));
}

// Configuration records answer an operator's request in the window; nobody
// asks for them here.
void HeadlessServer::ParamReceived(const TParamRec &) {}
void HeadlessServer::UpdConfigReceived(const TUpdConfigRec &) {}
void HeadlessServer::WlanConfigReceived(const TWlanConfigRec &) {}
void HeadlessServer::MacAddrReceived(const TMacAddrRec &) {}
void HeadlessServer::ConfigReceived(const TConfigRec &) {}

} // namespace app
