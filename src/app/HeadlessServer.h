#pragma once
// The server without a window (servidor-varev --headless): drives the shared
// server with the card table from cardtab.txt, the picture list from
// images.txt and the language of tc501.ini; every message and error goes to
// the daily log and the standard error, none to a box.

#include "app/ServerCore.h"
#include "app/ServerHost.h"

#include <QString>
#include <memory>

namespace admin {
class StringGridModel;
} // namespace admin

namespace app {

class HeadlessServer final : private ServerHost {
public:
    // `options.dailyLog` must be set.
    explicit HeadlessServer(ServerCoreOptions options);
    ~HeadlessServer() override;

    // The start-up sequence. Returns why the server cannot serve (start-up
    // checks failed, no terminal library, its server did not start); empty
    // when the terminals are being served.
    QString start();

    ServerCore &core() { return *core_; }

private:
    void systemFolderFound(const QString &systemFolder) override;
    void loadSettings() override;
    void loadLanguage() override;
    void loadLocalTables() override;
    void startupError(const QString &text) override;
    void timedSaveFailed(const QString &text) override;
    void startFailed(const QString &text, dialogs::BoxIcon icon) override;
    const terminal::CardSource &cards() const override;
    admin::ImageList imageList() const override;

    DailyLog &dailyLog_;
    std::unique_ptr<admin::StringGridModel> cardTable_;
    std::unique_ptr<terminal::CardSource> cards_;
    std::unique_ptr<admin::StringGridModel> images_;
    // The language file tc501.ini names.
    QString languageFile_;
    // Declared last: it is gone before the tables it reads.
    std::unique_ptr<ServerCore> core_;
};

} // namespace app
