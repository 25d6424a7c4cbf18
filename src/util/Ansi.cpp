#include "Ansi.h"

#include <algorithm>
#include <cstring>

namespace util {

namespace {

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

QString AnsiDecoder::decode(QByteArrayView bytes) {
    // windows-1252 agrees with ASCII below 0x80, so plain ASCII needs no
    // codec; looking one up costs far more than the copy.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (!decoder_)
        decoder_.emplace("windows-1252");
    return decoder_->decode(bytes);
}

QByteArray AnsiEncoder::encode(QStringView text) {
    // The same shortcut the other way: prices and most codes are plain ASCII.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    if (!encoder_)
        encoder_.emplace("windows-1252");
    QByteArray bytes = encoder_->encode(text);
    if (!bytes.contains('\x1a'))
        return bytes;
    // A character windows-1252 lacks comes out as the SUB control character;
    // it becomes "?", as Windows writes it, one character at a time.
    QByteArray fixed;
    fixed.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QStringView one = text.sliced(i, length);
        const QByteArray encoded = encoder_->encode(one);
        fixed += encoded == "\x1a" && one != u"\x1a" ? QByteArray("?") : encoded;
        i += length - 1;
    }
    return fixed;
}

QString fromAnsi(QByteArrayView bytes) {
    return AnsiDecoder().decode(bytes);
}

QByteArray toAnsi(QStringView text) {
    return AnsiEncoder().encode(text);
}

QString fromAnsiField(const char *field, std::size_t size) {
    const auto *end = static_cast<const char *>(std::memchr(field, '\0', size));
    const std::size_t length = end ? static_cast<std::size_t>(end - field) : size;
    return fromAnsi(QByteArrayView(field, static_cast<qsizetype>(length)));
}

void toAnsiField(QStringView text, char *field, std::size_t size, bool terminate) {
    if (size == 0)
        return;
    const QByteArray bytes = toAnsi(text);
    const std::size_t room = terminate ? size - 1 : size;
    const std::size_t n = std::min(room, static_cast<std::size_t>(bytes.size()));
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), n);
}

} // namespace util
