/*
 * Writes a file, creating its folder, and reads one back whole. writeFile fails the running Qt
 * test through its checks; readFile returns the marker "<missing>" instead of failing.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace testing_support {

void writeFile(const QString &path, const QByteArray &bytes) {
    // A failed check returns from this function and marks the test failed; the caller itself keeps
    // running.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    // A test comparing against expected bytes sees "<missing>" in the failure output instead of an
    // empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace testing_support
