/*
 * Starts net in a console of its own and blocks, with no time limit, until it ends.
 */
#include "FolderShare.h"

#include <QProcess>
#include <windows.h>

namespace util::platform {

void shareFolder(const QString &folder, const QString &name) {
    QProcess process;
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NEW_CONSOLE;
        // Clearing STARTF_USESTDHANDLES lets the new console keep its own standard handles instead
        // of QProcess's pipes.
        arguments->startupInfo->dwFlags &= ~DWORD(STARTF_USESTDHANDLES);
    });
    process.start(QStringLiteral("net"), {QStringLiteral("share"), name + u'=' + folder});
    process.waitForFinished(-1);
}

} // namespace util::platform
