/*
 * Runs read-only queries against Firebird through the client's interface API, loaded with QLibrary
 * at first use. select() loads the master interface, attaches when needed, and hands the work to
 * Impl::run. Impl::run prepares the statement, rewrites parameter and result metadata into VARCHAR
 * and scaled INT64 shapes, fetches into one row buffer, and passes each row to the sink through a
 * Row view of that buffer. Impl's mutex guards the attachment pointer used by cancel() and
 * disconnect(); the aborted flag makes later selects fail at once. Lost-connection errors drop the
 * attachment, so the next call attaches afresh.
 */
#include "FbConnection.h"

#include "pricedata/DatabaseUnreachable.h"
#include "util/Ansi.h"
#include "util/Error.h"

#include <QFile>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cstring>
#include <firebird/Interface.h>
#include <map>
#include <vector>

namespace pricedata {

namespace {

using Firebird::FbException;
using Firebird::IMaster;
using Firebird::IStatus;
using Firebird::ThrowStatusWrapper;

using MasterFn = IMaster *(*)();

// The client library's master interface, loaded once per library for the life
// of the program: the client keeps threads of its own, so it is never
// unloaded (a QLibrary's destructor leaves the library loaded).
IMaster *clientMaster(const QString &library) {
    // Keeps the QLibrary object alive beside the master pointer it produced.
    struct Loaded {
        std::unique_ptr<QLibrary> library;
        IMaster *master;
    };
    static QMutex mutex;
    // The map is keyed by the exact string given, so only an identical name hits the cache.
    static std::map<QString, Loaded> loaded;
    QMutexLocker lock(&mutex);
    if (auto it = loaded.find(library); it != loaded.end())
        return it->second.master;
    auto lib = std::make_unique<QLibrary>(library);
    // The master interface is the client's single entry point; every other interface used here is
    // obtained from it.
    auto fn = reinterpret_cast<MasterFn>(lib->resolve("fb_get_master_interface"));
    // resolve returns null both when the library cannot be loaded and when the symbol is missing;
    // errorString tells which.
    if (!fn)
        throw util::Error(
            QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird %1: %2")
                .arg(library, lib->errorString()));
    IMaster *master = fn();
    // Only a successful load is stored, so a failed one is tried again on the next call.
    loaded.emplace(library, Loaded{std::move(lib), master});
    return master;
}

// Releases an interface of the client when it goes out of scope.
template <typename T> class Ref {
public:
    Ref() = default;
    explicit Ref(T *p)
        : p_(p) {}
    ~Ref() { reset(); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    // Assigning releases the previously held interface first.
    Ref &operator=(T *p) {
        reset();
        p_ = p;
        return *this;
    }
    void reset() {
        if (p_)
            p_->release();
        p_ = nullptr;
    }
    // Hands the pointer back without releasing it, for calls that have already released the
    // interface themselves.
    T *take() { return std::exchange(p_, nullptr); }
    T *operator->() const { return p_; }
    T *get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T *p_ = nullptr;
};

// A status for one sequence of calls, disposed at the end.
class Status {
public:
    // The wrapper turns every error status from a call into a thrown FbException.
    explicit Status(IMaster *master)
        : raw_(master->getStatus())
        , wrapper_(raw_) {}
    ~Status() { raw_->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    ThrowStatusWrapper *get() { return &wrapper_; }

private:
    IStatus *raw_;
    ThrowStatusWrapper wrapper_;
};

// The codes that mean the attachment is gone: the server stopped, restarted,
// or cannot be reached.
bool isConnectionLost(const ISC_STATUS *errors) {
    // The status vector holds pairs of kind and value, except isc_arg_cstring, which takes three
    // slots (kind, length, pointer). That is why the step is 3 there. The walk stops at
    // isc_arg_end.
    for (const ISC_STATUS *p = errors; *p != isc_arg_end;) {
        const ISC_STATUS kind = p[0];
        const ISC_STATUS value = p[1];
        if (kind == isc_arg_gds) {
            switch (value) {
            case isc_network_error:
            case isc_net_read_err:
            case isc_net_write_err:
            case isc_lost_db_connection:
            case isc_att_shutdown:
            case isc_shutdown:
                return true;
            default:
                break;
            }
        }
        if (kind == isc_arg_cstring)
            p += 3;
        else
            p += 2;
    }
    return false;
}

struct ColumnLayout {
    unsigned offset;
    unsigned nullOffset;
    // fixed4 reads the column as a scaled 64-bit integer; otherwise it is read as length-prefixed
    // text.
    bool fixed4;
    bool trimPadding; // the source was CHAR
};

constexpr unsigned charsetWin1252 = 53;
// Binding also writes a two-byte length prefix, which this limit keeps within a quint16.
constexpr qsizetype maxParameterBytes = 32765; // the longest VARCHAR

// Read-only, read committed with record versions, and nowait, so a lock conflict fails at once
// instead of waiting.
const unsigned char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_nowait};

} // namespace

bool FbConnection::Row::isNull(int column) const {
    // layout_ points at run's vector; at() throws std::out_of_range for a column outside it.
    const auto &c = static_cast<const std::vector<ColumnLayout> *>(layout_)->at(column);
    qint16 null;
    // The null indicator is a 16-bit value; any non-zero value means NULL.
    std::memcpy(&null, buffer_ + c.nullOffset, sizeof null);
    return null != 0;
}

QByteArrayView FbConnection::Row::text(int column) const {
    const auto &c = static_cast<const std::vector<ColumnLayout> *>(layout_)->at(column);
    if (isNull(column))
        return {};
    quint16 length;
    // Each text column sits in the buffer as a two-byte length followed by its bytes.
    std::memcpy(&length, buffer_ + c.offset, sizeof length);
    const char *data = reinterpret_cast<const char *>(buffer_ + c.offset + sizeof length);
    if (c.trimPadding)
        while (length > 0 && data[length - 1] == ' ')
            --length;
    return QByteArrayView(data, length);
}

qint64 FbConnection::Row::fixed4(int column) const {
    const auto &c = static_cast<const std::vector<ColumnLayout> *>(layout_)->at(column);
    if (isNull(column))
        return 0;
    qint64 value;
    // With scale -4, 12.5 arrives as 125000.
    std::memcpy(&value, buffer_ + c.offset, sizeof value);
    return value;
}

namespace {

QString abortedText() {
    return QStringLiteral("Consulta interrompida: o programa está sendo encerrado.");
}

} // namespace

struct FbConnection::Impl {
    IMaster *master = nullptr;
    mutable QMutex mutex; // guards `attachment` against cancel() from other threads
    Firebird::IAttachment *attachment = nullptr;
    // Read by run without the mutex after each fetch; set once by abort() and never cleared.
    std::atomic<bool> aborted{false};

    ~Impl() { drop(); }

    // The client's text for a failure.
    QString describe(const FbException &e) const {
        char buffer[2048];
        master->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
        // qstrnlen stops at the buffer's end if the formatted text carries no terminator.
        return util::fromAnsi(QByteArrayView(buffer, qstrnlen(buffer, sizeof buffer))).trimmed();
    }

    void attach(const FbConnectionParams &p) {
        Status st(master);
        ThrowStatusWrapper *status = st.get();
        // Ref releases the provider when attach returns; only the attachment is kept.
        Ref<Firebird::IProvider> provider(master->getDispatcher());
        Firebird::IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(
            status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        // Disposes the builder on every exit from attach, including a throw from any insert below.
        struct Dispose {
            Firebird::IXpbBuilder *b;
            ~Dispose() { b->dispose(); }
        } disposeDpb{dpb};
        dpb->insertString(status, isc_dpb_user_name, util::toAnsi(p.user).constData());
        dpb->insertString(status, isc_dpb_password, util::toAnsi(p.password).constData());
        dpb->insertString(status, isc_dpb_sql_role_name, util::toAnsi(p.role).constData());
        dpb->insertString(status, isc_dpb_lc_ctype, util::toAnsi(p.charset).constData());
        // isc_dpb_connect_timeout is in seconds, so an unreachable server fails after about 15
        // seconds.
        dpb->insertInt(status, isc_dpb_connect_timeout, 15);
        const QByteArray target = QFile::encodeName(p.connectString());
        auto *a = provider->attachDatabase(status, target.constData(), dpb->getBufferLength(status),
                                           dpb->getBuffer(status));
        // The lock covers only the store, so a slow attach does not hold up cancel() or
        // isAttached().
        QMutexLocker lock(&mutex);
        attachment = a;
    }

    // Releases the attachment without a detach of our own: used when the
    // connection is gone, where a detach could only fail.
    void drop() {
        QMutexLocker lock(&mutex);
        if (attachment)
            attachment->release();
        attachment = nullptr;
    }

    void run(const QString &sql, const QStringList &params, std::span<const Column> columns,
             const RowSink &sink, bool &gotRow) {
        Status st(master);
        ThrowStatusWrapper *status = st.get();
        Firebird::IAttachment *att = attachment;
        // Every statement gets its own transaction, ended by the rollback below.
        Ref<Firebird::ITransaction> tra(att->startTransaction(status, sizeof readTpb, readTpb));
        const QByteArray text = util::toAnsi(sql);
        Ref<Firebird::IStatement> stmt(
            att->prepare(status, tra.get(), 0, text.constData(), SQL_DIALECT_V6,
                         Firebird::IStatement::PREPARE_PREFETCH_METADATA));

        // Parameters: every one sent as windows-1252 VARCHAR.
        Ref<Firebird::IMessageMetadata> inDeclared(stmt->getInputMetadata(status));
        const unsigned paramCount = inDeclared->getCount(status);
        // The count is checked before anything is bound, so a wrong call fails with its own
        // message instead of a server error.
        if (paramCount != static_cast<unsigned>(params.size()))
            throw util::Error(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.")
                                  .arg(paramCount)
                                  .arg(params.size()));
        std::vector<QByteArray> values;
        for (const QString &v : params) {
            values.push_back(util::toAnsi(v));
            // For example, a value of 40000 bytes after conversion is refused here.
            if (values.back().size() > maxParameterBytes)
                throw util::Error(QStringLiteral("Um parâmetro do comando passa de %1 bytes.")
                                      .arg(maxParameterBytes));
        }
        Ref<Firebird::IMessageMetadata> inMeta;
        std::vector<unsigned char> inBuffer;
        if (paramCount > 0) {
            Ref<Firebird::IMetadataBuilder> b(inDeclared->getBuilder(status));
            for (unsigned i = 0; i < paramCount; ++i) {
                // Each parameter is redeclared as VARCHAR in character set 53 and sized to its own
                // bytes; the server converts it to the declared type.
                b->setType(status, i, SQL_VARYING);
                b->setSubType(status, i, 0);
                b->setScale(status, i, 0);
                b->setCharSet(status, i, charsetWin1252);
                b->setLength(status, i,
                             static_cast<unsigned>(std::max<qsizetype>(1, values[i].size())));
            }
            inMeta = b->getMetadata(status);
            inBuffer.assign(inMeta->getMessageLength(status), 0);
            for (unsigned i = 0; i < paramCount; ++i) {
                // The limit checked above keeps this cast from truncating.
                const auto length = static_cast<quint16>(values[i].size());
                unsigned char *at = inBuffer.data() + inMeta->getOffset(status, i);
                std::memcpy(at, &length, sizeof length);
                std::memcpy(at + sizeof length, values[i].constData(), length);
                // An indicator of 0 means a parameter is never sent as NULL.
                const qint16 notNull = 0;
                std::memcpy(inBuffer.data() + inMeta->getNullOffset(status, i), &notNull,
                            sizeof notNull);
            }
        }

        // Result columns, in the types the caller reads.
        Ref<Firebird::IMessageMetadata> outDeclared(stmt->getOutputMetadata(status));
        const unsigned columnCount = outDeclared->getCount(status);
        if (columnCount != columns.size())
            throw util::Error(QStringLiteral("O comando devolve %1 coluna(s); eram esperadas %2.")
                                  .arg(columnCount)
                                  .arg(columns.size()));
        std::vector<ColumnLayout> layout(columnCount);
        Ref<Firebird::IMetadataBuilder> ob(outDeclared->getBuilder(status));
        for (unsigned i = 0; i < columnCount; ++i) {
            const unsigned type = outDeclared->getType(status, i);
            layout[i].fixed4 = columns[i] == Column::Fixed4;
            // Taken from the declared type before the builder changes it, because CHAR values keep
            // their padding once read as VARCHAR.
            layout[i].trimPadding = type == SQL_TEXT;
            if (layout[i].fixed4) {
                ob->setType(status, i, SQL_INT64);
                // The server rescales the value, e.g. a NUMERIC(15,2) of 3.75 comes back as 37500.
                ob->setScale(status, i, -4);
                ob->setLength(status, i, sizeof(qint64));
            } else if (type != SQL_TEXT && type != SQL_VARYING) {
                ob->setType(status, i, SQL_VARYING);
                ob->setCharSet(status, i, charsetWin1252);
                // Numbers, dates and other non-text columns are turned into text of up to 64 bytes
                // by the server.
                ob->setLength(status, i, 64);
            } else {
                // Text columns keep their declared length and character set; only CHAR becomes
                // VARCHAR.
                ob->setType(status, i, SQL_VARYING);
            }
        }
        Ref<Firebird::IMessageMetadata> outMeta(ob->getMetadata(status));
        for (unsigned i = 0; i < columnCount; ++i) {
            // Offsets are read from the rebuilt metadata, since the changed types change the
            // message layout.
            layout[i].offset = outMeta->getOffset(status, i);
            layout[i].nullOffset = outMeta->getNullOffset(status, i);
        }
        std::vector<unsigned char> row(outMeta->getMessageLength(status));

        Ref<Firebird::IResultSet> cursor(
            stmt->openCursor(status, tra.get(), inMeta.get(),
                             inBuffer.empty() ? nullptr : inBuffer.data(), outMeta.get(), 0));
        // A single view over a single buffer: each fetch overwrites it, so a Row is valid only
        // while the sink runs.
        const Row current(row.data(), &layout);
        while (cursor->fetchNext(status, row.data()) == IStatus::RESULT_OK) {
            // Checked after each fetched row, so abort() ends a running statement at its next row.
            if (aborted.load(std::memory_order_relaxed))
                throw util::Error(abortedText());
            // Set before the sink runs, so once any row has been handed out a later lost
            // connection is not retried; a retry would feed the sink the same rows again.
            gotRow = true;
            sink(current);
        }
        cursor->close(status);
        // On success close, free and rollback release their interfaces themselves, so take() stops
        // Ref releasing them twice. If one of them throws, Ref still releases.
        cursor.take();
        stmt->free(status);
        stmt.take();
        tra->rollback(status);
        tra.take();
    }
};

FbConnection::FbConnection(FbConnectionParams params)
    : params_(std::move(params))
    , d_(std::make_unique<Impl>()) {}

FbConnection::~FbConnection() {
    disconnect();
}

void FbConnection::select(const QString &sql, const QStringList &params,
                          std::span<const Column> columns, const RowSink &sink) {
    // Checked before the client is loaded or attached.
    if (d_->aborted)
        throw util::Error(abortedText());
    if (!d_->master)
        d_->master = clientMaster(params_.clientLibrary);
    // Only an attachment that already existed before this call may be retried.
    bool reused = d_->attachment != nullptr;
    for (;;) {
        bool gotRow = false;
        try {
            if (!d_->attachment)
                d_->attach(params_);
            d_->run(sql, params, columns, sink, gotRow);
            return;
        } catch (const FbException &e) {
            const QString text = d_->describe(e);
            if (isConnectionLost(e.getStatus()->getErrors())) {
                d_->drop();
                // For example, if the server restarted between calls, the first prepare fails with
                // isc_network_error. The dead attachment is dropped, and the loop attaches again
                // and reruns once.
                if (reused && !gotRow) {
                    reused = false;
                    continue;
                }
                throw DatabaseUnreachable(text);
            }
            // Any other failure keeps the attachment for the next call.
            throw util::Error(text);
        }
    }
}

void FbConnection::cancel() {
    QMutexLocker lock(&d_->mutex);
    // Without a loaded client or an attachment there is nothing to cancel.
    if (!d_->attachment || !d_->master)
        return;
    Status st(d_->master);
    ThrowStatusWrapper *status = st.get();
    try {
        // fb_cancel_raise makes the running call on the other thread fail with a cancel error.
        // select reports that as util::Error, not as a lost connection.
        d_->attachment->cancelOperation(status, fb_cancel_raise);
    } catch (const FbException &) {
        // Nothing was running, or the server is gone: either way nothing to end.
    }
}

void FbConnection::abort() {
    // The flag is set before cancelling, so a statement between fetches still stops at its next
    // row.
    d_->aborted = true;
    cancel();
}

bool FbConnection::isAttached() const {
    QMutexLocker lock(&d_->mutex);
    return d_->attachment != nullptr;
}

void FbConnection::disconnect() {
    QMutexLocker lock(&d_->mutex);
    if (!d_->attachment)
        return;
    Status st(d_->master);
    ThrowStatusWrapper *status = st.get();
    try {
        // A successful detach also releases the interface. When it throws, release() below frees
        // the client object without a detach.
        d_->attachment->detach(status);
        d_->attachment = nullptr;
    } catch (const FbException &) {
        d_->attachment->release();
        d_->attachment = nullptr;
    }
}

} // namespace pricedata
