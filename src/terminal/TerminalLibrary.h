/*
 * Every method is pure virtual except startError, whose default body returns an empty text. Almost
 * all calls report success as a bool. Received data comes back through reference parameters or
 * caller-supplied char buffers of the sizes noted inline. The calls fall into groups: starting and
 * querying the connected terminals, the bReceive* calls and GetResponseCtr that fill their
 * outputs, the bSend* replies, the bPede* calls that take a terminal number, and the bManda* calls
 * that take a whole record.
 */
#pragma once
// The terminal library as the rest of the program sees it: the 34 operations
// of termlib.h behind an interface, so the server can run against a library
// loaded at run time or against an in-process fake in tests.

#include "termlib.h"

#include <QString>

#include <cstdint>

namespace terminal {

class TerminalLibrary {
public:
    // The virtual destructor lets a test fake or a run-time implementation be destroyed through a
    // pointer to this interface.
    virtual ~TerminalLibrary() = default;

    virtual void vInitialize() = 0;
    virtual int32_t dll_version() = 0;
    virtual bool tc_startserver() = 0;
    // Why the last tc_startserver failed, where the library can tell; empty
    // otherwise.
    virtual QString startError() { return {}; }

    virtual bool GetTabConectados(TTABSOCK &table, int32_t mode) = 0;
    // The address arrives as a 32-bit integer and is written as text into the caller's buffer.
    virtual bool TCinet_ntoa(uint32_t address, char *text /* TL_ADDRESS_SIZE */) = 0;
    virtual bool bEnviaVivo(int32_t terminal) = 0;
    virtual int32_t iTypeTerm(int32_t terminal) = 0;

    // terminal, kind and count are references, so the call writes them along with the code buffer.
    virtual bool bReceiveBarcode(int32_t &terminal, int32_t &kind,
                                 char *code /* TL_CODE_BUFFER_SIZE */, int32_t &count) = 0;
    virtual bool bReceiveCardCode(int32_t &terminal, char *code /* TL_CODE_BUFFER_SIZE */,
                                  int32_t &count) = 0;
    virtual bool GetResponseCtr(int32_t &terminal, int32_t &code) = 0;
    virtual bool bReceiveConfig(TConfigRec &record) = 0;
    virtual bool bReceiveUpdConfig(TUpdConfigRec &record) = 0;
    virtual bool bReceiveParam(TParamRec &record) = 0;
    virtual bool bReceiveWlanConfig(TWlanConfigRec &record) = 0;
    virtual bool bReceiveMacAddrConfig(TMacAddrRec &record) = 0;

    // Both texts are C strings. Replies passes buffers of TL_TEXT_SIZE bytes that always end in a
    // NUL.
    virtual bool bSendProdPrice(int32_t terminal, const char *description, const char *price) = 0;
    virtual bool bSendProdNotFound(int32_t terminal) = 0;
    virtual bool bSendCardBonus(int32_t terminal, const char *text1, const char *text2,
                                int32_t lines) = 0;
    virtual bool bSendCardNotFound(int32_t terminal) = 0;
    // displayTime is 16-bit unsigned, so it cannot exceed 65535.
    virtual bool bSendDisplayMsg(int32_t terminal, const char *line1, const char *line2,
                                 uint16_t displayTime, int32_t mode) = 0;
    virtual bool bSendImageFromFile(int32_t terminal, const char *bitmapPath, int32_t width,
                                    int32_t height, int32_t slot, int32_t loop, int32_t pause,
                                    int32_t flag) = 0;

    virtual bool bPedeConfig(int32_t terminal) = 0;
    virtual bool bPedeUpdConfig(int32_t terminal) = 0;
    virtual bool bPedeParam(int32_t terminal) = 0;
    virtual bool bPedeWlanConfig(int32_t terminal) = 0;
    virtual bool bPedeMacAddr(int32_t terminal, int32_t interfaceCode) = 0;
    // The record goes by const reference, so the caller's copy is left unchanged by the interface.
    virtual bool bMandaConfig(const TConfigRec &record) = 0;
    virtual bool bMandaUpdConfig(const TUpdConfigRec &record) = 0;
    virtual bool bMandaParam(const TParamRec &record) = 0;
    virtual bool bMandaWlanConfig(const TWlanConfigRec &record) = 0;

    virtual bool bSendAllwaysLive(int32_t terminal) = 0;
    virtual bool bSendCheckLive(int32_t terminal) = 0;
    virtual bool bSendRestartSoft(int32_t terminal) = 0;
    virtual bool bUpdateSoftware(int32_t terminal) = 0;
};

} // namespace terminal
