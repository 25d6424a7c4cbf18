// Program entry of the server without a window (servidor-varev --headless):
// one server per machine, the start-up sequence, then the event loop until a
// termination signal. Every message goes to the standard error and the daily
// log; a start that cannot serve ends with status 1 and its reason.

#include "DailyLog.h"
#include "HeadlessServer.h"
#include "SignalWatcher.h"
#include "SingleInstance.h"
#include "StderrMessages.h"
#include "dialogs/ErrorReport.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Varev Udivur MORV"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PS_VERSION));

    app::SingleInstance instance(QStringLiteral("servidor-varev-udivur"));
    if (!instance.acquire()) {
        std::fputs("O servidor já está em execução.\n", stderr);
        return 1;
    }

    app::DailyLog dailyLog(app::DailyLog::defaultFolder());
    app::StderrMessages messages(dailyLog);
    dialogs::setMessages(&messages);
    dialogs::ErrorReport::setPresenter({[&messages](const QString &text) { messages.error(text); },
                                        [](const QString &) {
                                        }});
    // A failing write is reported once by the log itself; it never stops the server.
    QObject::connect(&dailyLog, &app::DailyLog::writeFailed, &application, [](const QString &text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });

    // SIGTERM, SIGINT and SIGHUP stop the server in order; the handlers go in
    // once the database client has put its own in place, and back after.
    app::SignalWatcher signalWatcher;
    app::ServerCoreOptions options = app::ServerCoreOptions::standard();
    options.dailyLog = &dailyLog;
    options.dailyNotFoundCsv = true;
    options.guardSignals = [&signalWatcher] {
        signalWatcher.ensureInstalled();
    };
    app::HeadlessServer server(std::move(options));
    signalWatcher.ensureInstalled();
    QObject::connect(&signalWatcher, &app::SignalWatcher::signalReceived, &server.core(),
                     [&server](int signal) { server.core().closeOnSignal(signal); });

    if (const QString error = server.start(); !error.isEmpty()) {
        std::fprintf(stderr, "servidor-varev --headless: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return application.exec();
}
