// The 34 exported operations and the start-error extension: argument checks
// and the translation between the C interface and the server. No exception
// leaves this file.

#include "termlib.h"

#include "Bitmap.h"
#include "Protocol.h"
#include "Server.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using termlib::Server;
namespace proto = termlib::protocol;

// Library version 1.0.0, build 0: one byte each, major first.
constexpr int32_t kLibraryVersion = 0x01000000;

// Returns the one Server that every export shares. It is built on the first call from any export,
// and a function-local static makes that construction happen once even when several threads make
// their first call together.
Server &server() {
#if defined(_WIN32)
    // Never destroyed: Windows ends the network thread before the library is
    // detached at exit, and waiting for it from the loader would deadlock.
    static Server *instance = new Server;
    return *instance;
#else
    // Elsewhere the server is destroyed with the other statics when the process exits.
    static Server instance;
    return instance;
#endif
}

// A caller's NUL-terminated text, at most max bytes of it.
std::string text(const char *p, std::size_t max) {
    // A null pointer reads as empty text, so a null string argument becomes an empty text rather
    // than a failure.
    if (!p)
        return {};
    std::size_t n = 0;
    // Stops at the NUL or after max bytes, whichever comes first, so an unterminated caller buffer
    // is never read past max; with max 3, "abcdef" gives "abc".
    while (n < max && p[n] != '\0')
        ++n;
    return std::string(p, n);
}

// A picture path as callers give it: windows-1252 bytes. Windows opens it
// as the ANSI path it is; elsewhere file names are UTF-8, so "Preços" in the
// caller's bytes names the folder the file system calls "Preços".
std::string picturePath(const char *p) {
    // The path is cut to TL_PATH_SIZE - 1 bytes before any conversion. The UTF-8 form can then be
    // longer, since a windows-1252 byte above 127 becomes two or three UTF-8 bytes.
    std::string path = text(p, TL_PATH_SIZE - 1);
#if defined(_WIN32)
    return path;
#else
    return termlib::text::utf8FromWindows1252(path);
#endif
}

// Runs body and turns its truth into the C interface's 1 or 0. Any exception becomes 0, which
// keeps exceptions from crossing into C callers.
template <class F> TL_BOOL guarded(F &&body) noexcept {
    try {
        return body() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

TL_BOOL sendTo(int32_t terminal, const proto::ServerMessage &message) {
    // Encodes the message and hands the bytes to the server for that terminal. The result is what
    // send reports, and an exception while encoding or sending also gives 0.
    return guarded([&] { return server().send(terminal, proto::encode(message)); });
}

template <class Record> TL_BOOL sendRecord(const Record *record, proto::RecordKind kind) {
    if (!record)
        return 0;
    // The record is copied byte for byte as it lies in memory, sizeof(Record) bytes, and tagged
    // with its kind. The destination is the Terminal field read from the record itself.
    std::vector<uint8_t> bytes(sizeof(Record));
    std::memcpy(bytes.data(), record, sizeof(Record));
    return sendTo(record->Terminal, proto::StoreRecord{kind, std::move(bytes)});
}

template <class Record> TL_BOOL receiveRecord(Record *record, Server::Queue queue) {
    if (!record)
        return 0;
    return guarded([&] {
        Server::Item item;
        // When the queue yields nothing, or yields an item whose size differs from the record's,
        // Terminal is set to 0 and the rest of the record is left untouched.
        if (!server().take(queue, item) || item.bytes.size() != sizeof(Record)) {
            record->Terminal = 0;
            return false;
        }
        std::memcpy(record, item.bytes.data(), sizeof(Record));
        return true;
    });
}

TL_BOOL requestRecord(int32_t terminal, proto::RecordKind kind, int32_t interfaceCode = 0) {
    // Codes outside 0 to 255 are refused before anything is sent, because the request carries the
    // code in one byte; the other request exports pass the default 0.
    if (interfaceCode < 0 || interfaceCode > 255)
        return 0;
    return sendTo(terminal, proto::RecordRequest{kind, static_cast<uint8_t>(interfaceCode)});
}

TL_BOOL command(int32_t terminal, proto::CommandCode code) {
    return sendTo(terminal, proto::Command{code});
}

} // namespace

extern "C" {

TL_API void TL_CALL vInitialize(void) {
    // Only builds the server; any exception is swallowed and nothing is reported.
    guarded([] {
        server();
        return true;
    });
}

TL_API int32_t TL_CALL dll_version(void) {
    return kLibraryVersion;
}

TL_API TL_BOOL TL_CALL tc_startserver(void) {
    return guarded([] { return server().start(); });
}

TL_API int32_t TL_CALL tl_start_error(char *text, int32_t size) {
    // Copies at most size - 1 bytes and always adds a NUL. The return is the full length, so a
    // return of size or more shows the text was cut: a 40-byte message with size 16 writes 15
    // bytes and returns 40. A null text or size 0 only returns the length.
    try {
        const std::string error = server().startError();
        if (text && size > 0) {
            const std::size_t n = std::min(error.size(), static_cast<std::size_t>(size - 1));
            std::memcpy(text, error.data(), n);
            text[n] = '\0';
        }
        return static_cast<int32_t>(error.size());
    } catch (...) {
        return 0;
    }
}

// The size argument is not used; the server writes into *table directly.
TL_API TL_BOOL TL_CALL GetTabConectados(TTABSOCK *table, int32_t) {
    if (!table)
        return 0;
    return guarded([&] {
        server().table(*table);
        return true;
    });
}

TL_API TL_BOOL TL_CALL TCinet_ntoa(uint32_t address, char *text) {
    if (!text)
        return 0;
    unsigned char b[4];
    // The address's bytes are printed in memory order, so an address held in network byte order
    // prints in its usual dotted form. snprintf cuts the text to TL_ADDRESS_SIZE bytes, NUL
    // included.
    std::memcpy(b, &address, 4);
    std::snprintf(text, TL_ADDRESS_SIZE, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return 1;
}

TL_API TL_BOOL TL_CALL bEnviaVivo(int32_t terminal) {
    return guarded([&] { return server().keepAlive(terminal); });
}

TL_API int32_t TL_CALL iTypeTerm(int32_t terminal) {
    try {
        // Any exception gives type 0.
        return server().terminalType(terminal);
    } catch (...) {
        return 0;
    }
}

TL_API TL_BOOL TL_CALL bReceiveBarcode(int32_t *terminal, int32_t *kind, char *code,
                                       int32_t *count) {
    if (!terminal || !kind || !code || !count)
        return 0;
    return guarded([&] {
        Server::Item item;
        // When the queue yields nothing, count is set to 0 and terminal, kind and code keep their
        // old values.
        if (!server().take(Server::BarcodeQueue, item)) {
            *count = 0;
            return false;
        }
        // Byte 0 carries the symbology; the code follows, NUL-terminated.
        const std::size_t n = std::min(item.bytes.size(), proto::kMaxBarcode);
        // The code is cut to kMaxBarcode bytes and written after the symbology byte, so code needs
        // room for kMaxBarcode + 2 bytes. A 13-byte code fills code[1] to code[13], with the NUL
        // in code[14]. count covers the code alone, without the symbology byte.
        code[0] = static_cast<char>(item.value);
        std::memcpy(code + 1, item.bytes.data(), n);
        code[n + 1] = '\0';
        *terminal = item.terminal;
        *kind = item.value;
        *count = static_cast<int32_t>(n);
        return true;
    });
}

TL_API TL_BOOL TL_CALL bReceiveCardCode(int32_t *terminal, char *code, int32_t *count) {
    if (!terminal || !code || !count)
        return 0;
    return guarded([&] {
        Server::Item item;
        if (!server().take(Server::CardCodeQueue, item)) {
            *count = 0;
            return false;
        }
        // The code is cut to kMaxCardCode bytes, so the buffer must hold kMaxCardCode + 1 bytes
        // with the NUL.
        const std::size_t n = std::min(item.bytes.size(), proto::kMaxCardCode);
        std::memcpy(code, item.bytes.data(), n);
        code[n] = '\0';
        *terminal = item.terminal;
        *count = static_cast<int32_t>(n);
        return true;
    });
}

TL_API TL_BOOL TL_CALL GetResponseCtr(int32_t *terminal, int32_t *code) {
    if (!terminal || !code)
        return 0;
    return guarded([&] {
        Server::Item item;
        // Unlike the other receives, this one leaves both outputs untouched when the queue yields
        // nothing.
        if (!server().take(Server::ReplyQueue, item))
            return false;
        *terminal = item.terminal;
        *code = item.value;
        return true;
    });
}

TL_API TL_BOOL TL_CALL bReceiveConfig(TConfigRec *record) {
    return receiveRecord(record, Server::ConfigQueue);
}

TL_API TL_BOOL TL_CALL bReceiveUpdConfig(TUpdConfigRec *record) {
    return receiveRecord(record, Server::UpdConfigQueue);
}

TL_API TL_BOOL TL_CALL bReceiveParam(TParamRec *record) {
    return receiveRecord(record, Server::ParamQueue);
}

TL_API TL_BOOL TL_CALL bReceiveWlanConfig(TWlanConfigRec *record) {
    return receiveRecord(record, Server::WlanConfigQueue);
}

TL_API TL_BOOL TL_CALL bReceiveMacAddrConfig(TMacAddrRec *record) {
    return receiveRecord(record, Server::MacAddrQueue);
}

TL_API TL_BOOL TL_CALL bSendProdPrice(int32_t terminal, const char *description,
                                      const char *price) {
    // Both texts are cut to kMaxText bytes here, and the encoder applies the same limit again.
    return sendTo(terminal,
                  proto::Price{text(description, proto::kMaxText), text(price, proto::kMaxText)});
}

TL_API TL_BOOL TL_CALL bSendProdNotFound(int32_t terminal) {
    return sendTo(terminal, proto::NotFound{});
}

TL_API TL_BOOL TL_CALL bSendCardBonus(int32_t terminal, const char *text1, const char *text2,
                                      int32_t lines) {
    return sendTo(terminal, proto::CardBonus{lines, text(text1, proto::kMaxText),
                                             text(text2, proto::kMaxText)});
}

TL_API TL_BOOL TL_CALL bSendCardNotFound(int32_t terminal) {
    return sendTo(terminal, proto::CardNotFound{});
}

TL_API TL_BOOL TL_CALL bSendDisplayMsg(int32_t terminal, const char *line1, const char *line2,
                                       uint16_t displayTime, int32_t mode) {
    return sendTo(terminal, proto::DisplayText{displayTime, mode, text(line1, proto::kMaxText),
                                               text(line2, proto::kMaxText)});
}

TL_API TL_BOOL TL_CALL bSendImageFromFile(int32_t terminal, const char *bitmapPath, int32_t width,
                                          int32_t height, int32_t slot, int32_t loop, int32_t pause,
                                          int32_t flag) {
    // Slot must fit in one byte and neither side may be negative. Any non-zero size is then sent
    // as the display's 128 x 64, so 200 x 100 and 1 x 1 behave alike; the given numbers only
    // decide whether a picture is sent.
    if (!bitmapPath || slot < 0 || slot > 255 || width < 0 || height < 0)
        return 0;
    return guarded([&] {
        // A terminal that is not connected fails the call before the file is read.
        if (!server().connected(terminal))
            return false;
        // Width 0, height 0 and no pixels form the no-picture message that the decoder accepts.
        proto::Picture picture{static_cast<uint8_t>(slot), loop, pause, flag, 0, 0, {}};
        // A size of 0 x 0 carries no picture: the terminal acts on the slot
        // and flag alone, and the file is not read.
        if (width != 0 || height != 0) {
            std::string error;
            auto pixels = termlib::bitmap::displayPixelsFromFile(picturePath(bitmapPath), error);
            // A file that cannot be read or decoded fails the call, and its error text is dropped.
            if (!pixels)
                return false;
            picture.width = proto::kDisplayWidth;
            picture.height = proto::kDisplayHeight;
            picture.pixels = std::move(*pixels);
        }
        // The picture is encoded with the server's other messages and sent only after every check
        // above has passed.
        return server().send(terminal, proto::encode(proto::ServerMessage{std::move(picture)}));
    });
}

TL_API TL_BOOL TL_CALL bPedeConfig(int32_t terminal) {
    return requestRecord(terminal, proto::RecordKind::Config);
}

TL_API TL_BOOL TL_CALL bPedeUpdConfig(int32_t terminal) {
    return requestRecord(terminal, proto::RecordKind::UpdConfig);
}

TL_API TL_BOOL TL_CALL bPedeParam(int32_t terminal) {
    return requestRecord(terminal, proto::RecordKind::Param);
}

TL_API TL_BOOL TL_CALL bPedeWlanConfig(int32_t terminal) {
    return requestRecord(terminal, proto::RecordKind::WlanConfig);
}

TL_API TL_BOOL TL_CALL bPedeMacAddr(int32_t terminal, int32_t interfaceCode) {
    return requestRecord(terminal, proto::RecordKind::MacAddr, interfaceCode);
}

// A null record gives 0 without touching the server.
TL_API TL_BOOL TL_CALL bMandaConfig(const TConfigRec *record) {
    return sendRecord(record, proto::RecordKind::Config);
}

TL_API TL_BOOL TL_CALL bMandaUpdConfig(const TUpdConfigRec *record) {
    return sendRecord(record, proto::RecordKind::UpdConfig);
}

TL_API TL_BOOL TL_CALL bMandaParam(const TParamRec *record) {
    return sendRecord(record, proto::RecordKind::Param);
}

TL_API TL_BOOL TL_CALL bMandaWlanConfig(const TWlanConfigRec *record) {
    return sendRecord(record, proto::RecordKind::WlanConfig);
}

TL_API TL_BOOL TL_CALL bSendAllwaysLive(int32_t terminal) {
    // Each command export sends a one-byte Command; whether it reaches the terminal is what send
    // reports.
    return command(terminal, proto::CommandCode::AlwaysLive);
}

TL_API TL_BOOL TL_CALL bSendCheckLive(int32_t terminal) {
    return command(terminal, proto::CommandCode::CheckLive);
}

TL_API TL_BOOL TL_CALL bSendRestartSoft(int32_t terminal) {
    return command(terminal, proto::CommandCode::RestartSoft);
}

TL_API TL_BOOL TL_CALL bUpdateSoftware(int32_t terminal) {
    return command(terminal, proto::CommandCode::UpdateSoftware);
}

} // extern "C"
