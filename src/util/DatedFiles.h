#pragma once
// Files named by their day (prefix, AAAA-MM-DD, suffix) in one folder, of
// which only those of the last few days are kept: the daily log and the
// daily not-found report under logs/.

#include <QDate>
#include <QString>

namespace util {

// "servidor-" + 2026-12-13 + ".log" gives "servidor-2026-12-13.log".
QString datedFileName(const QString &prefix, QDate day, const QString &suffix);

// The day in a name made by datedFileName with this prefix and suffix; an
// invalid date for any other name.
QDate dayOfFileName(const QString &name, const QString &prefix, const QString &suffix);

// Deletes the files of `folder` named by their day with this prefix and
// suffix whose day is `keep` or more days before `today`, so that the last
// `keep` days, today's among them, are kept. Every other file is left alone;
// a file that cannot be deleted stays until the next call. Returns how many
// were deleted.
int pruneDatedFiles(const QString &folder, const QString &prefix, const QString &suffix, int keep,
                    QDate today);

} // namespace util
