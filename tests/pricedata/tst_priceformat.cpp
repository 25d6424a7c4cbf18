// Price texts of the terminal reply and the products grid: separators of the
// locale, grouping only in the reply, rounding half away from zero.

#include "pricedata/PriceFormat.h"

#include <QTest>
#include <limits>

// Both functions are checked with the same value and locale in every row, so each row also shows
// how the reply text and the grid text differ.
class TestPriceFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formats_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("grid");
        const QString br = QStringLiteral("pt_BR");
        const QString us = QStringLiteral("en_US");
        // Values are in ten-thousandths: 12345000 is 1234.5 and shows with two decimals. Only the
        // reply groups thousands; the grid never does.
        QTest::newRow("pt_BR grouping") << br << qint64(12345000) << "R$ 1.234,50"
                                        << "R$ 1234,50";
        QTest::newRow("pt_BR zero") << br << qint64(0) << "R$ 0,00"
                                    << "R$ 0,00";
        // 990 is 0.099, which rounds up to 0,10 in both texts.
        QTest::newRow("pt_BR below one") << br << qint64(990) << "R$ 0,10"
                                         << "R$ 0,10";
        QTest::newRow("pt_BR millions") << br << qint64(12345678900000) << "R$ 1.234.567.890,00"
                                        << "R$ 1234567890,00";
        // Below a thousand there is nothing to group, so the two texts are the same.
        QTest::newRow("pt_BR three digits, no separator") << br << qint64(9990000) << "R$ 999,00"
                                                          << "R$ 999,00";
        QTest::newRow("pt_BR exactly a thousand") << br << qint64(10000000) << "R$ 1.000,00"
                                                  << "R$ 1000,00";
        QTest::newRow("half rounds up") << br << qint64(10050) << "R$ 1,01"
                                        << "R$ 1,01";
        QTest::newRow("below half rounds down") << br << qint64(10049) << "R$ 1,00"
                                                << "R$ 1,00";
        // 9999950 is 999.995, which rounds up to 1000.00. The carry crosses into the thousands, so
        // the reply gains a separator that the unrounded value lacks.
        QTest::newRow("carry into the thousands") << br << qint64(9999950) << "R$ 1.000,00"
                                                  << "R$ 1000,00";
        QTest::newRow("negative half away from zero") << br << qint64(-10050) << "R$ -1,01"
                                                      << "R$ -1,01";
        QTest::newRow("negative below half") << br << qint64(-10049) << "R$ -1,00"
                                             << "R$ -1,00";
        // -49 is -0.0049 and rounds to zero, which is shown without a minus sign.
        QTest::newRow("negative rounding to zero has no sign") << br << qint64(-49) << "R$ 0,00"
                                                               << "R$ 0,00";
        QTest::newRow("en_US separators") << us << qint64(12345000) << "R$ 1,234.50"
                                          << "R$ 1234.50";
        // The qint64 minimum divided by 10000 is -922337203685477.5808, which rounds to .58 with
        // no overflow; the en_US locale gives comma grouping and a point decimal.
        QTest::newRow("most negative value")
            << us << std::numeric_limits<qint64>::min() << "R$ -922,337,203,685,477.58"
            << "R$ -922337203685477.58";
    }

    void formats() {
        QFETCH(QString, locale);
        QFETCH(qint64, value);
        QFETCH(QString, reply);
        QFETCH(QString, grid);
        // The locale is built from its name, and both formatters take their separators from it.
        const QLocale loc(locale);
        QCOMPARE(pricedata::formatPriceReply(value, loc), reply);
        QCOMPARE(pricedata::formatPriceGrid(value, loc), grid);
    }
};

QTEST_APPLESS_MAIN(TestPriceFormat)
#include "tst_priceformat.moc"
