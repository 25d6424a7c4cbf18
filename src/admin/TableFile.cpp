/*
 * Saves a grid's data rows to a table file and parses such files back into grid rows. Saving
 * encodes each row as windows-1252 cells followed by "|" and gathers the lines into a buffer that
 * is written to a QSaveFile in large pieces; the target is replaced only when the file is
 * committed. Reading loads the whole file, then splits and decodes it line by line.
 */
#include "TableFile.h"

#include "util/Ansi.h"
#include "util/Error.h"
#include "util/Lines.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace admin {

namespace {

// The buffer size at which a save writes out, 1 MiB.
constexpr qsizetype FlushBytes = 1 << 20;

QString saveError(const QString &path, const QString &reason) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason);
}

} // namespace

void SaveGridToFile(const QString &path, const StringGridModel &grid) {
    QSaveFile file(path);
    // Without the fallback, a folder where QSaveFile cannot make its temporary file fails the
    // open, and the target is never overwritten in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw util::Error(saveError(path, file.errorString()));
    // Rows are formatted a buffer at a time: a million-row grid is never
    // copied whole into memory.
    QByteArray buffer;
    // The reserve sits a little above the mark because a whole line is added before the size is
    // checked.
    buffer.reserve(FlushBytes + 4096);
    // A short write throws before commit; QSaveFile discards its temporary file when destroyed
    // uncommitted, so the old file stays.
    const auto flush = [&] {
        if (file.write(buffer) != buffer.size())
            throw util::Error(saveError(path, file.errorString()));
        buffer.clear();
    };
    util::AnsiEncoder encoder;
    QByteArray line;
    // Row 0 is the title row and is never saved.
    for (int row = 1; row < grid.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < StringGridModel::Columns; ++column) {
            line += encoder.encode(grid.text(row, column));
            line += '|';
        }
        // A row with three empty cells is left out of the file.
        if (line == "|||")
            continue;
        buffer += line;
        buffer += "\r\n";
        if (buffer.size() >= FlushBytes)
            flush();
    }
    // This writes whatever is left below the mark, possibly nothing when every row was empty.
    flush();
    if (!file.commit())
        throw util::Error(saveError(path, file.errorString()));
}

// Example: "123|Tea|2,50|" loses its last "|" and splits into three fields; "123|A|B|2,50" gives
// "123", "A|B" and "2,50"; "123|Tea" leaves the price empty; a line holding only "|" is skipped.
std::vector<GridRow> parseTableFile(QByteArrayView bytes) {
    std::vector<GridRow> rows;
    util::AnsiDecoder decoder;
    util::forEachLine(bytes, [&](QByteArrayView line) {
        if (line.endsWith('|'))
            line.chop(1);
        if (line.isEmpty())
            return;
        // One decoder serves every line; the line is non-empty here, so the split yields at least
        // one field for first().
        const QStringList fields = decoder.decode(line).split(QLatin1Char('|'));
        GridRow row;
        row[0] = fields.first();
        if (fields.size() == 2) {
            row[1] = fields[1];
        } else if (fields.size() > 2) {
            row[1] = fields.mid(1, fields.size() - 2).join(QLatin1Char('|'));
            row[2] = fields.last();
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

std::vector<GridRow> readTableFile(const QString &path) {
    QFile file(path);
    // Existence is checked first, so a missing path or a folder gets its own message rather than
    // an open error.
    if (!QFileInfo(path).isFile())
        throw util::Error(QStringLiteral("O arquivo %1 não existe.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw util::Error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    return parseTableFile(file.readAll());
}

} // namespace admin
