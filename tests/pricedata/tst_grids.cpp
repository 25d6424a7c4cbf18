// The products grid and the card grid: their start-up shape, the products
// grid's fill from the price table and the card replies read off the grid.

#include "FakeTerminalLibrary.h"
#include "pricedata/CardGrid.h"
#include "pricedata/ProductsGrid.h"
#include "terminal/Replies.h"
#include "util/Error.h"

#include <QTest>

using namespace pricedata;

class TestGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardGridAtStart() {
        CardGrid grid;
        QCOMPARE(grid.objectName(), QStringLiteral("StringGrid2"));
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.model()->columnCount(), 3);
        QCOMPARE(grid.cell(0, 0), QStringLiteral("CardCode"));
        QCOMPARE(grid.cell(0, 1), QStringLiteral("Client"));
        QCOMPARE(grid.cell(0, 2), QStringLiteral("Bonus"));
        QAbstractItemModel *model = grid.model();
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x")));
        QVERIFY(model->flags(model->index(1, 0)) & Qt::ItemIsEditable);
        for (int row = 1; row < 5; ++row)
            QCOMPARE(grid.cell(row, 0), QString());
    }

    void cardRepliesReadTheGrid() {
        CardGrid grid;
        testing_support::FakeTerminalLibrary lib;
        // As at every start: an empty code matches the first empty row.
        terminal::AnswerCardCode(lib, grid, 4, QString());
        grid.setCellText(3, 0, QStringLiteral("555"));
        grid.setCellText(3, 1, QStringLiteral("João"));
        grid.setCellText(3, 2, QStringLiteral("12 pontos"));
        terminal::AnswerCardCode(lib, grid, 4, QStringLiteral("555"));
        terminal::AnswerCardCode(lib, grid, 4, QStringLiteral("CardCode"));
        QCOMPARE(lib.calls(), (QStringList{"bSendCardBonus(4,5)", "bSendCardBonus(4,5)",
                                           "bSendCardNotFound(4)"}));
        const auto sent = lib.sent();
        QCOMPARE(sent[0].text1, QByteArray());
        QCOMPARE(sent[0].text2, QByteArray());
        QCOMPARE(sent[1].text1, QByteArray("Jo\xe3o"));
        QCOMPARE(sent[1].text2, QByteArray("12 pontos"));
    }

    void productsGridFill() {
        ProductsGrid grid;
        QCOMPARE(grid.objectName(), QStringLiteral("GridProdutos"));
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.cellText(0, 0), QStringLiteral("BarCode"));
        QAbstractItemModel *model = grid.model();
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable); // an ordinary row

        PriceTable::Builder b;
        b.add(12345000, "Feij\xe3o", "789", "1-Padr\xe3o");
        b.add(0, "Brinde", "000", "1-Padr\xe3o");
        const auto table = std::make_shared<const PriceTable>(b.finish());
        grid.PreencheGradeProdutos(table, QLocale(QStringLiteral("pt_BR")));
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.cellText(0, 2), QStringLiteral("Price"));
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("789"));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Feijão"));
        QCOMPARE(grid.cellText(1, 2), QStringLiteral("R$ 1234,50"));
        QCOMPARE(grid.cellText(2, 2), QStringLiteral("R$ 0,00"));
        QCOMPARE(grid.columnWidth(0), 100);
        QCOMPARE(grid.columnWidth(1), 150);
        QCOMPARE(grid.columnWidth(2), 60);
        QCOMPARE(grid.rowHeight(1), 18);

        // An edit changes that cell only; the table's other rows read as before.
        QVERIFY(model->setData(model->index(1, 1), QStringLiteral("Feijão preto")));
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("789"));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Feijão preto"));
        QCOMPARE(grid.cellText(1, 2), QStringLiteral("R$ 1234,50"));
        QCOMPARE(grid.cellText(2, 1), QStringLiteral("Brinde"));
        QVERIFY(model->removeRows(1, 1));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Brinde"));
        grid.setRowCount(3);
        QCOMPARE(grid.cellText(2, 0), QString());
    }

    // Prices with two decimals, rounded half away from zero, the locale's
    // decimal separator and no grouping; every row shown, a repeated code too.
    void productsGridPrices() {
        PriceTable::Builder b;
        b.add(12345000, "Caf\xe9 torrado \x80 500 g", "7891000100103", "1-VAREJO");
        b.add(99990000, "Duplicado segundo", "7891000100103", "2-PROMO\xc7\xc3O");
        b.add(10050, "", "0001", "1-VAREJO");
        b.add(10049, "Arredonda para baixo", "0002", "1-VAREJO");
        const auto table = std::make_shared<const PriceTable>(b.finish());
        ProductsGrid grid;
        grid.PreencheGradeProdutos(table, QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Café torrado € 500 g"));
        QCOMPARE(grid.cellText(2, 0), QStringLiteral("7891000100103"));
        QCOMPARE(grid.cellText(2, 2), QStringLiteral("R$ 9999,00"));
        QCOMPARE(grid.cellText(3, 2), QStringLiteral("R$ 1,01"));
        QCOMPARE(grid.cellText(4, 2), QStringLiteral("R$ 1,00"));
        ProductsGrid c;
        c.PreencheGradeProdutos(table, QLocale::c());
        QCOMPARE(c.cellText(1, 2), QStringLiteral("R$ 1234.50"));
    }

    void productsGridOfAClosedTableStaysAsItWas() {
        ProductsGrid grid;
        QVERIFY_THROWS_EXCEPTION(
            util::Error,
            grid.PreencheGradeProdutos(std::make_shared<const PriceTable>(PriceTable::closed())));
        QCOMPARE(grid.rowCount(), 1);
    }
};

QTEST_MAIN(TestGrids)
#include "tst_grids.moc"
