// The price table as the bar-code reply reads it: the first row whose code
// matches exactly, its description as stored and its price in the locale's
// separators, and the closed table.

#include "app/PriceTableSource.h"
#include "util/Error.h"

#include <QTest>

namespace {

// Prices in ten-thousandths; texts as the database gives them (windows-1252).
pricedata::PriceTable priceTable() {
    // The Builder keeps rows in the order they are added. Each row holds a price in
    // ten-thousandths, the description bytes, the code and the table name. The order matters
    // because two rows share the code "DUP".
    pricedata::PriceTable::Builder b;
    // 12345000 ten-thousandths is 1234.5. The pt_BR row expects this as R$ 1.234,50 and the en_US
    // row as R$ 1,234.50. The non-ASCII bytes must come back exactly as stored.
    b.add(12345000,
          "Caf\xe9 Pil\xe3o a\xe7\xfa"
          "car \x80",
          "7891000100103", "1-Padr\xe3o");
    // A zero price still counts as found and prints as R$ 0,00.
    b.add(0, "Brinde", "0000", "1-Padr\xe3o");
    // 10050 is 1.005, which the expected R$ 1,01 shows is rounded up at the half. Because it is
    // added first, it is the row a lookup of "DUP" must return.
    b.add(10050, "Primeiro", "DUP", "1-Padr\xe3o");
    b.add(20000, "Segundo", "DUP", "2-Outra");
    // The code is stored in lower case, so "ABC" must miss and "abc" must hit. Matching is
    // case-sensitive.
    b.add(15000, "Min\xfasculo", "abc", "1-Padr\xe3o");
    // The code keeps its leading zeros. "123" and "000123" both miss, so codes are compared as
    // text, not as numbers.
    b.add(10049, "Com zeros", "00123", "1-Padr\xe3o");
    return b.finish();
}

} // namespace

class TestPriceTableSource : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a locale, the scanned code and the expected product. An empty description
    // marks a miss, and the price is then not checked.
    void find_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("description"); // empty: not found
        QTest::addColumn<QString>("price");
        // Even the en_US row expects "R$", so only the separators follow the locale, not the
        // currency sign.
        const QString br = QStringLiteral("pt_BR");
        QTest::newRow("found, grouped price") << br << "7891000100103"
                                              << QByteArray("Caf\xe9 Pil\xe3o a\xe7\xfa"
                                                            "car \x80")
                                              << "R$ 1.234,50";
        QTest::newRow("en_US separators") << QStringLiteral("en_US") << "7891000100103"
                                          << QByteArray("Caf\xe9 Pil\xe3o a\xe7\xfa"
                                                        "car \x80")
                                          << "R$ 1,234.50";
        QTest::newRow("price 0") << br << "0000" << QByteArray("Brinde") << "R$ 0,00";
        QTest::newRow("first of duplicates, rounded")
            << br << "DUP" << QByteArray("Primeiro") << "R$ 1,01";
        QTest::newRow("letter case differs") << br << "ABC" << QByteArray() << QString();
        QTest::newRow("exact letter case")
            << br << "abc" << QByteArray("Min\xfasculo") << "R$ 1,50";
        QTest::newRow("without leading zeros") << br << "123" << QByteArray() << QString();
        QTest::newRow("more leading zeros") << br << "000123" << QByteArray() << QString();
        // A code one digit short and one a digit longer both miss, so a partial match never
        // counts.
        QTest::newRow("prefix") << br << "789100010010" << QByteArray() << QString();
        QTest::newRow("longer") << br << "78910001001030" << QByteArray() << QString();
        QTest::newRow("empty") << br << "" << QByteArray() << QString();
    }

    void find() {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QFETCH(QByteArray, description);
        QFETCH(QString, price);
        // Each data row builds its own table, so no row sees another's state.
        const pricedata::PriceTable table = priceTable();
        const app::PriceTableSource source(table, QLocale(locale));
        const auto product = source.find(code);
        // Whether a product is found must agree with whether a description is expected.
        QCOMPARE(product.has_value(), !description.isEmpty());
        if (product) {
            // The description is compared as raw bytes, so the source must hand back the stored
            // text without re-encoding it.
            QCOMPARE(product->description.toByteArray(), description);
            QCOMPARE(product->price, price);
        }
    }

    void closedTableRaises() {
        const pricedata::PriceTable closed = pricedata::PriceTable::closed();
        // No locale is passed here, so the constructor has a default for it. A closed table makes
        // find throw util::Error instead of returning nothing.
        const app::PriceTableSource source(closed);
        QVERIFY_THROWS_EXCEPTION(util::Error, source.find(u"0000"));
    }
};

// This main creates no application object, so these lookups run without widgets or an event loop.
QTEST_APPLESS_MAIN(TestPriceTableSource)
#include "tst_pricetablesource.moc"
