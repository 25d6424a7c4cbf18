/*
 * Builds the terminal library from the platform's default file name, in the folder of the running
 * executable.
 */
#include "InstalledLibrary.h"

#include "terminal/DynamicTerminalLibrary.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

std::shared_ptr<terminal::TerminalLibrary> loadInstalledLibrary() {
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(terminal::DynamicTerminalLibrary::defaultFileName());
    return std::make_shared<terminal::DynamicTerminalLibrary>(path);
}

} // namespace app
