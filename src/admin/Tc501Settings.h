#pragma once
// The operator's settings kept between runs in tc501.ini in the program's
// folder: currency text, language file, instant text and display time, the
// instant image's source and the last picture-save name.

#include <QString>
#include <optional>

namespace admin {

struct Tc501Settings {
    QString currency = QStringLiteral("R$");
    QString language = QStringLiteral("lg_eng.ini");
    QString line1 = QStringLiteral("Gande Promoção");
    QString line2 = QStringLiteral("Não Perca!");
    int timeex = 4;
    QString img0;
    QString lastsave; // the program's folder followed by "temp.bmp" when absent

    // The file in the program's folder.
    static QString path(const QString &programDir);

    // LoadSettings' reading: a missing file or key gives the default, a
    // display time that is not an integer gives 4. An unreadable file raises
    // util::Error.
    static Tc501Settings load(const QString &programDir);

    // SaveSettings' writing, as one change of the file replaced whole: every
    // other line of the file stays as it was. Without a display time
    // (`timeex` empty) the file's own is kept. Raises util::Error when the
    // file cannot be read or written; it is then left as it was.
    static void save(const QString &programDir, const Tc501Settings &settings,
                     std::optional<int> timeex);
};

// A display time as typed: a whole number, blanks around it allowed.
std::optional<int> parseInteger(const QString &text);

} // namespace admin
