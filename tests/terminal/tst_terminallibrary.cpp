// The run-time loader of the terminal library, against real shared libraries.

#include "TestNetwork.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "util/Error.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <QDir>
#include <QLibrary>
#include <QTcpServer>
#include <QTest>

using terminal::DynamicTerminalLibrary;

using testing_support::binPath;

namespace {

// Returns the util::Error text thrown while loading, or an empty string if the library loads; it
// is unloaded again when the try block ends.
QString errorOf(const QString &path) {
    try {
        DynamicTerminalLibrary library(path);
    } catch (const util::Error &e) {
        return e.text();
    }
    return {};
}

// A pointer as the test library's notes print it.
QByteArray at(const void *pointer) {
    // The note is compared byte for byte, so the same %p conversion is used here; 32 chars hold a
    // pointer's text.
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

} // namespace

class TestTerminalLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeLibraryAnswersThroughEveryOperation() {
        DynamicTerminalLibrary lib(binPath(QStringLiteral("libtermlib_acceptall.so")));
        lib.vInitialize();
        // The version is compared as unsigned so the high bit set in 0xA1B2C3D4 compares cleanly.
        QCOMPARE(static_cast<uint32_t>(lib.dll_version()), 0xA1B2C3D4u);
        QVERIFY(lib.tc_startserver());
        TTABSOCK table;
        // Seeded with 7 so reading 0 proves the call wrote the table.
        table.NumSockConec = 7;
        QVERIFY(lib.GetTabConectados(table, 1));
        QCOMPARE(table.NumSockConec, 0);
        char text[TL_ADDRESS_SIZE] = {};
        const unsigned char address[4] = {192, 168, 0, 20};
        uint32_t raw;
        // The bytes are laid out in memory order, so raw holds the address in network order on any
        // host.
        std::memcpy(&raw, address, 4);
        QVERIFY(lib.TCinet_ntoa(raw, text));
        QCOMPARE(QByteArray(text), QByteArray("192.168.0.20"));
        QVERIFY(lib.bSendCheckLive(5));
        // This library answers check-live for terminal 5 but not for 0.
        QVERIFY(!lib.bSendCheckLive(0));
        TConfigRec config{};
        config.Terminal = 3;
        QVERIFY(lib.bMandaConfig(config));
        // iTypeTerm answers 2 for terminal 3.
        QCOMPARE(lib.iTypeTerm(3), 2);

        // Each wrapper reaches its own operation with its arguments in order.
        QLibrary same(binPath(QStringLiteral("libtermlib_acceptall.so")));
        const auto lastCall =
            reinterpret_cast<const char *(*)()>(same.resolve("acceptall_last_call"));
        QVERIFY(lastCall);
        int32_t terminal = 0, kind = 0, count = 0, code = 0;
        char buffer[TL_CODE_BUFFER_SIZE] = {};
        TUpdConfigRec upd{};
        upd.Terminal = 4;
        TParamRec param{};
        param.Terminal = 5;
        TWlanConfigRec wlan{};
        wlan.Terminal = 6;
        TMacAddrRec mac{};
        // One wrapper call, the bool it must return and the note the library must record for it.
        struct Call {
            std::function<bool()> call;
            bool answer;
            QByteArray note;
        };
        const std::vector<Call> calls = {
            {[&] {
                 lib.vInitialize();
                 return false;
             },
             false, "vInitialize()"},
            {[&] { return lib.dll_version() != 0; }, true, "dll_version()"},
            {[&] { return lib.tc_startserver(); }, true, "tc_startserver()"},
            {[&] { return lib.GetTabConectados(table, 9); }, true,
             "GetTabConectados(" + at(&table) + ",9)"},
            {[&] { return lib.TCinet_ntoa(raw, text); }, true,
             "TCinet_ntoa(" + QByteArray::number(raw) + "," + at(text) + ")"},
            {[&] { return lib.bEnviaVivo(11); }, true, "bEnviaVivo(11)"},
            {[&] { return lib.iTypeTerm(12) == 2; }, true, "iTypeTerm(12)"},
            {[&] { return lib.bReceiveBarcode(terminal, kind, buffer, count); }, false,
             "bReceiveBarcode(" + at(&terminal) + "," + at(&kind) + "," + at(buffer) + "," +
                 at(&count) + ")"},
            {[&] { return lib.bReceiveCardCode(terminal, buffer, count); }, false,
             "bReceiveCardCode(" + at(&terminal) + "," + at(buffer) + "," + at(&count) + ")"},
            {[&] { return lib.GetResponseCtr(terminal, code); }, false,
             "GetResponseCtr(" + at(&terminal) + "," + at(&code) + ")"},
            {[&] { return lib.bReceiveConfig(config); }, false,
             "bReceiveConfig(" + at(&config) + ")"},
            {[&] { return lib.bReceiveUpdConfig(upd); }, false,
             "bReceiveUpdConfig(" + at(&upd) + ")"},
            {[&] { return lib.bReceiveParam(param); }, false, "bReceiveParam(" + at(&param) + ")"},
            {[&] { return lib.bReceiveWlanConfig(wlan); }, false,
             "bReceiveWlanConfig(" + at(&wlan) + ")"},
            {[&] { return lib.bReceiveMacAddrConfig(mac); }, false,
             "bReceiveMacAddrConfig(" + at(&mac) + ")"},
            {[&] { return lib.bSendProdPrice(13, "Arroz", "R$ 4,99"); }, true,
             "bSendProdPrice(13,Arroz,R$ 4,99)"},
            {[&] { return lib.bSendProdNotFound(14); }, true, "bSendProdNotFound(14)"},
            {[&] { return lib.bSendCardBonus(15, "Maria", "120 pontos", 2); }, true,
             "bSendCardBonus(15,Maria,120 pontos,2)"},
            {[&] { return lib.bSendCardNotFound(16); }, true, "bSendCardNotFound(16)"},
            {[&] { return lib.bSendDisplayMsg(17, "Bem-vindo", "Loja 2", 30, 1); }, true,
             "bSendDisplayMsg(17,Bem-vindo,Loja 2,30,1)"},
            {[&] { return lib.bSendImageFromFile(18, "/tmp/a.bmp", 128, 64, 3, 4, 5, 6); }, true,
             "bSendImageFromFile(18,/tmp/a.bmp,128,64,3,4,5,6)"},
            {[&] { return lib.bPedeConfig(19); }, true, "bPedeConfig(19)"},
            {[&] { return lib.bPedeUpdConfig(20); }, true, "bPedeUpdConfig(20)"},
            {[&] { return lib.bPedeParam(21); }, true, "bPedeParam(21)"},
            {[&] { return lib.bPedeWlanConfig(22); }, true, "bPedeWlanConfig(22)"},
            {[&] { return lib.bPedeMacAddr(23, 1); }, true, "bPedeMacAddr(23,1)"},
            {[&] { return lib.bMandaConfig(config); }, true, "bMandaConfig(3)"},
            {[&] { return lib.bMandaUpdConfig(upd); }, true, "bMandaUpdConfig(4)"},
            {[&] { return lib.bMandaParam(param); }, true, "bMandaParam(5)"},
            {[&] { return lib.bMandaWlanConfig(wlan); }, true, "bMandaWlanConfig(6)"},
            {[&] { return lib.bSendAllwaysLive(24); }, true, "bSendAllwaysLive(24)"},
            {[&] { return lib.bSendCheckLive(25); }, true, "bSendCheckLive(25)"},
            {[&] { return lib.bSendRestartSoft(26); }, true, "bSendRestartSoft(26)"},
            {[&] { return lib.bUpdateSoftware(27); }, true, "bUpdateSoftware(27)"},
        };
        // A wrapper that reaches the wrong operation or swaps arguments fails on the note.
        for (const Call &c : calls) {
            QCOMPARE(c.call(), c.answer);
            QCOMPARE(QByteArray(lastCall()), c.note);
        }
    }

    void ourOwnLibraryLoads() {
        // defaultFileName names the library the loader picks when given no path; it reports
        // version 0x01000000.
        DynamicTerminalLibrary lib(binPath(DynamicTerminalLibrary::defaultFileName()));
        lib.vInitialize();
        QCOMPARE(static_cast<uint32_t>(lib.dll_version()), 0x01000000u);
        TTABSOCK table;
        table.NumSockConec = 7;
        QVERIFY(lib.GetTabConectados(table, 1));
        QCOMPARE(table.NumSockConec, 0);
        char text[TL_ADDRESS_SIZE] = {};
        const unsigned char address[4] = {10, 1, 2, 3};
        uint32_t raw;
        std::memcpy(&raw, address, 4);
        QVERIFY(lib.TCinet_ntoa(raw, text));
        QCOMPARE(QByteArray(text), QByteArray("10.1.2.3"));
        // No terminal is connected, so check-live fails.
        QVERIFY(!lib.bSendCheckLive(5)); // no terminal connected
        // No start has failed yet, so there is no start error.
        QCOMPARE(lib.startError(), QString());

        // A port someone else holds: the start fails and says why.
        QTcpServer holder;
        // Port 0 by default, so the holder gets a free port the test then reads back.
        QVERIFY(holder.listen(QHostAddress::Any));
        // TERMLIB_PORT points the server at the held port; the variable is removed right after so
        // later starts are unaffected.
        qputenv("TERMLIB_PORT", QByteArray::number(holder.serverPort()));
        QVERIFY(!lib.tc_startserver());
        qunsetenv("TERMLIB_PORT");
        QVERIFY2(lib.startError().contains(QString::number(holder.serverPort())),
                 qPrintable(lib.startError()));
    }

    // Another build of the library without the start-error extension still
    // loads; it just tells no reason.
    void libraryWithoutTheExtension() {
        // This library lacks the start-error operation, yet loading succeeds and startError stays
        // empty.
        DynamicTerminalLibrary lib(binPath(QStringLiteral("libtermlib_acceptall.so")));
        QCOMPARE(lib.startError(), QString());
    }

    void failuresNameWhatIsMissing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing library") << binPath(QStringLiteral("libdoes_not_exist.so"))
                                         << QStringLiteral("libdoes_not_exist.so");
        // This library lacks bSendCheckLive, and the error must name that symbol.
        QTest::newRow("missing symbol")
            << binPath(QStringLiteral("libtermlib_missing.so")) << QStringLiteral("bSendCheckLive");
    }

    void failuresNameWhatIsMissing() {
        QFETCH(QString, path);
        QFETCH(QString, named);
        const QString error = errorOf(path);
        // On failure the actual error text is printed.
        QVERIFY2(error.contains(named), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestTerminalLibrary)
#include "tst_terminallibrary.moc"
