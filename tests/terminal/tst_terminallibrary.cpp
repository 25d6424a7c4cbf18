// The run-time loader of the terminal library, against real shared libraries.

#include "TestNetwork.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "util/Error.h"

#include <cstring>

#include <QDir>
#include <QTest>

using terminal::DynamicTerminalLibrary;

using testing_support::binPath;

namespace {

QString errorOf(const QString &path) {
    try {
        DynamicTerminalLibrary library(path);
    } catch (const util::Error &e) {
        return e.text();
    }
    return {};
}

} // namespace

class TestTerminalLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeLibraryAnswersThroughEveryOperation() {
        DynamicTerminalLibrary lib(binPath(QStringLiteral("libtermlib_acceptall.so")));
        lib.vInitialize();
        QCOMPARE(static_cast<uint32_t>(lib.dll_version()), 0xA1B2C3D4u);
        QVERIFY(lib.tc_startserver());
        TTABSOCK table;
        table.NumSockConec = 7;
        QVERIFY(lib.GetTabConectados(table, 1));
        QCOMPARE(table.NumSockConec, 0);
        char text[TL_ADDRESS_SIZE] = {};
        const unsigned char address[4] = {192, 168, 0, 20};
        uint32_t raw;
        std::memcpy(&raw, address, 4);
        QVERIFY(lib.TCinet_ntoa(raw, text));
        QCOMPARE(QByteArray(text), QByteArray("192.168.0.20"));
        QVERIFY(lib.bSendCheckLive(5));
        QVERIFY(!lib.bSendCheckLive(0));
        TConfigRec config{};
        config.Terminal = 3;
        QVERIFY(lib.bMandaConfig(config));
        QCOMPARE(lib.iTypeTerm(3), 2);
    }

    void ourOwnLibraryLoads() {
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
        QVERIFY(!lib.bSendCheckLive(5)); // no terminal connected
    }

    void failuresNameWhatIsMissing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing library") << binPath(QStringLiteral("libdoes_not_exist.so"))
                                         << QStringLiteral("libdoes_not_exist.so");
        QTest::newRow("missing symbol")
            << binPath(QStringLiteral("libtermlib_missing.so")) << QStringLiteral("bSendCheckLive");
    }

    void failuresNameWhatIsMissing() {
        QFETCH(QString, path);
        QFETCH(QString, named);
        const QString error = errorOf(path);
        QVERIFY2(error.contains(named), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestTerminalLibrary)
#include "tst_terminallibrary.moc"
