/*
 * Keeps an INI file as a list of raw lines, each split into its text and its own line ending, so
 * toBytes gives back untouched lines byte for byte. parse fills lines_ once, from disk or from
 * given bytes, and every lookup scans it in order: findSection gives the first matching header,
 * sectionEnd the next header-shaped line (or the end), and findKey searches only between them.
 * Line text is decoded with fromAnsi only to classify it, and new text is encoded with toAnsi.
 * Changes stay in memory until save replaces the file.
 */
#include "IniFile.h"

#include "Ansi.h"
#include "AtomicFile.h"
#include "Error.h"

#include <QFile>

namespace util {

namespace {

// Section name of a "[name]" line, or nothing for other lines.
std::optional<QString> sectionName(const QByteArray &raw) {
    const QString line = fromAnsi(raw).trimmed();
    // "[a]b" still names section a, since text after the first ']' is dropped; "[]" names the
    // empty section.
    if (line.size() < 2 || !line.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return line.mid(1, close - 1).trimmed();
}

struct KeyValue {
    QString key;
    QString value;
};

std::optional<KeyValue> keyValue(const QByteArray &raw) {
    const QString line = fromAnsi(raw);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
        trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The key ends at the first '=', so "a=b=c" gives key a and value "b=c"; a line without '=' is
    // no key.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return KeyValue{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path)) {
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path_, file.errorString()));
    parse(file.readAll());
}

IniFile IniFile::fromBytes(const QByteArray &bytes, QString path) {
    IniFile ini;
    ini.path_ = std::move(path);
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(const QByteArray &bytes) {
    lines_.clear();
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        // A line ends at CR or LF, and CR, LF or CR LF is taken as one ending; "a\r\nb\nc" gives
        // three lines, the last with an empty ending.
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n')
            ++next;
        lines_.push_back({bytes.mid(pos, end - pos), bytes.mid(end, next - end)});
        pos = next;
    }
}

std::optional<std::size_t> IniFile::findSection(QStringView section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

std::size_t IniFile::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    // Any header stops the section, even one with a different name, so keys after a later
    // duplicate header are not found.
    while (i < lines_.size() && !sectionName(lines_[i].text))
        ++i;
    return i;
}

std::optional<std::size_t> IniFile::findKey(std::size_t header, QStringView key) const {
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto kv = keyValue(lines_[i].text);
        if (kv && sameName(kv->key, key))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const {
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const auto line = findKey(*header, key);
    if (!line)
        return std::nullopt;
    // findKey returns a line only when keyValue parsed it, so this optional holds a value.
    return keyValue(lines_[*line].text)->value;
}

QString IniFile::readString(QStringView section, QStringView key, const QString &fallback) const {
    return value(section, key).value_or(fallback);
}

QByteArray IniFile::defaultEnding() const {
    // New lines copy the first ending in the file, so an LF file stays LF; a file with no ending
    // yet gets CR LF.
    for (const Line &line : lines_)
        if (!line.ending.isEmpty())
            return line.ending;
    return QByteArrayLiteral("\r\n");
}

void IniFile::writeString(QStringView section, QStringView key, const QString &value) {
    const QByteArray ending = defaultEnding();
    const QByteArray entry = toAnsi(key) + '=' + toAnsi(value);
    auto header = findSection(section);
    if (!header) {
        // An unterminated last line gets an ending first, or the new header would join it.
        if (!lines_.empty() && lines_.back().ending.isEmpty())
            lines_.back().ending = ending;
        lines_.push_back({'[' + toAnsi(section) + ']', ending});
        lines_.push_back({entry, ending});
        return;
    }
    if (const auto line = findKey(*header, key)) {
        // Only the text changes, so the ending stays; the caller's key spelling replaces the old
        // one, and any spaces around '=' go.
        lines_[*line].text = entry;
        return;
    }
    // After the section's last non-blank line, so blank separators stay below it.
    std::size_t at = sectionEnd(*header);
    while (at > *header + 1 && lines_[at - 1].text.trimmed().isEmpty())
        --at;
    // at never drops below header + 1, so at - 1 is the header at worst; ending it keeps the entry
    // on a line of its own.
    if (lines_[at - 1].ending.isEmpty())
        lines_[at - 1].ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{entry, ending});
}

QByteArray IniFile::toBytes() const {
    QByteArray out;
    for (const Line &line : lines_)
        out += line.text + line.ending;
    return out;
}

void IniFile::save() const {
    writeFileAtomically(path_, toBytes());
}

QString readIniString(const QString &path, QStringView section, QStringView key,
                      const QString &fallback) {
    // Each call parses the whole file; an absent file yields the fallback.
    return IniFile(path).readString(section, key, fallback);
}

void writeIniString(const QString &path, QStringView section, QStringView key,
                    const QString &value) {
    // An absent file starts empty and is created by save.
    IniFile ini(path);
    ini.writeString(section, key, value);
    ini.save();
}

} // namespace util
