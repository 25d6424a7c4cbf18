#pragma once
// A line-preserving INI file with the Windows profile functions' rules:
// sections and keys match without regard to letter case, values are trimmed,
// the first of duplicate sections or keys wins. A write changes or adds that
// one line and keeps every other line, its line ending and its windows-1252
// bytes as they were; the file is then replaced whole.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace util {

class IniFile {
public:
    // An absent file reads as empty; an unreadable one raises util::Error.
    explicit IniFile(QString path);
    static IniFile fromBytes(const QByteArray &bytes, QString path = {});

    const QString &path() const { return path_; }

    std::optional<QString> value(QStringView section, QStringView key) const;
    QString readString(QStringView section, QStringView key, const QString &fallback = {}) const;

    void writeString(QStringView section, QStringView key, const QString &value);

    QByteArray toBytes() const;
    // Replaces the file whole; raises util::Error on failure.
    void save() const;

private:
    struct Line {
        QByteArray text; // without its ending
        QByteArray ending;
    };
    IniFile() = default;
    void parse(const QByteArray &bytes);
    std::optional<std::size_t> findSection(QStringView section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::size_t header, QStringView key) const;
    QByteArray defaultEnding() const;

    QString path_;
    std::vector<Line> lines_;
};

// One-shot forms: read a value with a default; write one value back.
QString readIniString(const QString &path, QStringView section, QStringView key,
                      const QString &fallback = {});
void writeIniString(const QString &path, QStringView section, QStringView key,
                    const QString &value);

} // namespace util
