/*
 * Runs net from the search path, or returns at once when it is not found; QProcess::execute waits
 * for the command and its exit code is discarded.
 */
#include "FolderShare.h"

#include <QProcess>
#include <QStandardPaths>

namespace util::platform {

void shareFolder(const QString &folder, const QString &name) {
    const QString net = QStandardPaths::findExecutable(QStringLiteral("net"));
    if (net.isEmpty())
        return;
    QProcess::execute(net, {QStringLiteral("usershare"), QStringLiteral("add"), name, folder});
}

} // namespace util::platform
