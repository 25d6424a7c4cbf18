#include "Replies.h"

#include "pricedata/PriceFormat.h"
#include "util/Ansi.h"

#include <algorithm>
#include <array>

namespace terminal {

namespace {

using ReplyBuffer = std::array<char, ReplyTextBytes + 1>;

ReplyBuffer replyText(const QString &text) {
    ReplyBuffer buffer;
    util::toAnsiField(text, buffer.data(), buffer.size());
    return buffer;
}

ReplyBuffer replyBytes(QByteArrayView bytes) {
    ReplyBuffer buffer{};
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    const auto length = std::min<std::ptrdiff_t>(end - bytes.begin(), ReplyTextBytes);
    std::copy_n(bytes.begin(), length, buffer.begin());
    return buffer;
}

} // namespace

bool AnswerBarcode(TerminalLibrary &library, const pricedata::PriceTable &prices, int32_t terminal,
                   const QString &code, const QLocale &locale) {
    const qsizetype row = prices.find(code);
    if (row < 0) {
        library.bSendProdNotFound(terminal);
        return false;
    }
    const ReplyBuffer description = replyBytes(prices.descriptionBytes(row));
    const ReplyBuffer price = replyText(pricedata::formatPriceReply(prices.price(row), locale));
    library.bSendProdPrice(terminal, description.data(), price.data());
    return true;
}

void AnswerCardCode(TerminalLibrary &library, const CardSource &cards, int32_t terminal,
                    const QString &code) {
    const int rows = cards.rowCount();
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
