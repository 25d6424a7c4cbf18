#pragma once
// Tells a developer's machine from a shop's: a marker INI file at a fixed
// path whose [Geral] chaveIdent holds the marker text. Such a machine gets the
// compact window and a fixed system folder.

#include <QString>

namespace app {

// The fixed marker file of this platform:
//   Windows: C:\SistemaMORV\Desenvolvimento\marcador.ini
//   others:  /etc/sistema-morv/desenvolvimento/marcador.ini
QString defaultMarkerPath();

// The marker text that chaveIdent must hold, character for character.
QString markerText();

// The fixed system folder of a developer machine, with its trailing separator:
// "C:\SistemaMORV\" on Windows, "/opt/SistemaMORV/" elsewhere.
QString developerSystemFolder();

// True exactly when the marker file's [Geral] chaveIdent equals markerText().
// An absent or unreadable file, or an absent key, reads as empty text.
bool ModoDesenvolvedor(const QString &markerPath = defaultMarkerPath());

// The system folder (VDirApp): `developerFolder` on a developer machine,
// otherwise the folder of `executablePath`, trimmed and ending with the
// platform's separator.
QString systemFolder(const QString &executablePath, const QString &markerPath,
                     const QString &developerFolder);

} // namespace app
