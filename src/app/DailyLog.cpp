/*
 * Writes the server's log lines through a background thread, one file per day. A call to write
 * stamps the line with the clock and puts it on a bounded queue under a mutex. When the queue
 * reaches a quarter of its capacity, write wakes the thread; otherwise the thread wakes each flush
 * interval. The thread moves the queue into its pending list, formats each line with its time and
 * tag, and appends it to its day's file through a LogFileWriter, pruning old day files once per
 * day. While writing fails, it keeps the unwritten lines and retries at the retry interval;
 * callers then drop lines and count them. Failure and recovery reach the log as queued signals.
 * Destruction stops the thread, waiting at most stopWait.
 */
#include "DailyLog.h"

#include "util/DatedFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace app {

namespace {

const QString FilePrefix = QStringLiteral("servidor-");
const QString FileSuffix = QStringLiteral(".log");

// Keeps one file open across appends and reopens it when the day's path changes.
class FileAppender : public LogFileWriter {
public:
    // The file is opened unbuffered, so each write goes straight to the file system; any open or
    // write failure returns false with the reason.
    bool append(const QString &path, const QByteArray &bytes, QString &reason) override {
        // A file deleted or renamed while open (an operator freeing space) is
        // made again rather than written on unseen.
        if (file_.isOpen() && (file_.fileName() != path || !QFileInfo::exists(path)))
            file_.close();
        if (!file_.isOpen()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            file_.setFileName(path);
            if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
                reason = file_.errorString();
                return false;
            }
        }
        // The size before the write, kept so that a short write can be cut back to it.
        const qint64 before = file_.size();
        if (file_.write(bytes) == bytes.size())
            return true;
        reason = file_.errorString();
        // No part of a line stays behind: the next try writes it whole.
        file_.resize(before);
        file_.close();
        return false;
    }

private:
    QFile file_;
};

// One queued line: the clock's milliseconds at write(), its kind and its raw text.
struct Entry {
    qint64 ms;
    DailyLog::Kind kind;
    QString text;
};

// Plain lines carry no tag, only the time.
QLatin1StringView tagOf(DailyLog::Kind kind) {
    switch (kind) {
    case DailyLog::Kind::Plain:
        break;
    case DailyLog::Kind::Program:
        return QLatin1StringView("[programa] ");
    case DailyLog::Kind::PriceLoad:
        return QLatin1StringView("[carga] ");
    case DailyLog::Kind::Error:
        return QLatin1StringView("[erro] ");
    case DailyLog::Kind::Terminal:
        return QLatin1StringView("[terminal] ");
    case DailyLog::Kind::Database:
        return QLatin1StringView("[banco] ");
    case DailyLog::Kind::Received:
        return QLatin1StringView("[recebido] ");
    case DailyLog::Kind::Log:
        return QLatin1StringView("[registro] ");
    }
    return {};
}

// The text on one line: each line break becomes " | ", other control
// characters a space.
void appendOneLine(QString &line, const QString &text) {
    // Example: "a\r\nb\nc" becomes "a | b | c", since CR LF counts as one break; a tab is kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            line += QLatin1StringView(" | ");
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
            line += QLatin1Char(' ');
        } else {
            line += c;
        }
    }
}

} // namespace

std::unique_ptr<LogFileWriter> makeFileWriter() {
    return std::make_unique<FileAppender>();
}

// The state shared by the log object and its thread. The thread holds its own shared_ptr, so the
// state outlives a log whose thread is detached.
struct DailyLog::Shared {
    Shared(const QString &folder, DailyLogOptions &&options, DailyLog *owner);
    void run();

    // The writer thread's own parts.
    void pruneFor(qint64 ms);
    // Writes the pending lines, each to its day's file; the lines written
    // leave the list. False at the first failure, with the reason set.
    bool writePending(QString &reason);
    void formatTime(QString &line, qint64 ms, QDate &day);
    void report(bool failed, const QString &text);
    QString pathOf(QDate day) const { return QDir(folder).filePath(DailyLog::fileName(day)); }

    const QString folder;
    const std::function<qint64()> clock;
    const std::unique_ptr<LogFileWriter> writer;
    // Example: 1000 queue lines gives a wake mark of 250; 3 gives a mark of 1; zero or negative
    // values become 1.
    const std::size_t capacity;
    const std::size_t wakeAt;
    const int daysKept;
    const std::chrono::milliseconds flushInterval;
    const std::chrono::milliseconds retryInterval;
    const std::chrono::milliseconds stopWait;

    // Between the callers and the writer thread.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<Entry> queue;
    // droppedSinceTake and firstDropMs cover drops not yet noted in the file; droppedTotal counts
    // every drop and is read without the mutex.
    qint64 droppedSinceTake = 0;
    qint64 firstDropMs = 0;
    bool stopping = false;
    bool finished = false;
    std::atomic<qint64> droppedTotal{0};

    // Where failures and recoveries are reported; cleared when the log goes.
    std::mutex ownerMutex;
    // Read and cleared only under ownerMutex.
    DailyLog *owner;

    // The writer thread's alone.
    std::vector<Entry> pending;
    // The day whose old files were last pruned.
    QDate prunedFor;
    // The second last formatted, with its local day and "HH:mm:ss." text, so lines within one
    // second format the time once.
    qint64 secondCached = -1;
    QDate dayCached;
    QString timeCached;

    std::thread thread;
};

DailyLog::Shared::Shared(const QString &folder, DailyLogOptions &&options, DailyLog *owner)
    : folder(folder)
    , clock(options.clock ? std::move(options.clock)
                          : [] { return QDateTime::currentMSecsSinceEpoch(); })
    , writer(options.writer ? std::move(options.writer) : makeFileWriter())
    , capacity(std::size_t(std::max(options.queueLines, 1)))
    , wakeAt(std::max<std::size_t>(capacity / 4, 1))
    , daysKept(std::max(options.daysKept, 1))
    , flushInterval(options.flushInterval)
    , retryInterval(options.retryInterval)
    , stopWait(options.stopWait)
    , owner(owner) {
    // Room for a whole queue and the log's two notes (lines dropped, writing
    // back): neither side allocates while lines flow.
    queue.reserve(capacity + 2);
    pending.reserve(capacity + 2);
}

// At most one prune per local calendar day of `ms`, keeping daysKept days of files.
void DailyLog::Shared::pruneFor(qint64 ms) {
    const QDate today = QDateTime::fromMSecsSinceEpoch(ms).date();
    if (today == prunedFor)
        return;
    prunedFor = today;
    util::pruneDatedFiles(folder, FilePrefix, FileSuffix, daysKept, today);
}

void DailyLog::Shared::formatTime(QString &line, qint64 ms, QDate &day) {
    // Floor division keeps the milliseconds part between 0 and 999: ms -1 gives second -1 and
    // millis 999; ms 1234 gives second 1 and "234".
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    if (second != secondCached) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(second * 1000);
        secondCached = second;
        dayCached = local.date();
        timeCached = local.time().toString(QStringLiteral("HH:mm:ss."));
    }
    day = dayCached;
    line += timeCached;
    line += QString::number(ms - second * 1000).rightJustified(3, QLatin1Char('0'));
    line += QLatin1Char(' ');
}

bool DailyLog::Shared::writePending(QString &reason) {
    QByteArray bytes;
    QString line;
    QDate bytesDay;
    std::size_t written = 0; // lines already in a file
    std::size_t i = 0;
    const auto flush = [&] {
        if (bytes.isEmpty())
            return true;
        if (!writer->append(pathOf(bytesDay), bytes, reason))
            return false;
        bytes.clear();
        // Inside the loop, i is the first line not yet in bytes, so every earlier line is now in a
        // file; at the final flush, i equals pending.size().
        written = i;
        return true;
    };
    bool ok = true;
    for (; i < pending.size(); ++i) {
        const Entry &entry = pending[i];
        line.clear();
        QDate day;
        formatTime(line, entry.ms, day);
        line += tagOf(entry.kind);
        appendOneLine(line, entry.text);
        line += QLatin1Char('\n');
        if (day != bytesDay && !(ok = flush()))
            break;
        bytesDay = day;
        bytes += line.toUtf8();
    }
    if (ok)
        ok = flush();
    // Only lines already in a file leave; the rest are tried again on the next round.
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(written));
    return ok;
}

void DailyLog::Shared::report(bool failed, const QString &text) {
    std::lock_guard guard(ownerMutex);
    if (!owner)
        return;
    // Delivered on the log's own thread; dropped with the log when it goes first.
    QMetaObject::invokeMethod(
        owner,
        [log = owner, failed, text] {
            if (failed)
                Q_EMIT log->writeFailed(text);
            else
                Q_EMIT log->writeRecovered(text);
        },
        Qt::QueuedConnection);
}

// The failure state lives only on this thread's stack; failedAtMs and failure feed the recovery
// note.
void DailyLog::Shared::run() {
    bool failing = false;
    QString failure;
    qint64 failedAtMs = 0;
    auto nextTry = std::chrono::steady_clock::now();
    pruneFor(clock());
    std::unique_lock lock(mutex);
    for (;;) {
        // While failing, only a stop ends the wait early; new lines wait for the next try.
        if (failing)
            wake.wait_until(lock, nextTry, [&] { return stopping; });
        else
            wake.wait_for(lock, flushInterval, [&] { return stopping || queue.size() >= wakeAt; });
        const bool stop = stopping;
        // The queue moves to the pending lines. While writing fails, lines
        // still unwritten stay pending and only what fits beside them is
        // taken: the queue fills and the callers drop and count the rest.
        if (pending.empty()) {
            std::swap(queue, pending);
        } else {
            // Example: capacity 100 with 70 lines pending leaves room for 30; of 50 queued lines,
            // 30 move, and the 20 left in the queue leave callers 80 places.
            const std::size_t room = capacity - std::min(capacity, pending.size());
            const auto end = queue.begin() + std::ptrdiff_t(std::min(room, queue.size()));
            std::move(queue.begin(), end, std::back_inserter(pending));
            queue.erase(queue.begin(), end);
        }
        // The drop note is added only once the queue is emptied, after the lines taken with it,
        // and is stamped with the first drop's time.
        if (queue.empty() && droppedSinceTake > 0) {
            pending.push_back(
                {firstDropMs, Kind::Log,
                 QStringLiteral("%1 linhas perdidas: fila cheia").arg(droppedSinceTake)});
            droppedSinceTake = 0;
        }
        // The file is written without the mutex, so callers of write are not held up by the file
        // system.
        lock.unlock();

        const qint64 now = clock();
        pruneFor(now);
        QString reason;
        bool ok = writePending(reason);
        // On recovery, a note with the failure's time and reason is added and written at once.
        if (ok && failing) {
            failing = false;
            const QString when =
                QDateTime::fromMSecsSinceEpoch(failedAtMs).toString(QStringLiteral("HH:mm:ss"));
            pending.push_back({now, Kind::Log,
                               QStringLiteral("a gravação voltou a funcionar; falhou às %1: %2")
                                   .arg(when, failure)});
            report(false, QStringLiteral("O registro do servidor voltou a ser gravado em %1.")
                              .arg(QDir::toNativeSeparators(folder)));
            ok = writePending(reason);
        }
        // Only the first failure of a run is reported; later failures stay silent until writing
        // succeeds.
        if (!ok && !failing) {
            failing = true;
            failure = reason;
            failedAtMs = now;
            report(true, QStringLiteral("Não foi possível gravar o registro do servidor em %1: %2. "
                                        "O servidor continua e tenta gravá-lo de novo.")
                             .arg(QDir::toNativeSeparators(folder), reason));
        }
        if (failing)
            nextTry = std::chrono::steady_clock::now() + retryInterval;

        lock.lock();
        // At the stop: one last round for what came in meanwhile, then out.
        if (stop && (failing || queue.empty()))
            break;
    }
    // This is set under the mutex, so the destructor's predicate sees it.
    finished = true;
    lock.unlock();
    done.notify_all();
}

DailyLog::DailyLog(const QString &folder, DailyLogOptions options)
    : shared_(std::make_shared<Shared>(folder, std::move(options), this)) {
    // The thread holds its own copy of shared_, independent of the log.
    shared_->thread = std::thread([shared = shared_] { shared->run(); });
}

DailyLog::~DailyLog() {
    Shared &s = *shared_;
    bool finished;
    {
        std::unique_lock lock(s.mutex);
        s.stopping = true;
        s.wake.notify_all();
        // The destructor waits at most stopWait for the thread's last round.
        finished = s.done.wait_for(lock, s.stopWait, [&] { return s.finished; });
    }
    {
        std::lock_guard guard(s.ownerMutex);
        // Once this is cleared, report sends nothing to a log that is going away.
        s.owner = nullptr;
    }
    // A writer stuck in the file system keeps the shared state alive on its
    // own and ends with the process.
    if (finished)
        s.thread.join();
    else
        s.thread.detach();
}

QString DailyLog::defaultFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("logs"));
}

QString DailyLog::fileName(QDate day) {
    return util::datedFileName(FilePrefix, day, FileSuffix);
}

void DailyLog::write(Kind kind, const QString &text) {
    Shared &s = *shared_;
    // The clock is read before the lock, so the stamp does not include time spent waiting for the
    // mutex.
    const qint64 ms = s.clock();
    std::unique_lock lock(s.mutex);
    if (s.queue.size() >= s.capacity) {
        if (s.droppedSinceTake++ == 0)
            s.firstDropMs = ms;
        s.droppedTotal.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    s.queue.push_back({ms, kind, text});
    // The notify fires once per fill, when the queue first reaches the mark, and outside the lock.
    if (s.queue.size() == s.wakeAt) {
        lock.unlock();
        s.wake.notify_one();
    }
}

qint64 DailyLog::droppedLines() const {
    // Relaxed order is enough for a lone counter.
    return shared_->droppedTotal.load(std::memory_order_relaxed);
}

} // namespace app
