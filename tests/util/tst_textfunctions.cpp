// The small text operations: padding, accents, separators, last character.

#include "util/Ansi.h"
#include "util/Error.h"
#include "util/TextFunctions.h"

#include <QTest>

class TestTextFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // windows-1252 both ways; a character it lacks is written as "?", never
    // as a control character.
    void ansi_data() {
        // back is what fromAnsi makes of bytes, so a lost character comes back as "?" and not as
        // the original.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back");
        QTest::newRow("ASCII") << "abc 123" << QByteArray("abc 123") << "abc 123";
        QTest::newRow("accents and euro") << "Ação €" << QByteArray("A\xe7\xe3o \x80") << "Ação €";
        QTest::newRow("a character it lacks")
            << QStringLiteral("a\u4e00b\u00e9") << QByteArray("a?b\xe9") << "a?bé";
        // A character outside the basic plane takes two QString units but still becomes a single
        // "?".
        QTest::newRow("beyond the basic plane")
            << QStringLiteral("x\U0001F600y") << QByteArray("x?y") << "x?y";
    }

    void ansi() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(util::toAnsi(text), bytes);
        QCOMPARE(util::fromAnsi(bytes), back);
    }

    // The text is trimmed and then padded with zeros on the left up to tamanho. Longer text is
    // kept whole, and a negative length only trims: "  7 " with -2 gives "7".
    void zeroLeft_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("trimmed and padded") << " 42 " << 5 << "00042";
        QTest::newRow("longer text kept whole") << "123456" << 3 << "123456";
        QTest::newRow("exact length") << "123" << 3 << "123";
        QTest::newRow("negative length trims") << "  7 " << -2 << "7";
        QTest::newRow("empty text") << "" << 2 << "00";
    }
    void zeroLeft() {
        QFETCH(QString, texto);
        QFETCH(int, tamanho);
        QFETCH(QString, esperado);
        QCOMPARE(util::ZeroLeft(texto, tamanho), esperado);
    }

    // A zero length raises util::Error with this exact text instead of returning.
    void zeroLeftRefusesZeroLength() {
        try {
            util::ZeroLeft(QStringLiteral("1"), 0);
            QFAIL("no error raised");
        } catch (const util::Error &e) {
            QCOMPARE(e.text(), QStringLiteral("O tamanho final informado na função ZeroLeft não "
                                              "pode ser zero. Contate o suporte técnico."));
        }
    }

    // Letters in the table lose their accents, and each run of spaces becomes one space, kept at
    // the ends too: "  a     b  " gives " a b ". Tabs and letters outside the table, such as è and
    // ñ, stay.
    void removeAcentos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("accents and a double blank") << QStringLiteral("São  João") << "Sao Joao";
        QTest::newRow("every accented letter")
            << QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ") << "aaeouaoaeioucuAAEOUAOAEIOUCU";
        QTest::newRow("long run of blanks, ends kept") << QStringLiteral("  a     b  ") << " a b ";
        QTest::newRow("letters outside the table stay")
            << QStringLiteral("èñ ÿ") << QStringLiteral("èñ ÿ");
        QTest::newRow("tabs are not blanks") << "a\t\tb"
                                             << "a\t\tb";
    }
    void removeAcentos() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(util::RemoveAcentos(texto), esperado);
    }

    // The text is cut just after the n-th occurrence of the separator's first character. If there
    // are fewer, or n is negative, the whole text is returned; n 0 gives the first character. For
    // "a;b;c" with n 2, the second ";" is at index 3, so the result is "a;b;".
    void copiaAteSeparador_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("up to the second") << "a;b;c"
                                          << ";" << 2 << "a;b;";
        QTest::newRow("fewer separators: whole text") << "a;b;c"
                                                      << ";" << 5 << "a;b;c";
        QTest::newRow("n 0: first character") << "a;b;c"
                                              << ";" << 0 << "a";
        QTest::newRow("n 0 of an empty text") << ""
                                              << ";" << 0 << "";
        QTest::newRow("separator first") << ";a;b"
                                         << ";" << 1 << ";";
        QTest::newRow("only the first character of the separator") << "a;b,c"
                                                                   << ";," << 1 << "a;";
        QTest::newRow("negative n: whole text") << "a;b"
                                                << ";" << -1 << "a;b";
    }
    void copiaAteSeparador() {
        QFETCH(QString, texto);
        QFETCH(QString, separador);
        QFETCH(int, n);
        QFETCH(QString, esperado);
        QCOMPARE(util::CopiaAteSeparador(texto, separador, n), esperado);
    }

    // With somenteSeIgual, the last character is replaced only when it equals antigo. Without it,
    // the last character is always replaced, so "/srv/sistema" becomes "/srv/sistem/". An empty
    // novo removes it, and an empty text without the flag just gets novo.
    void trocaUltimoCaractere_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("antigo");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<bool>("somenteSeIgual");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("equal, flag") << "/srv/x\\"
                                     << "\\"
                                     << "/" << true << "/srv/x/";
        QTest::newRow("different, flag: unchanged") << "/srv/x"
                                                    << "\\"
                                                    << "/" << true << "/srv/x";
        QTest::newRow("different, no flag: replaced") << "/srv/sistema"
                                                      << "\\"
                                                      << "/" << false << "/srv/sistem/";
        QTest::newRow("removal") << "C:\\dir\\"
                                 << "\\"
                                 << "" << true << "C:\\dir";
        QTest::newRow("empty, flag") << ""
                                     << "\\"
                                     << "/" << true << "";
        QTest::newRow("empty, no flag") << ""
                                        << "\\"
                                        << "/" << false << "/";
    }
    void trocaUltimoCaractere() {
        QFETCH(QString, texto);
        QFETCH(QString, antigo);
        QFETCH(QString, novo);
        QFETCH(bool, somenteSeIgual);
        QFETCH(QString, esperado);
        QCOMPARE(util::TrocaUltimoCaractere(texto, antigo, novo, somenteSeIgual), esperado);
    }
};

QTEST_GUILESS_MAIN(TestTextFunctions)
#include "tst_textfunctions.moc"
