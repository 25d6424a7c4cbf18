/*
 * Answers one scanned code through the library. A bar code is looked up in the price source, and a
 * card code by walking the card table's rows. Each text is first copied into a NUL-terminated
 * buffer of ReplyTextBytes + 1 bytes, so the library always gets a bounded C string.
 */
#include "Replies.h"

#include "util/Ansi.h"

#include <algorithm>
#include <array>

namespace terminal {

namespace {

using ReplyBuffer = std::array<char, ReplyTextBytes + 1>;

// toAnsiField zero-fills the whole buffer and writes at most ReplyTextBytes bytes, so the buffer
// needs no initializer.
ReplyBuffer replyText(const QString &text) {
    ReplyBuffer buffer;
    util::toAnsiField(text, buffer.data(), buffer.size());
    return buffer;
}

// The bytes are already 8-bit and are copied up to the first NUL or ReplyTextBytes, whichever
// comes first. For example, 150 bytes with no NUL keep only the first ReplyTextBytes. The zeroed
// buffer supplies the closing NUL.
ReplyBuffer replyBytes(QByteArrayView bytes) {
    ReplyBuffer buffer{};
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    const auto length = std::min<std::ptrdiff_t>(end - bytes.begin(), ReplyTextBytes);
    std::copy_n(bytes.begin(), length, buffer.begin());
    return buffer;
}

} // namespace

bool AnswerBarcode(TerminalLibrary &library, const PriceSource &prices, int32_t terminal,
                   const QString &code) {
    const std::optional<PriceSource::Product> product = prices.find(code);
    if (!product) {
        library.bSendProdNotFound(terminal);
        return false;
    }
    const ReplyBuffer description = replyBytes(product->description);
    const ReplyBuffer price = replyText(product->price);
    library.bSendProdPrice(terminal, description.data(), price.data());
    return true;
}

void AnswerCardCode(TerminalLibrary &library, const CardSource &cards, int32_t terminal,
                    const QString &code) {
    const int rows = cards.rowCount();
    // Row 0 is never compared, so it is treated as a header.
    for (int row = 1; row < rows; ++row) {
        if (cards.cell(row, 0) == code) {
            const ReplyBuffer client = replyText(cards.cell(row, 1));
            const ReplyBuffer bonus = replyText(cards.cell(row, 2));
            library.bSendCardBonus(terminal, client.data(), bonus.data(), 5);
            return;
        }
    }
    library.bSendCardNotFound(terminal);
}

} // namespace terminal
