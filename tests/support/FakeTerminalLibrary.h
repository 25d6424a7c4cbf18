#pragma once
// In-process stand-in for the terminal library: records every call as a line
// of text, keeps the arguments of every picture and the bytes of every
// configuration record sent, reports a type per terminal and hands out queued
// events, so tests can drive the server without a network. Thread-safe like
// the real library.

#include "terminal/TerminalLibrary.h"

#include <QByteArray>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace testing_support {

class FakeTerminalLibrary final : public terminal::TerminalLibrary {
public:
    struct Code {
        int32_t terminal;
        QByteArray bytes; // copied into the buffer as received
        int32_t count;
    };
    struct Reply {
        int32_t terminal;
        int32_t code;
    };
    struct Sent {
        QString operation;
        int32_t terminal;
        QByteArray text1;
        QByteArray text2;
    };
    // The arguments of one bSendImageFromFile.
    struct Picture {
        int32_t terminal;
        QByteArray path;
        int32_t width, height, slot, loop, pause, flag;
    };
    // A configuration record handed to a send operation, byte for byte.
    struct SentRecord {
        QString operation;
        QByteArray bytes;
    };

    // --- what the test sets up ---
    int32_t version = 0x01020304;
    bool startResult = true;
    QString startFailure; // what startError() tells
    TTABSOCK table{};

    void queueBarcode(int32_t terminal, const QByteArray &code, int32_t count = -1);
    void queueCardCode(int32_t terminal, const QByteArray &code, int32_t count = -1);
    void queueReply(int32_t terminal, int32_t code);
    void queueConfig(const TConfigRec &r);
    void queueUpdConfig(const TUpdConfigRec &r);
    void queueParam(const TParamRec &r);
    void queueWlanConfig(const TWlanConfigRec &r);
    void queueMacAddr(const TMacAddrRec &r);
    // Puts a terminal into a slot of the table (address in host order).
    void connect(int slot, int32_t terminal, uint32_t hostAddress);
    // The type iTypeTerm reports for a terminal; others report defaultType.
    void setType(int32_t terminal, int32_t type);
    int32_t defaultType = 2;
    // Runs on the calling thread after each picture is recorded, outside the
    // library's lock: a test can hold a worker there or make it slow.
    std::function<void(const Picture &)> onPicture;

    // --- what the test reads back ---
    QStringList calls() const;
    void clearCalls();
    std::vector<Sent> sent() const;
    std::vector<Picture> pictures() const;
    std::vector<SentRecord> sentRecords() const;

    void vInitialize() override;
    int32_t dll_version() override;
    QString startError() override;
    bool tc_startserver() override;
    bool GetTabConectados(TTABSOCK &t, int32_t mode) override;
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
    void record(const QString &call);
    template <typename T> bool take(std::deque<T> &queue, T &out, const char *name);

    mutable std::mutex mutex_;
    QStringList calls_;
    std::vector<Sent> sent_;
    std::vector<Picture> pictures_;
    std::map<int32_t, int32_t> types_;
    std::vector<SentRecord> sentRecords_;
    std::deque<Code> barcodes_;
    std::deque<Code> cards_;
    std::deque<Reply> replies_;
    std::deque<TConfigRec> configs_;
    std::deque<TUpdConfigRec> updConfigs_;
    std::deque<TParamRec> params_;
    std::deque<TWlanConfigRec> wlanConfigs_;
    std::deque<TMacAddrRec> macAddrs_;
};

} // namespace testing_support
