/*
 * Reads and writes the operator's settings in tc501.ini through util::IniFile, under the GENERAL,
 * MESSAGE and IMAGES sections. load starts from the struct's defaults and replaces each one with
 * the file's value when present. save sets each key from the struct and stores the file in one
 * final call.
 */
#include "Tc501Settings.h"

#include "util/IniFile.h"

#include <QDir>

namespace admin {

namespace {

const QString General = QStringLiteral("GENERAL");
const QString Message = QStringLiteral("MESSAGE");
const QString Images = QStringLiteral("IMAGES");

} // namespace

// Base 10 after trimming: "12" and " 12 " give 12, while "", "4.5" and "abc" give nothing.
std::optional<int> parseInteger(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString Tc501Settings::path(const QString &programDir) {
    return QDir(programDir).filePath(QStringLiteral("tc501.ini"));
}

Tc501Settings Tc501Settings::load(const QString &programDir) {
    const util::IniFile ini(path(programDir));
    Tc501Settings s;
    s.currency = ini.readString(General, u"currency", s.currency);
    s.language = ini.readString(General, u"language", s.language);
    s.line1 = ini.readString(Message, u"line1", s.line1);
    s.line2 = ini.readString(Message, u"line2", s.line2);
    // The raw text is parsed here instead of being given a default, so a key that is present but
    // not numeric also falls back to 4.
    s.timeex = parseInteger(ini.readString(Message, u"timeex")).value_or(4);
    s.img0 = ini.readString(Images, u"img0", s.img0);
    // The fallback is built from programDir on each load and uses the platform's separators.
    s.lastsave = ini.readString(
        Images, u"lastsave",
        QDir::toNativeSeparators(QDir(programDir).filePath(QStringLiteral("temp.bmp"))));
    return s;
}

void Tc501Settings::save(const QString &programDir, const Tc501Settings &settings,
                         std::optional<int> timeex) {
    util::IniFile ini(path(programDir));
    ini.writeString(General, u"currency", settings.currency);
    ini.writeString(General, u"language", settings.language);
    ini.writeString(Message, u"line1", settings.line1);
    ini.writeString(Message, u"line2", settings.line2);
    // With no display time, the key is not written, and the value already in the file stays.
    if (timeex)
        ini.writeString(Message, u"timeex", QString::number(*timeex));
    ini.writeString(Images, u"img0", settings.img0);
    ini.writeString(Images, u"lastsave", settings.lastsave);
    // The file is stored only here, after every key has been set.
    ini.save();
}

} // namespace admin
