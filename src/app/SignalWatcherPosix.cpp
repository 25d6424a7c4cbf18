/*
 * The POSIX side of SignalWatcher. A socket pair serves as the self-pipe: onSignal writes the
 * signal number as one byte to its write end, and a QSocketNotifier on the read end calls readPipe
 * from the event loop, which emits signalReceived. The ends live in a file-scope array, so the
 * constructor refuses a second watcher while one is open, and the destructor resets them.
 */
#include "SignalWatcher.h"

#include "util/Error.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

constexpr std::array Signals{SIGTERM, SIGINT, SIGHUP};

// The self-pipe: [0] read by the event loop, [1] written by the handler.
int pipeEnds[2] = {-1, -1};

// Runs in signal context, so it calls only write, which is async-signal-safe, and it restores
// errno so the interrupted code sees its own value.
void onSignal(int signal) {
    const int saved = errno;
    // SIGTERM, SIGINT and SIGHUP fit in a byte, so readPipe gets each number back unchanged.
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up; nothing else is safe to do here.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalWatcher::SignalWatcher(QObject *parent)
    : QObject(parent) {
    if (pipeEnds[0] >= 0)
        throw util::Error(QStringLiteral("Only one signal watcher may exist."));
    // SOCK_CLOEXEC keeps both ends out of programs this process executes; the write end is then
    // made non-blocking so the handler never waits on a full buffer.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        throw util::Error(QStringLiteral("Cannot make the signal pipe: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    ::fcntl(pipeEnds[1], F_SETFL, ::fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatcher::readPipe);
}

SignalWatcher::~SignalWatcher() {
    struct sigaction current {};
    // Only handlers still pointing at onSignal are reset to SIG_DFL; one that something else
    // installed is left in place.
    for (int signal : Signals)
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == &onSignal)
            ::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // Marks the pipe closed so that a later watcher can be constructed.
    pipeEnds[0] = pipeEnds[1] = -1;
}

int SignalWatcher::ensureInstalled() {
    int installed = 0;
    for (int signal : Signals) {
        struct sigaction current {};
        // Already ours, so it is not counted: the result is 0 when nothing replaced the handlers,
        // or 2 after SIGINT and SIGTERM were taken over.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == &onSignal)
            continue;
        struct sigaction action {};
        action.sa_handler = &onSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls are restarted instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, &action, nullptr) == 0)
            ++installed;
    }
    return installed;
}

QString SignalWatcher::signalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QString::number(signal);
    }
}

void SignalWatcher::readPipe() {
    unsigned char byte = 0;
    // One byte is read per activation; any bytes still waiting keep the notifier firing and are
    // read on later activations.
    if (::read(pipeEnds[0], &byte, 1) == 1)
        Q_EMIT signalReceived(byte);
}

} // namespace app
