#pragma once
// The server's own log: one UTF-8 file a day in logs/ beside the program
// (servidor-AAAA-MM-DD.log), those of the last 30 days kept, written by a
// thread of its own so that a caller never waits for the disk.

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace app {

// Where the log's bytes go. Called on the log's writer thread only.
class LogFileWriter {
public:
    virtual ~LogFileWriter() = default;
    // Appends the bytes to the file at `path`, creating it when missing,
    // whole or not at all. On failure returns false with the reason set.
    virtual bool append(const QString &path, const QByteArray &bytes, QString &reason) = 0;
};

// The real files: the day's file is kept open between appends, and a failed
// append cuts the file back to its length before it.
std::unique_ptr<LogFileWriter> makeFileWriter();

struct DailyLogOptions {
    // Milliseconds since the epoch, called from the writing threads and from
    // the log's own thread; the current time unless a test sets it.
    std::function<qint64()> clock;
    // The real files unless a test sets it.
    std::unique_ptr<LogFileWriter> writer;
    // Lines waiting for the writer; beyond them lines are dropped and counted.
    int queueLines = 65536;
    // Days whose files are kept, today among them.
    int daysKept = 30;
    // How long written lines may wait before they go to the file.
    std::chrono::milliseconds flushInterval{100};
    // After a failed write, how long until the next try.
    std::chrono::milliseconds retryInterval{10000};
    // How long the destructor waits for the last lines to be written.
    std::chrono::milliseconds stopWait{2000};
};

class DailyLog : public QObject {
    Q_OBJECT
public:
    // What a line is about: a short tag after its time.
    enum class Kind {
        Plain,     // no tag
        Program,   // start and stop
        PriceLoad, // each price load
        Error,     // an error the operator was shown
        Terminal,  // terminals connected and gone
        Database,  // the database lost and back
        Received,  // a line of the received log
        Log,       // the log's own notes: lines dropped, writing failed and back
    };

    // Starts the writer thread; folder is made when the first line is
    // written. Files of days before the last `daysKept` are deleted at start
    // and at each day change.
    explicit DailyLog(const QString &folder, DailyLogOptions options = {});
    // Writes what is queued and stops, waiting at most `stopWait`.
    ~DailyLog() override;

    // logs/ in the program's folder.
    static QString defaultFolder();
    // servidor-AAAA-MM-DD.log
    static QString fileName(QDate day);

    // Queues one line stamped with the clock's time. Never waits for the
    // disk: when the queue is full the line is dropped and counted, and the
    // log says how many once it can. Safe from any thread.
    void write(const QString &text) { write(Kind::Plain, text); }
    void write(Kind kind, const QString &text);

    // The lines the server's life asks for; the callers compose the details.
    void programStarted(const QString &version) {
        write(Kind::Program, QStringLiteral("início, versão %1").arg(version));
    }
    void programStopped(const QString &version) {
        write(Kind::Program, QStringLiteral("fim, versão %1").arg(version));
    }
    void priceLoaded(qsizetype rows, qint64 milliseconds, const QString &branch,
                     const QString &table) {
        write(Kind::PriceLoad, QStringLiteral("%1 linhas em %2 ms, filial %3, tabela %4")
                                   .arg(rows)
                                   .arg(milliseconds)
                                   .arg(branch, table));
    }
    void errorShown(const QString &text) { write(Kind::Error, text); }
    void terminalConnected(int32_t terminal, const QString &address) {
        write(Kind::Terminal, QStringLiteral("%1 conectado, %2").arg(terminal).arg(address));
    }
    void terminalGone(int32_t terminal, const QString &address) {
        write(Kind::Terminal, QStringLiteral("%1 desconectado, %2").arg(terminal).arg(address));
    }
    void databaseLost(const QString &reason) {
        write(Kind::Database, QStringLiteral("sem conexão: %1").arg(reason));
    }
    void databaseBack() { write(Kind::Database, QStringLiteral("conexão restabelecida")); }
    void received(const QString &line) { write(Kind::Received, line); }

    // Lines dropped so far because the queue was full.
    qint64 droppedLines() const;

Q_SIGNALS:
    // Writing failed (full disk, no permission): once until it works again.
    // Emitted on the thread the log lives in; `text` is for the operator.
    void writeFailed(const QString &text);
    // Writing works again after a failure: once.
    void writeRecovered(const QString &text);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace app
