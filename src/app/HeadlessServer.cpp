/*
 * Plays the host role for ServerCore without a window. It owns the card and picture tables, fills
 * them from saved files when those exist, reads the language named by the settings, and sends
 * start-up and save errors to the error report and failed starts to the daily log. start() runs
 * the core's start-up and turns its outcome into a single text, which is empty while serving.
 */
#include "HeadlessServer.h"

#include "DailyLog.h"
#include "admin/LanguageTexts.h"
#include "admin/StringGridModel.h"
#include "admin/TableEditing.h"
#include "admin/Tc501Settings.h"
#include "dialogs/ErrorReport.h"
#include "pricedata/BranchSelection.h"
#include "pricedata/PriceService.h"
#include "util/Error.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace app {

namespace {

// The card table's rows as the card reply reads them.
class ModelCards final : public terminal::CardSource {
public:
    // Holds a reference, so the model must outlive it. HeadlessServer declares cardTable_ before
    // cards_, which builds the table first and destroys it last.
    explicit ModelCards(const admin::StringGridModel &model)
        : model_(model) {}
    int rowCount() const override { return model_.rowCount(); }
    QString cell(int row, int column) const override { return model_.text(row, column); }

private:
    const admin::StringGridModel &model_;
};

// A table with its column titles in row 0 and no data row yet.
std::unique_ptr<admin::StringGridModel> titledTable(admin::LocalTable table) {
    auto model = std::make_unique<admin::StringGridModel>(1, true);
    // Row 0 gets one title for each of the model's Columns, so tableTitles must yield at least
    // that many entries.
    const admin::GridRow titles = admin::tableTitles(table);
    for (int column = 0; column < admin::StringGridModel::Columns; ++column)
        model->setText(0, column, titles[std::size_t(column)]);
    return model;
}

} // namespace

// dailyLog_ is declared first, so options.dailyLog is read before options is moved into the core.
// core_ is built last, after the tables and the card source it is handed through the host.
HeadlessServer::HeadlessServer(ServerCoreOptions options)
    : dailyLog_(*options.dailyLog)
    , cardTable_(titledTable(admin::LocalTable::Card))
    , cards_(std::make_unique<ModelCards>(*cardTable_))
    , images_(titledTable(admin::LocalTable::Images))
    , core_(std::make_unique<ServerCore>(std::move(options), static_cast<ServerHost &>(*this),
                                         nullptr)) {}

HeadlessServer::~HeadlessServer() = default;

QString HeadlessServer::start() {
    try {
        // A Serving result gives empty text. Any other result gives the core's stored failure, and
        // a util::Error thrown during start-up gives its own text.
        return core_->start() == ServerCore::Started::Serving ? QString() : core_->startFailure();
    } catch (const util::Error &e) {
        return e.text();
    }
}

void HeadlessServer::systemFolderFound(const QString &systemFolder) {
    // Built on the core's price service with a callback that discards every text it is given; it
    // lives only for this one call.
    pricedata::BranchSelection branch(core_->prices(), [](const QString &) {});
    branch.LeFilialAtual(systemFolder);
}

void HeadlessServer::loadSettings() {
    languageFile_ = admin::Tc501Settings::load(core_->programDir()).language;
}

void HeadlessServer::loadLanguage() {
    core_->stlang = admin::LanguageTexts::load(core_->programDir(), languageFile_).stlang();
}

void HeadlessServer::loadLocalTables() {
    const QString folder = core_->programDir();
    // A table is restored only when its file exists in the program folder. When the file is
    // missing, the table keeps just the titled row from construction.
    for (const auto &[table, model] : {std::pair{admin::LocalTable::Card, cardTable_.get()},
                                       std::pair{admin::LocalTable::Images, images_.get()}}) {
        if (QFileInfo(QDir(folder).filePath(admin::tableFileName(table))).isFile())
            admin::restoreTable(*model, table, folder);
    }
}

// The message service of this program writes every report to the standard
// error and the daily log.
void HeadlessServer::startupError(const QString &text) {
    dialogs::ErrorReport::report(text);
}

void HeadlessServer::timedSaveFailed(const QString &text) {
    dialogs::ErrorReport::report(text);
}

// main() prints the reason start() returns.
void HeadlessServer::startFailed(const QString &text, dialogs::BoxIcon) {
    dailyLog_.errorShown(text);
}

const terminal::CardSource &HeadlessServer::cards() const {
    return *cards_;
}

admin::ImageList HeadlessServer::imageList() const {
    return admin::copyImageList(*images_);
}

} // namespace app
