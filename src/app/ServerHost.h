#pragma once
// What the server asks of the program that runs it, the main window or the
// service without a window: the steps of start-up that read the operator's
// files, where its errors go, the card and picture tables, and what the
// window shows of the server's events. Empty defaults do nothing.

#include "admin/ImageList.h"
#include "dialogs/MessageService.h"
#include "terminal/CardSource.h"
#include "termlib.h"

#include <QString>
#include <functional>

namespace app {

class ServerHost {
public:
    using Report = std::function<void(const QString &)>;

    virtual ~ServerHost() = default;

    // Start-up found the system folder (VDirApp): read the current branch.
    // Raises util::Error when it cannot.
    virtual void systemFolderFound(const QString &systemFolder) = 0;
    // Start-up's reads of the operator's files, in this order. Each raises
    // util::Error, which start-up hands to startupError and goes on.
    virtual void loadSettings() = 0;
    virtual void loadLanguage() = 0;
    virtual void loadLocalTables() = 0;
    // An error of a start-up step that does not stop the start.
    virtual void startupError(const QString &text) = 0;
    // A save that a timer made failed; the close tries it again.
    virtual void timedSaveFailed(const QString &text) = 0;
    // The terminals cannot be served: the library did not load (Critical)
    // or its server did not start (Warning).
    virtual void startFailed(const QString &text, dialogs::BoxIcon icon) = 0;

    // The card table the card replies read.
    virtual const terminal::CardSource &cards() const = 0;
    // A copy of the picture list, taken when a terminal's update starts.
    virtual admin::ImageList imageList() const = 0;

    // The library loaded (the monitor and the poller exist from now on).
    virtual void libraryLoaded() {}
    // The library's server started.
    virtual void terminalServerStarted() {}
    // A price load ended, well or not.
    virtual void pricesLoaded() {}
    // The not-found report changed.
    virtual void notFoundChanged() {}
    // The program's own saves of a close, after the server's.
    virtual void saveOperatorFiles(const Report &) {}

    // Configuration records a terminal sent back.
    virtual void ParamReceived(const TParamRec &) {}
    virtual void UpdConfigReceived(const TUpdConfigRec &) {}
    virtual void WlanConfigReceived(const TWlanConfigRec &) {}
    virtual void MacAddrReceived(const TMacAddrRec &) {}
    virtual void ConfigReceived(const TConfigRec &) {}
};

} // namespace app
