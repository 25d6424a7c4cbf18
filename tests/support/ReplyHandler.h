#pragma once
// An event handler that answers codes as the main window does: bar codes from
// the price service's current table, card codes from a card source when one
// is set. The configuration records and picture requests are ignored.

#include "pricedata/PriceService.h"
#include "terminal/CardSource.h"
#include "terminal/TerminalEventHandler.h"
#include "terminal/TerminalLibrary.h"

namespace testing_support {

class ReplyHandler final : public terminal::TerminalEventHandler {
public:
    ReplyHandler(terminal::TerminalLibrary &library, pricedata::PriceService &prices,
                 const terminal::CardSource *cards = nullptr);

    long answered = 0; // bar codes answered

    void AnswerBarcode(int32_t terminal, const QString &code) override;
    void AnswerCardCode(int32_t terminal, const QString &code) override;
    void ParamReceived(const TParamRec &) override {}
    void UpdConfigReceived(const TUpdConfigRec &) override {}
    void WlanConfigReceived(const TWlanConfigRec &) override {}
    void MacAddrReceived(const TMacAddrRec &) override {}
    void ConfigReceived(const TConfigRec &) override {}
    void StartImageUpdate(int32_t) override {}

private:
    terminal::TerminalLibrary &library_;
    pricedata::PriceService &prices_;
    const terminal::CardSource *cards_;
};

} // namespace testing_support
