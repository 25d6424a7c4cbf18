#pragma once
// Shares a folder on the network under a name with the system's share
// command and waits for it to end; its outcome is not reported. The folder
// and the name reach the command as arguments of their own, never through a
// shell, so blanks or shell characters in them cannot run anything else.
// Windows runs "net share NAME=FOLDER" in a console window of its own; Linux
// runs the desktop's user-share command "net usershare add NAME FOLDER" when
// the machine has it, and does nothing otherwise.

#include <QString>

namespace util::platform {

void shareFolder(const QString &folder, const QString &name);

} // namespace util::platform
