// The INI reader and writer: Windows profile rules, and writes that keep
// every other byte of the file.

#include "util/Error.h"
#include "util/IniFile.h"

#include <QTemporaryDir>
#include <QTest>

using util::IniFile;

class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The text mixes a comment, CRLF and LF lines, and two sections named alike but for letter
    // case. Matching ignores case and values are trimmed, so "segunda" is never read: the first
    // section wins.
    void reads_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray text = "; comment\r\n[Geral]\r\n  Chave =  valor com espa\xe7o  \r\n"
                                "[geral]\r\nChave=segunda\r\n[Outra]\nX=1\n";
        QTest::newRow("case-insensitive, trimmed") << text << "GERAL"
                                                   << "chave" << QStringLiteral("valor com espaço");
        QTest::newRow("first duplicate section wins")
            << text << "Geral"
            << "Chave" << QStringLiteral("valor com espaço");
        QTest::newRow("lf-only section") << text << "outra"
                                         << "x"
                                         << "1";
        QTest::newRow("missing key") << text << "Geral"
                                     << "Nada"
                                     << "padrão";
        QTest::newRow("missing section") << text << "Nenhuma"
                                         << "Chave"
                                         << "padrão";
        // Value bytes are read as windows-1252, including the euro sign byte.
        QTest::newRow("windows-1252 value") << QByteArray("[S]\r\nK=a\xe7\xe3o\x80\r\n") << "S"
                                            << "K" << QStringLiteral("ação€");
        QTest::newRow("empty file") << QByteArray() << "S"
                                    << "K"
                                    << "padrão";
    }

    void reads() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const IniFile ini = IniFile::fromBytes(file);
        QCOMPARE(ini.readString(section, key, QStringLiteral("padrão")), expected);
    }

    // A write changes only the key's line and takes the caller's spelling, so "K=1" becomes "k=9".
    // A line it cannot parse and the non-ASCII comment byte survive unchanged. A new key goes
    // after the section's last non-blank line.
    void writes_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("changes the one line, keeps the rest")
            << QByteArray("; x\xe9\r\n[A]\r\nK=1\r\nunknown line\n[B]\r\nK=2\r\n") << "a"
            << "k"
            << "9" << QByteArray("; x\xe9\r\n[A]\r\nk=9\r\nunknown line\n[B]\r\nK=2\r\n");
        QTest::newRow("adds a key after the section's last line")
            << QByteArray("[A]\r\nK=1\r\n\r\n[B]\r\n") << "A"
            << "N"
            << "2" << QByteArray("[A]\r\nK=1\r\nN=2\r\n\r\n[B]\r\n");
        // The file's own LF line break is reused, and a line end is added to the unterminated last
        // line before the new section.
        QTest::newRow("adds a section at the end, no final newline")
            << QByteArray("[A]\nK=1") << "B"
            << "N"
            << "x" << QByteArray("[A]\nK=1\n[B]\nN=x\n");
        // With no line break to copy, CRLF is used.
        QTest::newRow("empty file")
            << QByteArray() << "S"
            << "K" << QStringLiteral("ç") << QByteArray("[S]\r\nK=\xe7\r\n");
        QTest::newRow("key in a section with no final newline")
            << QByteArray("[A]") << "A"
            << "K"
            << "1" << QByteArray("[A]\r\nK=1\r\n");
    }

    void writes() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        IniFile ini = IniFile::fromBytes(before);
        ini.writeString(section, key, value);
        QCOMPARE(ini.toBytes(), after);
        // Reading back what was written must give the same value.
        QCOMPARE(IniFile::fromBytes(ini.toBytes()).readString(section, key), value);
    }

    void saveReplacesTheFileWholeAndFailsLoudly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        // Each call saves at once, so the second replaces the first on disk.
        util::writeIniString(path, u"S", u"K", QStringLiteral("1"));
        util::writeIniString(path, u"S", u"K", QStringLiteral("2"));
        QCOMPARE(util::readIniString(path, u"s", u"k"), QStringLiteral("2"));

        IniFile unwritable(dir.filePath(QStringLiteral("no/such/folder/a.ini")));
        // Changing the content in memory does not touch the disk; only save raises for the missing
        // folder.
        unwritable.writeString(u"S", u"K", QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(util::Error, unwritable.save());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
