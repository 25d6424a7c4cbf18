/*
 * Builds and parses names of the form prefix, yyyy-MM-dd day, suffix. Pruning lists only the files
 * that match prefix*suffix and removes just those whose parsed day is valid and too old.
 */
#include "DatedFiles.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace util {

namespace {

const QString DayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

QString datedFileName(const QString &prefix, QDate day, const QString &suffix) {
    return prefix + day.toString(DayFormat) + suffix;
}

QDate dayOfFileName(const QString &name, const QString &prefix, const QString &suffix) {
    // Exactly ten characters of day between the two: no more, no fewer.
    if (name.size() != prefix.size() + 10 + suffix.size() || !name.startsWith(prefix) ||
        !name.endsWith(suffix))
        return {};
    const QString day = name.mid(prefix.size(), 10);
    // Only digits and dashes pass this check. QDate::fromString then rejects an impossible day
    // such as month 13.
    if (!std::all_of(day.cbegin(), day.cend(), [](QChar c) {
            return c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        }))
        return {};
    return QDate::fromString(day, DayFormat);
}

int pruneDatedFiles(const QString &folder, const QString &prefix, const QString &suffix, int keep,
                    QDate today) {
    const QDir dir(folder);
    // Keeps today and the keep - 1 days before it, with keep below 1 treated as 1. With keep 7, a
    // file six days old stays and one seven days old is deleted.
    const QDate oldestKept = today.addDays(1 - qint64(std::max(keep, 1)));
    int deleted = 0;
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files)) {
        const QDate day = dayOfFileName(name, prefix, suffix);
        // A file that fails to delete is not counted.
        if (day.isValid() && day < oldestKept && QFile::remove(dir.filePath(name)))
            ++deleted;
    }
    return deleted;
}

} // namespace util
