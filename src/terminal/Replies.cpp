#include "Replies.h"

#include "util/Ansi.h"

#include <array>

namespace terminal {

namespace {

using ReplyBuffer = std::array<char, ReplyTextBytes + 1>;

ReplyBuffer replyText(const QString &text) {
    ReplyBuffer buffer;
    util::toAnsiField(text, buffer.data(), buffer.size());
    return buffer;
}

} // namespace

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
