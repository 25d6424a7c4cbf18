// The answers to bar codes and card codes, through the in-process library.

#include "FakeTerminalLibrary.h"
#include "terminal/Replies.h"
#include "util/Error.h"

#include <QTest>
#include <array>
#include <optional>
#include <vector>

using testing_support::FakeTerminalLibrary;

namespace {

// A card table held in memory: row 0 is the title row.
class CardTable final : public terminal::CardSource {
public:
    explicit CardTable(std::vector<std::array<QString, 3>> rows)
        : rows_(std::move(rows)) {}
    // at() throws for a row or column out of range, so a lookup past the table fails loudly.
    int rowCount() const override { return int(rows_.size()); }
    QString cell(int row, int column) const override { return rows_.at(row).at(column); }

private:
    std::vector<std::array<QString, 3>> rows_;
};

const std::array<QString, 3> titles{QStringLiteral("CardCode"), QStringLiteral("Client"),
                                    QStringLiteral("Bonus")};

// Products held in memory, looked up in order by exact code; a closed one
// raises as a closed price table does.
class Products final : public terminal::PriceSource {
public:
    // The description is raw bytes, so rows can hold bytes that are not UTF-8 and check that they
    // are sent unchanged.
    struct Row {
        QString code;
        QByteArray description;
        QString price;
    };

    // With open false, every find throws util::Error, as a closed price table does.
    explicit Products(std::vector<Row> rows, bool open = true)
        : rows_(std::move(rows))
        , open_(open) {}

    // Linear search; the first row whose code matches exactly wins.
    std::optional<Product> find(QStringView code) const override {
        if (!open_)
            throw util::Error(QStringLiteral("fechada"));
        for (const Row &row : rows_) {
            if (row.code == code)
                return Product{row.description, row.price};
        }
        return std::nullopt;
    }

private:
    std::vector<Row> rows_;
    bool open_;
};

// The second product's description is 99 'x' plus two bytes, 101 bytes in all, to check the
// 100-byte cut.
Products products(bool open = true) {
    return Products(
        {{QStringLiteral("7891000100103"),
          "Caf\xe9 Pil\xe3o a\xe7\xfa"
          "car \x80",
          QStringLiteral("R$ 1.234,50")},
         {QStringLiteral("LONG"), QByteArray(99, 'x') + "\xe7\xe3", QStringLiteral("R$ 1,00")}},
        open);
}

} // namespace

class TestReplies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barcode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("description"); // empty: not found
        QTest::addColumn<QByteArray>("price");
        QTest::newRow("found") << "7891000100103"
                               << QByteArray("Caf\xe9 Pil\xe3o a\xe7\xfa"
                                             "car \x80")
                               << QByteArray("R$ 1.234,50");
        // One digit short of the first product's code. Only an exact match is found.
        QTest::newRow("not found") << "789100010010" << QByteArray() << QByteArray();
        QTest::newRow("empty") << "" << QByteArray() << QByteArray();
        // 101 bytes are cut to 100: the 99 'x' plus the first of the two trailing bytes.
        QTest::newRow("description cut to 100 bytes")
            << "LONG" << QByteArray(99, 'x') + '\xe7' << QByteArray("R$ 1,00");
    }

    void barcode() {
        QFETCH(QString, code);
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, price);
        FakeTerminalLibrary lib;
        // The return value says whether the product was found. Either way exactly one send goes to
        // terminal 42.
        const bool found = terminal::AnswerBarcode(lib, products(), 42, code);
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

    void barcodeOnAClosedTableRaisesAndAnswersNothing() {
        FakeTerminalLibrary lib;
        QVERIFY_THROWS_EXCEPTION(
            util::Error, terminal::AnswerBarcode(lib, products(false), 1, QStringLiteral("0000")));
        QVERIFY(lib.calls().isEmpty());
    }

    void cardCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected"); // "client|bonus", or empty for not found
        // Row 3 counts the title as row 0.
        QTest::newRow("row 3") << "300"
                               << "Carla|30";
        // "100" appears in rows 1 and 4. The first one wins.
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
        // The empty code matches row 5, the first empty row, not row 6. It is answered with an
        // empty client and an empty bonus.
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
            // Client and bonus are joined with '|' and read as Latin-1 to compare with the
            // expected text.
            QCOMPARE(QString::fromLatin1(sent[0].text1 + '|' + sent[0].text2), expected);
        }
    }

    void cardCodeWithTitleRowOnly() {
        const CardTable cards({titles});
        FakeTerminalLibrary lib;
        // With only the title row there is nothing to search, so both the empty code and the
        // title's own text are answered as not found.
        terminal::AnswerCardCode(lib, cards, 3, QString());
        terminal::AnswerCardCode(lib, cards, 3, QStringLiteral("CardCode"));
        QCOMPARE(lib.calls(), (QStringList{"bSendCardNotFound(3)", "bSendCardNotFound(3)"}));
    }

    void cardTextsAsWindows1252CutTo100Bytes() {
        // 102 characters, each one byte once encoded. Cut to 100, they keep the 99 'ç' and the
        // 'ã'.
        const QString longText = QStringLiteral("ç").repeated(99) + QStringLiteral("ãé€");
        const CardTable cards({titles, {"1", longText, QStringLiteral("Promoção €5")}});
        FakeTerminalLibrary lib;
        terminal::AnswerCardCode(lib, cards, 1, QStringLiteral("1"));
        const auto sent = lib.sent();
        QCOMPARE(sent.at(0).text1, QByteArray(99, '\xe7') + '\xe3');
        // The bonus is short enough to stay whole. The expected bytes show 'ç' as 0xE7, 'ã' as
        // 0xE3 and '€' as 0x80.
        QCOMPARE(sent.at(0).text2, QByteArray("Promo\xe7\xe3o \x80"
                                              "5"));
    }
};

// No application object is created; these tests send straight to the library and need no event
// loop.
QTEST_APPLESS_MAIN(TestReplies)
#include "tst_replies.moc"
