#pragma once
// The answers to the codes the terminals send: a scanned bar code is answered
// from the branch's price table, a loyalty-card code from the card table.
// Texts go to the library as windows-1252, cut to the 100 bytes its reply
// buffers hold.

#include "terminal/CardSource.h"
#include "terminal/PriceSource.h"
#include "terminal/TerminalLibrary.h"

#include <QString>
#include <cstdint>

namespace terminal {

// Bytes of text in one reply buffer (a NUL follows).
inline constexpr int ReplyTextBytes = TL_TEXT_SIZE - 1;

// The product the price source finds for `code` answers with its description
// and its price text; otherwise product-not-found. Returns whether the code
// was found. When the source raises util::Error (a closed table) the terminal
// gets no answer.
bool AnswerBarcode(TerminalLibrary &library, const PriceSource &prices, int32_t terminal,
                   const QString &code);

// The first data row whose code equals `code` exactly (letter case
// significant) answers with its client and bonus; otherwise card-not-found.
void AnswerCardCode(TerminalLibrary &library, const CardSource &cards, int32_t terminal,
                    const QString &code);

} // namespace terminal
