#pragma once
// What the event poller hands on: the codes to answer, the configuration
// records received, and the terminals that ask for their picture list. The
// main window implements it.

#include "termlib.h"

#include <QString>
#include <cstdint>

namespace terminal {

class TerminalEventHandler {
public:
    virtual ~TerminalEventHandler() = default;

    virtual void AnswerBarcode(int32_t terminal, const QString &code) = 0;
    virtual void AnswerCardCode(int32_t terminal, const QString &code) = 0;

    // A record of each kind, only when its Terminal field is not 0.
    virtual void ParamReceived(const TParamRec &record) = 0;
    virtual void UpdConfigReceived(const TUpdConfigRec &record) = 0;
    virtual void WlanConfigReceived(const TWlanConfigRec &record) = 0;
    virtual void MacAddrReceived(const TMacAddrRec &record) = 0;
    virtual void ConfigReceived(const TConfigRec &record) = 0;

    // The terminal asked for its pictures: start the picture-list worker for
    // it and return without waiting for the worker.
    virtual void StartImageUpdate(int32_t terminal) = 0;
};

} // namespace terminal
