#pragma once
// Start-with-the-session and other shortcuts: CriaAtalho makes or overwrites
// a shortcut to a program in one of the user's special folders. On Windows a
// shell link in the folder the registry names; elsewhere a .desktop entry in
// the matching XDG folder (kind 6, Startup, is the XDG autostart folder).

#include <QString>

namespace app {

// Creates or overwrites the shortcut; returns the file written. Raises
// util::Error when the shortcut cannot be made.
QString CriaAtalho(const QString &target, const QString &workingFolder, int folderKind,
                   const QString &linkName);

} // namespace app
