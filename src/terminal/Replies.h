#pragma once
// The answers to the codes the terminals send: a scanned bar code is answered
// from the branch's price table, a loyalty-card code from the card table.
// Texts go to the library as windows-1252, cut to the 100 bytes its reply
// buffers hold.

#include "pricedata/PriceTable.h"
#include "terminal/CardSource.h"
#include "terminal/TerminalLibrary.h"

#include <QLocale>
#include <QString>
#include <cstdint>

namespace terminal {

// Bytes of text in one reply buffer (a NUL follows).
inline constexpr int ReplyTextBytes = TL_TEXT_SIZE - 1;

// The first row of the price table whose bar code equals `code` exactly
// answers with its description and its price as "R$ #,##0.00" in the
// locale's separators; otherwise product-not-found. Returns whether the code
// was found. A closed table raises util::Error and the terminal gets no answer.
bool AnswerBarcode(TerminalLibrary &library, const pricedata::PriceTable &prices, int32_t terminal,
                   const QString &code, const QLocale &locale = QLocale());

// The first data row whose code equals `code` exactly (letter case
// significant) answers with its client and bonus; otherwise card-not-found.
void AnswerCardCode(TerminalLibrary &library, const CardSource &cards, int32_t terminal,
                    const QString &code);

} // namespace terminal
