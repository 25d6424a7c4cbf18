/*
 * Installs the server program into a system folder and runs it as a child process. start() copies
 * the program, library, settings and pictures from binDir, optionally adds an empty
 * GerenciadorMORV.exe, then launches with its own port and temporary folders in the environment.
 * It polls until the port accepts connections, the process ends or the timeout passes. The
 * destructor stops a still-running process, first politely, then by force.
 */
#include "ServerProgram.h"

#include "TestNetwork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace testing_support {

ServerProgram::ServerProgram(const QString &systemFolder, const QString &binDir)
    : folder_(systemFolder)
    , binDir_(binDir) {}

ServerProgram::~ServerProgram() {
    // Nothing to stop when start() was never called or the program has already ended.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // Ten seconds to end after terminate before it is killed; the final wait reaps the process.
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished();
}

QString ServerProgram::errors() {
    return QString::fromLocal8Bit(process_.readAllStandardError());
}

QString ServerProgram::start(int timeoutMs, const Launch &launch) {
    // The private folder backs TMPDIR and XDG_CONFIG_HOME below, so without it nothing is started.
    if (!home_.isValid())
        return QStringLiteral("no private folder: ") + home_.errorString();
    QStringList files{QStringLiteral("servidor-varev"), QStringLiteral("libsc501ger.so"),
                      QStringLiteral("termlib.ini"),    QStringLiteral("lg_eng.ini"),
                      QStringLiteral("lg_port.ini"),    QStringLiteral("upd.bmp")};
    // Every .bmp in binDir/images goes to folder/images under the same name.
    for (const QString &picture : QDir(QDir(binDir_).filePath(QStringLiteral("images")))
                                      .entryList({QStringLiteral("*.bmp")}, QDir::Files))
        files << QStringLiteral("images/") + picture;
    if (launch.arguments.contains(QStringLiteral("--headless")))
        files << QStringLiteral("servidor-varev-headless");
    // The images folder must exist before its pictures can be copied.
    if (!QDir(folder_).mkpath(QStringLiteral("images")))
        return QStringLiteral("cannot make ") + folder_ + QStringLiteral("images");
    // QFile::copy does not overwrite, so a second start() into the same folder stops at the first
    // file already there.
    for (const QString &file : files)
        if (!QFile::copy(QDir(binDir_).filePath(file), folder_ + file))
            return QStringLiteral("cannot copy ") + file + QStringLiteral(" into ") + folder_;
    QFile program(folder_ + QStringLiteral("GerenciadorMORV.exe"));
    // When no management program is wanted the open is skipped and the file is not created;
    // close() is harmless either way.
    if (launch.managementProgram && !program.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + program.fileName();
    program.close();

    port_ = freePort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program reads its terminal port from TERMLIB_PORT; it is the same port the loop below
    // waits on.
    env.insert(QStringLiteral("TERMLIB_PORT"), QString::number(port_));
    env.insert(QStringLiteral("TMPDIR"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    // In the sanitizer build the program keeps every other check, but not the
    // leak check at its exit: there the leak checker's own thread-stopping
    // tracer crashes now and then on a loaded machine ("Tracer caught signal
    // 11"), which would read as a crash of the program. Leaks are checked in
    // the tests that run the same classes in-process.
    if (const QString asan = env.value(QStringLiteral("ASAN_OPTIONS")); !asan.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":detect_leaks=0"));
    // noDisplay strips every display setting; otherwise a machine with no X11 or Wayland display
    // gets the offscreen platform so the window can still open.
    if (launch.noDisplay) {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
    } else if (!env.contains(QStringLiteral("DISPLAY")) &&
               !env.contains(QStringLiteral("WAYLAND_DISPLAY"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    process_.setProcessEnvironment(env);
    // With keepErrors only standard output is forwarded, so standard error stays buffered for
    // errors().
    process_.setProcessChannelMode(launch.keepErrors ? QProcess::ForwardedOutputChannel
                                                     : QProcess::ForwardedChannels);
    process_.start(folder_ + QStringLiteral("servidor-varev"), launch.arguments);
    if (!process_.waitForStarted())
        return QStringLiteral("servidor-varev: ") + process_.errorString();
    QElapsedTimer waited;
    waited.start();
    // Each round costs up to about 400 ms: 200 for the connection try and 200 waiting on the
    // process, which returns early if it ends; the state check then reports the exit.
    while (!listening(port_)) {
        if (process_.state() != QProcess::Running)
            return QStringLiteral("the server ended before taking terminals");
        // The timeout counts from after the process started, not from the copying.
        if (waited.elapsed() > timeoutMs)
            return QStringLiteral("the server does not take terminals");
        process_.waitForFinished(200);
    }
    return {};
}

} // namespace testing_support
