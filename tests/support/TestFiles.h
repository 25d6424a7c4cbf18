#pragma once
// Writing and reading whole files in tests.

#include <QByteArray>
#include <QString>

namespace testing_support {

// Writes the bytes, making the file's folder first; fails the running test
// when the file cannot be written.
void writeFile(const QString &path, const QByteArray &bytes);

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace testing_support
