#pragma once
// The terminal library loaded from a shared library at run time, with all 34
// operations resolved up front. A missing library or symbol raises util::Error
// naming it. Our own library's start-error extension is used where present.

#include "TerminalLibrary.h"

#include <QLibrary>
#include <QString>
#include <memory>

namespace terminal {

class DynamicTerminalLibrary final : public TerminalLibrary {
public:
    // `path` is a file path or a bare name looked up the platform's way.
    explicit DynamicTerminalLibrary(const QString &path);
    ~DynamicTerminalLibrary() override;

    // The library file name the system expects on this platform, beside the
    // executable: sc501ger.dll on Windows, libsc501ger.so elsewhere.
    static QString defaultFileName();

    QString fileName() const { return library_.fileName(); }

    void vInitialize() override;
    int32_t dll_version() override;
    bool tc_startserver() override;
    QString startError() override;
    bool GetTabConectados(TTABSOCK &table, int32_t mode) override;
    bool TCinet_ntoa(uint32_t address, char *text) override;
    bool bEnviaVivo(int32_t terminal) override;
    int32_t iTypeTerm(int32_t terminal) override;
    bool bReceiveBarcode(int32_t &terminal, int32_t &kind, char *code, int32_t &count) override;
    bool bReceiveCardCode(int32_t &terminal, char *code, int32_t &count) override;
    bool GetResponseCtr(int32_t &terminal, int32_t &code) override;
    bool bReceiveConfig(TConfigRec &record) override;
    bool bReceiveUpdConfig(TUpdConfigRec &record) override;
    bool bReceiveParam(TParamRec &record) override;
    bool bReceiveWlanConfig(TWlanConfigRec &record) override;
    bool bReceiveMacAddrConfig(TMacAddrRec &record) override;
    bool bSendProdPrice(int32_t terminal, const char *description, const char *price) override;
    bool bSendProdNotFound(int32_t terminal) override;
    bool bSendCardBonus(int32_t terminal, const char *text1, const char *text2,
                        int32_t lines) override;
    bool bSendCardNotFound(int32_t terminal) override;
    bool bSendDisplayMsg(int32_t terminal, const char *line1, const char *line2,
                         uint16_t displayTime, int32_t mode) override;
    bool bSendImageFromFile(int32_t terminal, const char *bitmapPath, int32_t width, int32_t height,
                            int32_t slot, int32_t loop, int32_t pause, int32_t flag) override;
    bool bPedeConfig(int32_t terminal) override;
    bool bPedeUpdConfig(int32_t terminal) override;
    bool bPedeParam(int32_t terminal) override;
    bool bPedeWlanConfig(int32_t terminal) override;
    bool bPedeMacAddr(int32_t terminal, int32_t interfaceCode) override;
    bool bMandaConfig(const TConfigRec &record) override;
    bool bMandaUpdConfig(const TUpdConfigRec &record) override;
    bool bMandaParam(const TParamRec &record) override;
    bool bMandaWlanConfig(const TWlanConfigRec &record) override;
    bool bSendAllwaysLive(int32_t terminal) override;
    bool bSendCheckLive(int32_t terminal) override;
    bool bSendRestartSoft(int32_t terminal) override;
    bool bUpdateSoftware(int32_t terminal) override;

private:
    struct Api;
    QLibrary library_;
    std::unique_ptr<Api> api_;
};

} // namespace terminal
