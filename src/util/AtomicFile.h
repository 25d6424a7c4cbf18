#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside
// the target, which is then renamed over it. A failure raises util::Error and
// leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace util {

void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace util
