#pragma once
// Turns the termination signals (SIGTERM, SIGINT, SIGHUP) into a Qt signal on
// the thread that owns the watcher, through a self-pipe: the handler only
// writes the signal's number, and the work is done from the event loop. The
// Firebird client installs handlers of its own for SIGINT and SIGTERM when it
// first attaches, so ensureInstalled() is called again after database work and
// puts ours back. One watcher per process.

#include <QObject>

class QSocketNotifier;

namespace app {

class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // Installs the handlers, or puts back any that something else replaced.
    // Returns how many were (re)installed.
    int ensureInstalled();

    // The name of a signal this watcher handles ("SIGTERM").
    static QString signalName(int signal);

Q_SIGNALS:
    void signalReceived(int signal);

private:
    void readPipe();

    QSocketNotifier *notifier_ = nullptr;
};

} // namespace app
