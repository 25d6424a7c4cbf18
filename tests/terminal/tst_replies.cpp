// The answers to bar codes and card codes, through the in-process library.

#include "FakeTerminalLibrary.h"
#include "terminal/Replies.h"
#include "util/Error.h"

#include <QTest>
#include <array>
#include <vector>

using testing_support::FakeTerminalLibrary;

namespace {

// A card table held in memory: row 0 is the title row.
class CardTable final : public terminal::CardSource {
public:
    explicit CardTable(std::vector<std::array<QString, 3>> rows)
        : rows_(std::move(rows)) {}
    int rowCount() const override { return int(rows_.size()); }
    QString cell(int row, int column) const override { return rows_.at(row).at(column); }

private:
    std::vector<std::array<QString, 3>> rows_;
};

const std::array<QString, 3> titles{QStringLiteral("CardCode"), QStringLiteral("Client"),
                                    QStringLiteral("Bonus")};

// Prices in ten-thousandths; texts as the database gives them (windows-1252).
pricedata::PriceTable priceTable() {
    pricedata::PriceTable::Builder b;
    b.add(12345000,
          "Caf\xe9 Pil\xe3o a\xe7\xfa"
          "car \x80",
          "7891000100103", "1-Padr\xe3o");
    b.add(0, "Brinde", "0000", "1-Padr\xe3o");
    b.add(10050, "Primeiro", "DUP", "1-Padr\xe3o");
    b.add(20000, "Segundo", "DUP", "2-Outra");
    b.add(15000, "Min\xfasculo", "abc", "1-Padr\xe3o");
    b.add(10049, "Com zeros", "00123", "1-Padr\xe3o");
    b.add(10000, QByteArray(99, 'x') + "\xe7\xe3", "LONG", "1-Padr\xe3o");
    return b.finish();
}

} // namespace

class TestReplies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barcode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("description"); // empty: not found
        QTest::addColumn<QByteArray>("price");
        QTest::newRow("found, grouped price") << "7891000100103"
                                              << QByteArray("Caf\xe9 Pil\xe3o a\xe7\xfa"
                                                            "car \x80")
                                              << QByteArray("R$ 1.234,50");
        QTest::newRow("price 0") << "0000" << QByteArray("Brinde") << QByteArray("R$ 0,00");
        QTest::newRow("first of duplicates, rounded")
            << "DUP" << QByteArray("Primeiro") << QByteArray("R$ 1,01");
        QTest::newRow("letter case differs") << "ABC" << QByteArray() << QByteArray();
        QTest::newRow("exact letter case")
            << "abc" << QByteArray("Min\xfasculo") << QByteArray("R$ 1,50");
        QTest::newRow("without leading zeros") << "123" << QByteArray() << QByteArray();
        QTest::newRow("more leading zeros") << "000123" << QByteArray() << QByteArray();
        QTest::newRow("prefix") << "789100010010" << QByteArray() << QByteArray();
        QTest::newRow("longer") << "78910001001030" << QByteArray() << QByteArray();
        QTest::newRow("empty") << "" << QByteArray() << QByteArray();
        QTest::newRow("description cut to 100 bytes")
            << "LONG" << QByteArray(99, 'x') + '\xe7' << QByteArray("R$ 1,00");
    }

    void barcode() {
        QFETCH(QString, code);
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, price);
        const pricedata::PriceTable table = priceTable();
        FakeTerminalLibrary lib;
        const bool found =
            terminal::AnswerBarcode(lib, table, 42, code, QLocale(QStringLiteral("pt_BR")));
        QCOMPARE(found, !description.isEmpty());
        const auto sent = lib.sent();
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(sent[0].terminal, 42);
        if (description.isEmpty()) {
            QCOMPARE(lib.calls(), QStringList{"bSendProdNotFound(42)"});
        } else {
            QCOMPARE(lib.calls(), QStringList{"bSendProdPrice(42)"});
            QCOMPARE(sent[0].text1, description);
            QCOMPARE(sent[0].text2, price);
        }
    }

    void barcodePriceInTheLocaleSeparators() {
        const pricedata::PriceTable table = priceTable();
        FakeTerminalLibrary lib;
        terminal::AnswerBarcode(lib, table, 1, QStringLiteral("7891000100103"),
                                QLocale(QStringLiteral("en_US")));
        QCOMPARE(lib.sent().at(0).text2, QByteArray("R$ 1,234.50"));
    }

    void barcodeOnAClosedTableRaisesAndAnswersNothing() {
        const pricedata::PriceTable closed = pricedata::PriceTable::closed();
        FakeTerminalLibrary lib;
        QVERIFY_THROWS_EXCEPTION(util::Error,
                                 terminal::AnswerBarcode(lib, closed, 1, QStringLiteral("0000")));
        QVERIFY(lib.calls().isEmpty());
    }

    void cardCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected"); // "client|bonus", or empty for not found
        QTest::newRow("row 3") << "300"
                               << "Carla|30";
        QTest::newRow("first of duplicates") << "100"
                                             << "Ana|10";
        QTest::newRow("letter case differs") << "abc"
                                             << "";
        QTest::newRow("exact letter case") << "ABC"
                                           << "Bruno|20";
        QTest::newRow("prefix") << "30"
                                << "";
        QTest::newRow("title text is not a card") << "CardCode"
                                                  << "";
        QTest::newRow("empty code, first empty row") << ""
                                                     << "|";
    }

    void cardCode() {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        const CardTable cards({titles,
                               {"100", "Ana", "10"},
                               {"ABC", "Bruno", "20"},
                               {"300", "Carla", "30"},
                               {"100", "Outra", "99"},
                               {"", "", ""},
                               {"", "Depois", "1"}});
        FakeTerminalLibrary lib;
        terminal::AnswerCardCode(lib, cards, 17, code);
        const auto sent = lib.sent();
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(sent[0].terminal, 17);
        if (expected.isEmpty()) {
            QCOMPARE(lib.calls(), QStringList{"bSendCardNotFound(17)"});
        } else {
            QCOMPARE(lib.calls(), QStringList{"bSendCardBonus(17,5)"});
            QCOMPARE(QString::fromLatin1(sent[0].text1 + '|' + sent[0].text2), expected);
        }
    }

    void cardCodeWithTitleRowOnly() {
        const CardTable cards({titles});
        FakeTerminalLibrary lib;
        terminal::AnswerCardCode(lib, cards, 3, QString());
        terminal::AnswerCardCode(lib, cards, 3, QStringLiteral("CardCode"));
        QCOMPARE(lib.calls(), (QStringList{"bSendCardNotFound(3)", "bSendCardNotFound(3)"}));
    }

    void cardTextsAsWindows1252CutTo100Bytes() {
        const QString longText = QStringLiteral("ç").repeated(99) + QStringLiteral("ãé€");
        const CardTable cards({titles, {"1", longText, QStringLiteral("Promoção €5")}});
        FakeTerminalLibrary lib;
        terminal::AnswerCardCode(lib, cards, 1, QStringLiteral("1"));
        const auto sent = lib.sent();
        QCOMPARE(sent.at(0).text1, QByteArray(99, '\xe7') + '\xe3');
        QCOMPARE(sent.at(0).text2, QByteArray("Promo\xe7\xe3o \x80"
                                              "5"));
    }
};

QTEST_APPLESS_MAIN(TestReplies)
#include "tst_replies.moc"
