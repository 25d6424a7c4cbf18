/*
 * Loads the terminal library at run time and resolves each listed operation by its exported name
 * into a table of function pointers. Each wrapper method calls its pointer and turns a TL_BOOL
 * result into bool by testing for nonzero. Construction throws util::Error when the file cannot be
 * loaded or any listed operation is missing; tl_start_error is looked up as well but may be
 * absent. After a successful constructor every listed pointer is non-null, so the wrappers call
 * them without checks.
 */
#include "DynamicTerminalLibrary.h"

#include "util/Error.h"

#include <QDir>
#include <array>
#include <type_traits>

namespace terminal {

// Every operation of termlib.h with the type of its exported function.
#define TERMLIB_OPERATIONS(X)                                                                      \
    X(vInitialize, void(TL_CALL *)(void))                                                          \
    X(dll_version, int32_t(TL_CALL *)(void))                                                       \
    X(tc_startserver, TL_BOOL(TL_CALL *)(void))                                                    \
    X(GetTabConectados, TL_BOOL(TL_CALL *)(TTABSOCK *, int32_t))                                   \
    X(TCinet_ntoa, TL_BOOL(TL_CALL *)(uint32_t, char *))                                           \
    X(bEnviaVivo, TL_BOOL(TL_CALL *)(int32_t))                                                     \
    X(iTypeTerm, int32_t(TL_CALL *)(int32_t))                                                      \
    X(bReceiveBarcode, TL_BOOL(TL_CALL *)(int32_t *, int32_t *, char *, int32_t *))                \
    X(bReceiveCardCode, TL_BOOL(TL_CALL *)(int32_t *, char *, int32_t *))                          \
    X(GetResponseCtr, TL_BOOL(TL_CALL *)(int32_t *, int32_t *))                                    \
    X(bReceiveConfig, TL_BOOL(TL_CALL *)(TConfigRec *))                                            \
    X(bReceiveUpdConfig, TL_BOOL(TL_CALL *)(TUpdConfigRec *))                                      \
    X(bReceiveParam, TL_BOOL(TL_CALL *)(TParamRec *))                                              \
    X(bReceiveWlanConfig, TL_BOOL(TL_CALL *)(TWlanConfigRec *))                                    \
    X(bReceiveMacAddrConfig, TL_BOOL(TL_CALL *)(TMacAddrRec *))                                    \
    X(bSendProdPrice, TL_BOOL(TL_CALL *)(int32_t, const char *, const char *))                     \
    X(bSendProdNotFound, TL_BOOL(TL_CALL *)(int32_t))                                              \
    X(bSendCardBonus, TL_BOOL(TL_CALL *)(int32_t, const char *, const char *, int32_t))            \
    X(bSendCardNotFound, TL_BOOL(TL_CALL *)(int32_t))                                              \
    X(bSendDisplayMsg, TL_BOOL(TL_CALL *)(int32_t, const char *, const char *, uint16_t, int32_t)) \
    X(bSendImageFromFile, TL_BOOL(TL_CALL *)(int32_t, const char *, int32_t, int32_t, int32_t,     \
                                             int32_t, int32_t, int32_t))                           \
    X(bPedeConfig, TL_BOOL(TL_CALL *)(int32_t))                                                    \
    X(bPedeUpdConfig, TL_BOOL(TL_CALL *)(int32_t))                                                 \
    X(bPedeParam, TL_BOOL(TL_CALL *)(int32_t))                                                     \
    X(bPedeWlanConfig, TL_BOOL(TL_CALL *)(int32_t))                                                \
    X(bPedeMacAddr, TL_BOOL(TL_CALL *)(int32_t, int32_t))                                          \
    X(bMandaConfig, TL_BOOL(TL_CALL *)(const TConfigRec *))                                        \
    X(bMandaUpdConfig, TL_BOOL(TL_CALL *)(const TUpdConfigRec *))                                  \
    X(bMandaParam, TL_BOOL(TL_CALL *)(const TParamRec *))                                          \
    X(bMandaWlanConfig, TL_BOOL(TL_CALL *)(const TWlanConfigRec *))                                \
    X(bSendAllwaysLive, TL_BOOL(TL_CALL *)(int32_t))                                               \
    X(bSendCheckLive, TL_BOOL(TL_CALL *)(int32_t))                                                 \
    X(bSendRestartSoft, TL_BOOL(TL_CALL *)(int32_t))                                               \
    X(bUpdateSoftware, TL_BOOL(TL_CALL *)(int32_t))

// One pointer per operation, null until resolved; the X-macro gives each field exactly the
// exported symbol's name and signature.
struct DynamicTerminalLibrary::Api {
// type_identity_t lets a spelled-out function-pointer type such as int32_t(TL_CALL *)(void) sit
// before a field name, which the raw declarator syntax would not allow.
#define TL_FIELD(name, type) std::type_identity_t<type> name = nullptr;
    TERMLIB_OPERATIONS(TL_FIELD)
#undef TL_FIELD
    // Not one of the 34: other builds of the library may lack it.
    int32_t(TL_CALL *tl_start_error)(char *, int32_t) = nullptr;
};

// A bare file name, resolved by the platform loader's own search rules.
QString DynamicTerminalLibrary::defaultFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("sc501ger.dll");
#else
    return QStringLiteral("libsc501ger.so");
#endif
}

// The pointer table is allocated before loading, so the resolve steps below can write into it.
DynamicTerminalLibrary::DynamicTerminalLibrary(const QString &path)
    : library_(path)
    , api_(std::make_unique<Api>()) {
    // The message carries the path in native form and the loader's own reason.
    if (!library_.load())
        throw util::Error(
            QStringLiteral("Biblioteca dos terminais não encontrada ou inválida: %1 (%2)")
                .arg(QDir::toNativeSeparators(path), library_.errorString()));
// Each expansion looks up the stringized name. On the first missing symbol it unloads the library
// before throwing, so a failed construction leaves nothing loaded.
#define TL_RESOLVE(name, type)                                                                     \
    api_->name = reinterpret_cast<type>(library_.resolve(#name));                                  \
    if (!api_->name) {                                                                             \
        library_.unload();                                                                         \
        throw util::Error(QStringLiteral("A biblioteca dos terminais %1 não tem a operação %2.")   \
                              .arg(QDir::toNativeSeparators(path), QStringLiteral(#name)));        \
    }
    // Names resolve in list order, so the error names the first missing operation.
    TERMLIB_OPERATIONS(TL_RESOLVE)
#undef TL_RESOLVE
    api_->tl_start_error =
        reinterpret_cast<decltype(api_->tl_start_error)>(library_.resolve("tl_start_error"));
}

// The library stays loaded until the process ends: its network thread may
// still be running, and unloading code under a live thread would crash.
DynamicTerminalLibrary::~DynamicTerminalLibrary() = default;

void DynamicTerminalLibrary::vInitialize() {
    api_->vInitialize();
}
int32_t DynamicTerminalLibrary::dll_version() {
    return api_->dll_version();
}
bool DynamicTerminalLibrary::tc_startserver() {
    return api_->tc_startserver() != 0;
}
// Returns an empty string when this build of the library lacks tl_start_error.
QString DynamicTerminalLibrary::startError() {
    if (!api_->tl_start_error)
        return {};
    // The zeroed 512-byte buffer still reads as an empty string if the library writes nothing; its
    // size goes to the library as the limit.
    std::array<char, 512> text{};
    api_->tl_start_error(text.data(), int32_t(text.size()));
    // The text is decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(text.data());
}
// The library fills `table` in place; `mode` is passed through unchanged.
bool DynamicTerminalLibrary::GetTabConectados(TTABSOCK &table, int32_t mode) {
    return api_->GetTabConectados(&table, mode) != 0;
}
// `text` must be a writable buffer large enough for the library's output; the monitor passes one
// of TL_ADDRESS_SIZE bytes.
bool DynamicTerminalLibrary::TCinet_ntoa(uint32_t address, char *text) {
    return api_->TCinet_ntoa(address, text) != 0;
}
bool DynamicTerminalLibrary::bEnviaVivo(int32_t terminal) {
    return api_->bEnviaVivo(terminal) != 0;
}
int32_t DynamicTerminalLibrary::iTypeTerm(int32_t terminal) {
    return api_->iTypeTerm(terminal);
}
// The outputs are passed by address, so the library writes terminal, kind, code and count straight
// into the caller's variables.
bool DynamicTerminalLibrary::bReceiveBarcode(int32_t &terminal, int32_t &kind, char *code,
                                             int32_t &count) {
    return api_->bReceiveBarcode(&terminal, &kind, code, &count) != 0;
}
// Same pattern as bReceiveBarcode, without the kind.
bool DynamicTerminalLibrary::bReceiveCardCode(int32_t &terminal, char *code, int32_t &count) {
    return api_->bReceiveCardCode(&terminal, code, &count) != 0;
}
// Both outputs are written by the library through their addresses.
bool DynamicTerminalLibrary::GetResponseCtr(int32_t &terminal, int32_t &code) {
    return api_->GetResponseCtr(&terminal, &code) != 0;
}
// Each receive call fills the caller's record directly; its result tells whether anything was
// received.
bool DynamicTerminalLibrary::bReceiveConfig(TConfigRec &r) {
    return api_->bReceiveConfig(&r) != 0;
}
bool DynamicTerminalLibrary::bReceiveUpdConfig(TUpdConfigRec &r) {
    return api_->bReceiveUpdConfig(&r) != 0;
}
bool DynamicTerminalLibrary::bReceiveParam(TParamRec &r) {
    return api_->bReceiveParam(&r) != 0;
}
bool DynamicTerminalLibrary::bReceiveWlanConfig(TWlanConfigRec &r) {
    return api_->bReceiveWlanConfig(&r) != 0;
}
bool DynamicTerminalLibrary::bReceiveMacAddrConfig(TMacAddrRec &r) {
    return api_->bReceiveMacAddrConfig(&r) != 0;
}
// The strings go to the library as raw pointers and must stay valid for the call.
bool DynamicTerminalLibrary::bSendProdPrice(int32_t terminal, const char *description,
                                            const char *price) {
    return api_->bSendProdPrice(terminal, description, price) != 0;
}
bool DynamicTerminalLibrary::bSendProdNotFound(int32_t terminal) {
    return api_->bSendProdNotFound(terminal) != 0;
}
// Two texts plus a line count are forwarded unchanged.
bool DynamicTerminalLibrary::bSendCardBonus(int32_t terminal, const char *text1, const char *text2,
                                            int32_t lines) {
    return api_->bSendCardBonus(terminal, text1, text2, lines) != 0;
}
bool DynamicTerminalLibrary::bSendCardNotFound(int32_t terminal) {
    return api_->bSendCardNotFound(terminal) != 0;
}
// The display time and mode are forwarded unchanged.
bool DynamicTerminalLibrary::bSendDisplayMsg(int32_t terminal, const char *line1, const char *line2,
                                             uint16_t displayTime, int32_t mode) {
    return api_->bSendDisplayMsg(terminal, line1, line2, displayTime, mode) != 0;
}
// All eight arguments are forwarded in order; the bitmap path is a raw string the caller keeps
// alive.
bool DynamicTerminalLibrary::bSendImageFromFile(int32_t terminal, const char *bitmapPath,
                                                int32_t width, int32_t height, int32_t slot,
                                                int32_t loop, int32_t pause, int32_t flag) {
    return api_->bSendImageFromFile(terminal, bitmapPath, width, height, slot, loop, pause, flag) !=
           0;
}
// Each request method takes only the terminal identifier.
bool DynamicTerminalLibrary::bPedeConfig(int32_t t) {
    return api_->bPedeConfig(t) != 0;
}
bool DynamicTerminalLibrary::bPedeUpdConfig(int32_t t) {
    return api_->bPedeUpdConfig(t) != 0;
}
bool DynamicTerminalLibrary::bPedeParam(int32_t t) {
    return api_->bPedeParam(t) != 0;
}
bool DynamicTerminalLibrary::bPedeWlanConfig(int32_t t) {
    return api_->bPedeWlanConfig(t) != 0;
}
// The interface code is forwarded with the terminal.
bool DynamicTerminalLibrary::bPedeMacAddr(int32_t t, int32_t interfaceCode) {
    return api_->bPedeMacAddr(t, interfaceCode) != 0;
}
// Records are passed by const address, so the library reads the caller's record itself.
bool DynamicTerminalLibrary::bMandaConfig(const TConfigRec &r) {
    return api_->bMandaConfig(&r) != 0;
}
bool DynamicTerminalLibrary::bMandaUpdConfig(const TUpdConfigRec &r) {
    return api_->bMandaUpdConfig(&r) != 0;
}
bool DynamicTerminalLibrary::bMandaParam(const TParamRec &r) {
    return api_->bMandaParam(&r) != 0;
}
bool DynamicTerminalLibrary::bMandaWlanConfig(const TWlanConfigRec &r) {
    return api_->bMandaWlanConfig(&r) != 0;
}
// The four commands below take only the terminal identifier and report the library's result as
// bool.
bool DynamicTerminalLibrary::bSendAllwaysLive(int32_t t) {
    return api_->bSendAllwaysLive(t) != 0;
}
bool DynamicTerminalLibrary::bSendCheckLive(int32_t t) {
    return api_->bSendCheckLive(t) != 0;
}
bool DynamicTerminalLibrary::bSendRestartSoft(int32_t t) {
    return api_->bSendRestartSoft(t) != 0;
}
bool DynamicTerminalLibrary::bUpdateSoftware(int32_t t) {
    return api_->bUpdateSoftware(t) != 0;
}

} // namespace terminal
