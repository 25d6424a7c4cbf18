/*
 * Answers terminal codes through the library the way the main window does, and ignores every other
 * event.
 */
#include "ReplyHandler.h"

#include "app/PriceTableSource.h"
#include "terminal/Replies.h"

namespace testing_support {

// Keeps references only: the library and price service must outlive the handler.
ReplyHandler::ReplyHandler(terminal::TerminalLibrary &library, pricedata::PriceService &prices,
                           const terminal::CardSource *cards)
    : library_(library)
    , prices_(prices)
    , cards_(cards) {}

void ReplyHandler::AnswerBarcode(int32_t terminal, const QString &code) {
    // A table source is built from the service's current table on every call, so a swapped table
    // is used by the next answer.
    terminal::AnswerBarcode(library_, app::PriceTableSource(*prices_.table()), terminal, code);
    ++answered;
}

void ReplyHandler::AnswerCardCode(int32_t terminal, const QString &code) {
    // Without a card source a card code gets no reply at all.
    if (cards_)
        terminal::AnswerCardCode(library_, *cards_, terminal, code);
}

} // namespace testing_support
