#pragma once
// One attachment to the Firebird database through the client's object-oriented
// API, loaded at run time. It only reads: every statement runs in its own
// read-only, read-committed transaction that is rolled back, with its
// parameters bound, never spliced into the text. Used by one thread at a time;
// cancel() may be called from any thread.

#include "pricedata/ConfiguraConexao.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <span>

namespace pricedata {

class FbConnection {
public:
    // How a result column is read.
    enum class Column {
        Text,   // windows-1252 bytes; CHAR padding removed
        Fixed4, // a 64-bit integer in ten-thousandths (NUMERIC read with scale -4)
    };

    // One fetched row; valid only during the sink call.
    class Row {
    public:
        bool isNull(int column) const;
        QByteArrayView text(int column) const; // empty when null
        qint64 fixed4(int column) const;       // 0 when null

    private:
        friend class FbConnection;
        Row(const unsigned char *buffer, const void *layout)
            : buffer_(buffer)
            , layout_(layout) {}
        const unsigned char *buffer_;
        const void *layout_;
    };
    using RowSink = std::function<void(const Row &)>;

    explicit FbConnection(FbConnectionParams params);
    ~FbConnection();
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    // Runs `sql` with `params` bound in order as windows-1252 text (the server
    // converts them to the parameters' types) and hands every row to `sink`.
    // `columns` must match the statement's result columns. Attaches first when
    // not attached. Failures raise util::Error with the client's own text; a
    // lost connection (DatabaseUnreachable) also releases the attachment, so
    // the next call attaches again. An attachment found dead before any row
    // was read (the server was restarted since) is replaced once within the
    // same call.
    void select(const QString &sql, const QStringList &params, std::span<const Column> columns,
                const RowSink &sink);

    // Asks the server to end the statement running on this attachment, if any.
    void cancel();
    // For a connection that is going away: ends the running statement at its
    // next row, and every later one at once, whatever phase it is in.
    void abort();

    bool isAttached() const;
    // Detaches (politely, when the server still answers).
    void disconnect();

private:
    struct Impl;
    FbConnectionParams params_;
    std::unique_ptr<Impl> d_;
};

} // namespace pricedata
