// Program entry: one server per machine, the main window with its start-up
// sequence, then the message loop until the window closes. With --headless
// the program without a window beside it takes over, before anything needs a
// display.

#include "DailyLog.h"
#include "LoggedMessages.h"
#include "SignalWatcher.h"
#include "SingleInstance.h"
#include "TFPrincipal.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/TFMsg.h"
#include "dialogs/TFMsgService.h"
#include "dialogs/TFProgressos.h"
#include "util/gui/FolderDialogChooser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <cstring>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <string>
#include <unistd.h>
#endif

namespace {

// Replaces this process with servidor-varev-headless from the same folder,
// with the same arguments; returns only when that fails.
void execHeadless(char *argv[]) {
#ifdef Q_OS_UNIX
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "servidor-varev --headless: /proc/self/exe: %s\n",
                     std::strerror(errno));
        return;
    }
    std::string program(self, std::size_t(length));
    program = program.substr(0, program.rfind('/') + 1) + "servidor-varev-headless";
    argv[0] = program.data();
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "servidor-varev --headless: %s: %s\n", program.c_str(),
                 std::strerror(errno));
#else
    (void)argv;
    std::fputs("servidor-varev --headless: only on Linux\n", stderr);
#endif
}

} // namespace

int main(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            execHeadless(argv);
            return 1;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varev Udivur MORV"));
    QApplication::setApplicationVersion(QStringLiteral(PS_VERSION));
    // The window hides to the tray: hiding it must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    app::SingleInstance instance(QStringLiteral("servidor-varev-udivur"));
    if (!instance.acquire()) {
        std::fputs("O servidor já está em execução: a janela dele foi trazida à frente.\n", stderr);
        return 0;
    }

    // The daily log in logs/ beside the program, from the start to the end:
    // every error shown goes to it too.
    app::DailyLog dailyLog(app::DailyLog::defaultFolder());

    // The message dialog, the progress window and the folder chooser, each
    // created once and reused until the program ends.
    dialogs::TFMsg FMsg;
    FMsg.setPastaPrograma(QApplication::applicationDirPath());
    dialogs::TFMsgService shownMessages(FMsg);
    app::LoggedMessages messages(shownMessages, dailyLog);
    dialogs::setMessages(&messages);
    dialogs::TFProgressos FProgressos;
    util::FolderDialogChooser folderChooser;
    util::setFolderChooser(&folderChooser);

    // The error report's box: one at a time, counting what arrives while open.
    QPointer<QMessageBox> openBox;
    dialogs::ErrorReport::setPresenter({[&openBox, &dailyLog](const QString &text) {
                                            dailyLog.errorShown(text);
                                            QMessageBox box(QMessageBox::Critical,
                                                            QApplication::applicationName(), text,
                                                            QMessageBox::Ok);
                                            openBox = &box;
                                            box.exec();
                                        },
                                        [&openBox](const QString &text) {
                                            if (openBox)
                                                openBox->setText(text);
                                        }});

    app::TFPrincipalOptions options = app::TFPrincipalOptions::standard();
    options.dailyLog = &dailyLog;
#ifdef Q_OS_UNIX
    // SIGTERM, SIGINT and SIGHUP close the program in order; the handlers go
    // in once the database client has put its own in place, and back after.
    app::SignalWatcher signalWatcher;
    options.guardSignals = [&signalWatcher] {
        signalWatcher.ensureInstalled();
    };
#endif
    app::TFPrincipal window(std::move(options));
#ifdef Q_OS_UNIX
    signalWatcher.ensureInstalled();
    QObject::connect(&signalWatcher, &app::SignalWatcher::signalReceived, &window,
                     [&window](int signal) { window.core().closeOnSignal(signal); });
#endif
    // The end of the session saves what a close saves.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window] { window.saveCloseTimeFiles(); });
    QObject::connect(&instance, &app::SingleInstance::activationRequested, &window,
                     [&window] { window.RestauraDaBandeja(); });
    window.show();
    return application.exec();
}
