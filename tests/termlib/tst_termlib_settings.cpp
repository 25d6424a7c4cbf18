// The terminal library's settings file: defaults, the INI rules it follows,
// and the values that must keep the server from starting.

#include "Settings.h"

#include <QTest>

using termlib::Settings;

class TestTermlibSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesAreRead_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("bind");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("maxTerminals");
        QTest::addColumn<int>("keepAlive");
        QTest::newRow("empty file keeps the defaults")
            << QByteArray() << QByteArray("0.0.0.0") << 5560 << 1022 << 10;
        // Section and key names match in any letter case, blanks around keys and values are
        // trimmed, and CRLF line ends are accepted.
        QTest::newRow("any letter case, values trimmed")
            << QByteArray("[SERVER]\r\n  bindaddress =  192.168.0.5 \r\nPORT=7000\r\n"
                          "keepalivetimeout=3\r\n")
            << QByteArray("192.168.0.5") << 7000 << 1022 << 3;
        // Keys outside [Server] are ignored, lines starting with ';' or '#' are comments, and an
        // unknown key such as Colour does not make the file fail.
        QTest::newRow("other sections and comments are ignored")
            << QByteArray("[Other]\nPort=1\n[Server]\n; Port=2\n# MaxTerminals=5\n"
                          "MaxTerminals=100\nColour=blue\n")
            << QByteArray("0.0.0.0") << 5560 << 100 << 10;
    }

    void valuesAreRead() {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, bind);
        QFETCH(int, port);
        QFETCH(int, maxTerminals);
        QFETCH(int, keepAlive);
        Settings s;
        std::string error;
        // applySettings returns false and fills error when it refuses a file. The error text
        // serves as the failure message.
        QVERIFY2(termlib::applySettings(ini.toStdString(), s, error), error.c_str());
        QCOMPARE(QByteArray::fromStdString(s.bindAddress), bind);
        QCOMPARE(int(s.port), port);
        QCOMPARE(s.maxTerminals, maxTerminals);
        QCOMPARE(s.keepAliveTimeoutSeconds, keepAlive);
    }

    void wrongValuesAreRefused_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("named");
        QTest::newRow("port too large") << QByteArray("Port=70000") << QByteArray("Port");
        QTest::newRow("port not a number") << QByteArray("Port=abc") << QByteArray("Port");
        QTest::newRow("port empty") << QByteArray("Port=") << QByteArray("Port");
        // 1023 is refused, while 1022, the default, is the largest value that is accepted.
        QTest::newRow("more terminals than slots")
            << QByteArray("MaxTerminals=1023") << QByteArray("MaxTerminals");
        QTest::newRow("no terminals") << QByteArray("MaxTerminals=0") << QByteArray("MaxTerminals");
        QTest::newRow("negative queue") << QByteArray("QueueLimit=-1") << QByteArray("QueueLimit");
        QTest::newRow("empty address") << QByteArray("BindAddress=") << QByteArray("BindAddress");
    }

    void wrongValuesAreRefused() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, named);
        Settings s;
        // The file sets Port=4321 before its bad line. Because s.port must still be 1234
        // afterwards, even the valid lines that came before the refused one must not be applied.
        s.port = 1234;
        std::string error;
        QVERIFY(
            !termlib::applySettings("[Server]\nPort=4321\n" + line.toStdString() + "\n", s, error));
        // The error must name the key of the bad line.
        QVERIFY2(error.find(named.toStdString()) != std::string::npos, error.c_str());
        QCOMPARE(int(s.port), 1234); // nothing of a refused file is taken
    }
};

QTEST_GUILESS_MAIN(TestTermlibSettings)
#include "tst_termlib_settings.moc"
