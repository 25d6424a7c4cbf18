#pragma once
// The server program installed in a system folder as in a shop: the program,
// the terminal library and its settings copied beside the management
// program, started on a free terminal port with its own files (single-instance
// lock, session-start entry) in a private folder, and stopped when this ends.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

// How ServerProgram starts the program.
struct ServerLaunch {
    QStringList arguments; // "--headless" also installs servidor-varev-headless
    // DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed from its environment.
    bool noDisplay = false;
    // GerenciadorMORV.exe beside it, as the start-up checks want.
    bool managementProgram = true;
    // Its standard error kept for errors() instead of passed on.
    bool keepErrors = false;
};

class ServerProgram {
public:
    // `systemFolder` ends with '/'; the program's files come from `binDir`.
    ServerProgram(const QString &systemFolder, const QString &binDir);
    ~ServerProgram();
    ServerProgram(const ServerProgram &) = delete;
    ServerProgram &operator=(const ServerProgram &) = delete;

    using Launch = ServerLaunch;

    // Installs and starts the program and waits until it takes terminals, at
    // most `timeoutMs`; returns the error, empty when it listens.
    QString start(int timeoutMs, const Launch &launch = {});
    // What the program wrote to its standard error (with Launch::keepErrors).
    QString errors();

    quint16 port() const { return port_; }
    // The running program (its id, to signal it; its end, to wait for).
    QProcess &process() { return process_; }
    // A folder of this run's own, for the callers' files too.
    QString privatePath(const QString &name) const { return home_.filePath(name); }

private:
    QString folder_;
    QString binDir_;
    QTemporaryDir home_;
    QProcess process_;
    quint16 port_ = 0;
};

} // namespace testing_support
