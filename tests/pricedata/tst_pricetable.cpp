// The in-memory price table: exact lookups where the first row wins, texts
// kept as their windows-1252 bytes, and the closed table.

#include "pricedata/PriceTable.h"
#include "util/Ansi.h"
#include "util/Error.h"

#include <QTest>

using namespace pricedata;

namespace {

// Five rows in this order: rows 0 and 2 share barcode 7891000100103 under different table names,
// row 1 has price 0 and a lowercase code, row 3 has an empty description, and row 4 is the last
// row. Accented texts pass through util::toAnsi, so the builder gets windows-1252 bytes rather
// than UTF-8.
PriceTable sampleTable() {
    PriceTableBuilder b;
    const QByteArray table = util::toAnsi(u"1-VAREJO");
    b.add(12345000, util::toAnsi(u"Café torrado € 500 g"), "7891000100103", table);
    b.add(0, "Brinde", "abc123", table);
    // A second row with row 0's barcode. Lookups must still return 0, never 2.
    b.add(99990000, "Duplicado segundo", "7891000100103", util::toAnsi(u"2-PROMOÇÃO"));
    b.add(10050, "", "0001", table);
    b.add(10049, "Arredonda para baixo", "0002", table);
    return b.finish();
}

} // namespace

class TestPriceTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a code with the row find should return, or -1. Matching is exact on the whole
    // code: no case folding, no zero stripping, no prefix or longer match.
    void lookup_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("row");
        QTest::newRow("duplicate: first row wins") << "7891000100103" << 0;
        QTest::newRow("letters exact") << "abc123" << 1;
        QTest::newRow("letter case differs") << "ABC123" << -1;
        QTest::newRow("leading zero") << "07891000100103" << -1;
        QTest::newRow("prefix") << "789100010010" << -1;
        QTest::newRow("longer") << "78910001001030" << -1;
        QTest::newRow("empty") << "" << -1;
        // The code is row 0's barcode plus a character windows-1252 cannot hold. The QString
        // lookup must not reach row 0 through its prefix.
        QTest::newRow("not windows-1252") << QStringLiteral("7891000100103\u4e00") << -1;
        QTest::newRow("last row") << "0002" << 4;
    }

    void lookup() {
        QFETCH(QString, code);
        QFETCH(int, row);
        const PriceTable t = sampleTable();
        QCOMPARE(t.find(code), row);
        // The same lookup through the byte overload must agree with the QString one.
        QCOMPARE(t.find(QByteArrayView(util::toAnsi(code))), code.contains(u'\u4e00') ? -1 : row);
    }

    void rowsKeepOrderAndText() {
        const PriceTable t = sampleTable();
        QVERIFY(t.isOpen());
        QCOMPARE(t.size(), 5);
        QCOMPARE(t.price(0), 12345000);
        QCOMPARE(t.description(0), QStringLiteral("Café torrado € 500 g"));
        // The stored bytes are the windows-1252 encoding: é is the single byte E9 and € is 80.
        // description() decodes them back to the text above.
        QCOMPARE(t.descriptionBytes(0), QByteArrayView("Caf\xe9 torrado \x80 500 g"));
        QCOMPARE(t.barcode(2), QStringLiteral("7891000100103"));
        QCOMPARE(t.description(2), QStringLiteral("Duplicado segundo"));
        QCOMPARE(t.tableName(0), QStringLiteral("1-VAREJO"));
        QCOMPARE(t.tableName(2), QStringLiteral("2-PROMOÇÃO"));
        QCOMPARE(t.tableName(3), QStringLiteral("1-VAREJO"));
        // An empty description reads back as an empty QString, not as an error.
        QCOMPARE(t.description(3), QString());
        QCOMPARE(t.barcode(4), QStringLiteral("0002"));
    }

    void manyRowsAllFound() {
        // Enough rows to grow the index several times; every code finds its own row.
        PriceTableBuilder b;
        // Codes step by 7 from 7890000000000, so i=1 gives 7890000000007. 7890000000001 lies
        // between two codes and belongs to no row.
        const int n = 50000;
        for (int i = 0; i < n; ++i)
            b.add(i, "d", QByteArray::number(7890000000000LL + i * 7), "t");
        const PriceTable t = b.finish();
        QCOMPARE(t.size(), n);
        for (int i = 0; i < n; ++i)
            QCOMPARE(t.find(QByteArrayView(QByteArray::number(7890000000000LL + i * 7))), i);
        QCOMPARE(t.find(QByteArrayView("7890000000001")), -1);
    }

    // A table built with no rows is still open, so find answers -1 instead of throwing.
    void emptyTableIsOpen() {
        const PriceTable t = PriceTableBuilder().finish();
        QVERIFY(t.isOpen());
        QCOMPARE(t.find(QStringLiteral("1")), -1);
    }

    // On a closed table both overloads throw util::Error rather than returning -1. That is how a
    // caller tells a closed table from a missing code.
    void closedTableRaises() {
        const PriceTable t = PriceTable::closed();
        QVERIFY(!t.isOpen());
        QVERIFY_THROWS_EXCEPTION(util::Error, t.find(QStringLiteral("7891000100103")));
        QVERIFY_THROWS_EXCEPTION(util::Error, t.find(QByteArrayView("7891000100103")));
    }
};

QTEST_GUILESS_MAIN(TestPriceTable)
#include "tst_pricetable.moc"
