#pragma once
// windows-1252, the 8-bit text of every edge of the program: INI files, table
// files, the terminal library's texts and the database's text columns.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>
#include <cstddef>
#include <optional>

namespace util {

QString fromAnsi(QByteArrayView bytes);
QByteArray toAnsi(QStringView text);

// The same conversions for many texts in a row (the lines of a file): the
// codec is looked up once, at the first text that is not plain ASCII.
class AnsiEncoder {
public:
    QByteArray encode(QStringView text);

private:
    std::optional<QStringEncoder> encoder_;
};

class AnsiDecoder {
public:
    QString decode(QByteArrayView bytes);

private:
    std::optional<QStringDecoder> decoder_;
};

// Text of a fixed 8-bit field: up to the first NUL or the end of the field.
QString fromAnsiField(const char *field, std::size_t size);

// Writes text into a fixed field of `size` bytes: at most `size` - 1 bytes of
// text when `terminate` is set (a NUL always follows), at most `size` bytes
// otherwise (NUL follows only when there is room). The rest is zero-filled.
void toAnsiField(QStringView text, char *field, std::size_t size, bool terminate = true);

} // namespace util
