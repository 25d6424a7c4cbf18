// The local tables' grids and tabs: their start-up shape, the products
// grid's fill from the price table, the card replies read off the grid, the
// twelve buttons, and the image list's preview and picture choice.

#include "FakeTerminalLibrary.h"
#include "RecordingMessages.h"
#include "TestFiles.h"
#include "admin/CardGrid.h"
#include "admin/ConsoleLanguage.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayImageView.h"
#include "admin/ImageGrid.h"
#include "admin/LocalTablesPages.h"
#include "admin/ProductsGrid.h"
#include "terminal/Replies.h"
#include "util/Error.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace admin;
using pricedata::PriceTable;

using testing_support::readFile;
using testing_support::RecordingMessages;
using testing_support::writeFile;

namespace {

// A one-bit BMP of the display, black where `dark` says.
QByteArray bmp(bool dark) {
    // Builds the picture through the same calls the program uses, so the bytes returned are
    // whatever saveDisplayImage writes for a whole-display image.
    QImage image;
    ClearDisplayImage(image);
    // fill sets every pixel to one index, so the result is uniformly dark or uniformly light,
    // never mixed.
    image.fill(dark ? 0 : 1);
    // QTemporaryDir deletes its folder when it leaves scope, so the file must be read back before
    // returning.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    saveDisplayImage(image, path);
    return readFile(path);
}

// A picture counts as white only if every byte displayPixels returns is zero; a mixed picture
// fails both this and allBlack.
bool allWhite(const QImage &picture) {
    const auto pixels = displayPixels(picture);
    return std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; });
}

// The opposite test: every packed byte must be 0xff, so a single light pixel makes it false.
bool allBlack(const QImage &picture) {
    const auto pixels = displayPixels(picture);
    return std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0xff; });
}

// The three tabs in pages of their own, with a pre-answered picture dialog.
struct Pages {
    // Each Pages owns a fresh temporary folder, removed with the struct, so tests never see each
    // other's saved files.
    QTemporaryDir dir;
    QWidget products, card, images;
    // Every initialDir the picture dialog is opened with, in call order; tests count these to tell
    // whether the dialog was asked at all.
    QStringList chooserCalls;
    // What the dialog hands back; left empty it acts as a cancelled dialog, and the tests set it
    // to a path before the double-click that should pick it.
    QString chosen;
    // The lambda stands in for the file dialog: it records the folder, ignores the filter and
    // returns chosen.
    LocalTablesPages pages{&products, &card, &images,
                           [this](const QString &initialDir, const QString &filter) {
                               chooserCalls << initialDir;
                               Q_UNUSED(filter);
                               return chosen;
                           }};
    // Pointing the pages at the temporary folder makes images.txt, cardtab.txt, pricetab.txt and
    // the images subfolder resolve there.
    Pages() { pages.setProgramDir(dir.path()); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Searches the three pages in order and returns the first button with that object name, or
    // nullptr, which would crash a test that clicks it.
    QPushButton *button(const char *name) {
        for (QWidget *page : {&products, &card, &images})
            if (auto *b = page->findChild<QPushButton *>(QLatin1String(name)))
                return b;
        return nullptr;
    }
};

} // namespace

// QTest runs each private slot as its own test; each slot builds its own grids or Pages, so no
// state carries between them.
class TestGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardGridAtStart() {
        CardGrid grid;
        // The object name is checked because GridOfButton and other lookups identify grids by it.
        QCOMPARE(grid.objectName(), QStringLiteral("StringGrid2"));
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.model()->columnCount(), 3);
        QCOMPARE(grid.cell(0, 0), QStringLiteral("CardCode"));
        QCOMPARE(grid.cell(0, 1), QStringLiteral("Client"));
        QCOMPARE(grid.cell(0, 2), QStringLiteral("Bonus"));
        QAbstractItemModel *model = grid.model();
        // Row 0 is the title line: not editable through flags, and setData on it is refused as
        // well.
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x")));
        QVERIFY(model->flags(model->index(1, 0)) & Qt::ItemIsEditable);
        // The four rows below the title start with empty codes.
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
        // "555" is found in row 3, and the reply carries that row's columns 1 and 2.
        terminal::AnswerCardCode(lib, grid, 4, QStringLiteral("555"));
        // The title row is not searched, so its own text gives a not-found reply rather than a
        // match.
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
        // Before any fill the grid holds only its title row.
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.cellText(0, 0), QStringLiteral("BarCode"));
        QAbstractItemModel *model = grid.model();
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable); // an ordinary row

        PriceTable::Builder b;
        // Prices are in ten-thousandths: 12345000 / 10000 = 1234.5, shown as "R$ 1234,50".
        b.add(12345000, "Feij\xe3o", "789", "1-Padr\xe3o");
        b.add(0, "Brinde", "000", "1-Padr\xe3o");
        const auto table = std::make_shared<const PriceTable>(b.finish());
        // Filling replaces the rows with the title plus one row per table entry: two entries give
        // three rows.
        grid.PreencheGradeProdutos(table, QLocale(QStringLiteral("pt_BR")));
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.cellText(0, 2), QStringLiteral("Price"));
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("789"));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Feijão"));
        QCOMPARE(grid.cellText(1, 2), QStringLiteral("R$ 1234,50"));
        QCOMPARE(grid.cellText(2, 2), QStringLiteral("R$ 0,00"));
        // Code and name columns get fixed widths; the price column has a floor of 60 and grows to
        // fit its text.
        QCOMPARE(grid.columnWidth(0), 100);
        QCOMPARE(grid.columnWidth(1), 150);
        QVERIFY(grid.columnWidth(2) >= 60); // and as wide as the widest price
        QCOMPARE(grid.rowHeight(1), 18);

        // An edit changes that cell only; the table's other rows read as before.
        QVERIFY(model->setData(model->index(1, 1), QStringLiteral("Feijão preto")));
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("789"));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Feijão preto"));
        QCOMPARE(grid.cellText(1, 2), QStringLiteral("R$ 1234,50"));
        QCOMPARE(grid.cellText(2, 1), QStringLiteral("Brinde"));
        // Removing row 1 shifts the next entry up into its place.
        QVERIFY(model->removeRows(1, 1));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Brinde"));
        // Growing the row count adds blank rows; nothing is re-read from the table.
        grid.setRowCount(3);
        QCOMPARE(grid.cellText(2, 0), QString());
    }

    // Prices with two decimals, rounded half away from zero, the locale's
    // decimal separator and no grouping; every row shown, a repeated code too.
    void productsGridPrices() {
        PriceTable::Builder b;
        // A repeated bar code is not merged: both entries get rows 1 and 2.
        b.add(12345000, "Caf\xe9 torrado \x80 500 g", "7891000100103", "1-VAREJO");
        b.add(99990000, "Duplicado segundo", "7891000100103", "2-PROMO\xc7\xc3O");
        // 10050 is 1.005, a tie, rounded away from zero to 1,01; 10049 is 1.0049, rounded down to
        // 1,00. An empty name is still a row.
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
        // The C locale swaps the separator to a dot but the "R$" prefix stays, so the prefix does
        // not come from the locale.
        c.PreencheGradeProdutos(table, QLocale::c());
        QCOMPARE(c.cellText(1, 2), QStringLiteral("R$ 1234.50"));
    }

    void productsGridOfAClosedTableStaysAsItWas() {
        ProductsGrid grid;
        // Filling from a closed table throws util::Error before touching the rows, so the
        // title-only grid is left as it was.
        QVERIFY_THROWS_EXCEPTION(
            util::Error,
            grid.PreencheGradeProdutos(std::make_shared<const PriceTable>(PriceTable::closed())));
        QCOMPARE(grid.rowCount(), 1);
    }

    void gridsLookLikeTheConsole() {
        Pages p;
        for (StringGrid *grid : {static_cast<StringGrid *>(p.pages.GridProdutos),
                                 static_cast<StringGrid *>(p.pages.StringGrid2),
                                 static_cast<StringGrid *>(p.pages.GridImages)}) {
            // The header is hidden because row 0 itself carries the titles.
            QVERIFY(grid->horizontalHeader()->isHidden()); // row 0 is the title line
            QCOMPARE(grid->textElideMode(), Qt::ElideNone);
        }
        // Every price reads whole in its column.
        PriceTable::Builder b;
        // 99999999990000 / 10000 = 9999999999.00, a ten-digit price that the column must still
        // show without eliding.
        b.add(99999999990000, "Caro", "1", "1");
        b.add(10000, "Barato", "2", "1");
        p.pages.GridProdutos->PreencheGradeProdutos(std::make_shared<const PriceTable>(b.finish()),
                                                    QLocale(QStringLiteral("pt_BR")));
        const QFontMetrics metrics(p.pages.GridProdutos->font());
        // Strictly wider than the text's advance, so the whole price fits with room to spare.
        QVERIFY(p.pages.GridProdutos->columnWidth(2) >
                metrics.horizontalAdvance(p.pages.GridProdutos->cellText(1, 2)));
    }

    void gridOfButton_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("grid");
        // The mixed-case names show the lookup matches button names whatever their letter case.
        QTest::newRow("BtnProdAdd") << "BtnProdAdd"
                                    << "GridProdutos";
        QTest::newRow("BTNCARDDEL") << "BTNCARDDEL"
                                    << "StringGrid2";
        QTest::newRow("btnImgSave") << "btnImgSave"
                                    << "GridImages";
        // A button belonging to no grid yields nullptr, compared here as an empty name.
        QTest::newRow("Button6") << "Button6"
                                 << "";
    }

    void gridOfButton() {
        QFETCH(QString, name);
        QFETCH(QString, grid);
        Pages p;
        StringGrid *found = p.pages.GridOfButton(name);
        QCOMPARE(found ? found->objectName() : QString(), grid);
    }

    // Add, Delete, Save and Reload as the operator clicks them.
    void buttonsEditSaveAndReload() {
        RecordingMessages messages;
        Pages p;
        ImageGrid *images = p.pages.GridImages;
        // With only the title row, the image grid's current row is 0.
        QCOMPARE(images->row(), 0);
        // Add appends a row and makes it current at column 0, with "0" in its Loop column.
        p.button("BtnImgAdd")->click();
        QCOMPARE(images->rowCount(), 2);
        QCOMPARE(images->row(), 1);
        QCOMPARE(images->col(), 0);
        QCOMPARE(images->cellText(1, 1), QStringLiteral("0"));
        p.button("BtnImgSave")->click();
        // The title row is not written; each data row becomes pipe-separated fields ending in a
        // pipe and CRLF, empty name first.
        QCOMPARE(readFile(p.file(QStringLiteral("images.txt"))), QByteArray("|0|3|\r\n"));

        CardGrid *cards = p.pages.StringGrid2;
        // The card grid never lets the title row be current: asking for row 0 leaves row 1.
        QCOMPARE(cards->row(), 1); // the title row cannot be current
        cards->setCurrentCell(0, 0);
        QCOMPARE(cards->row(), 1);
        for (int row = 1; row < 5; ++row)
            cards->setCellText(row, 0, QStringLiteral("c%1").arg(row));
        cards->setCurrentCell(2, 1);
        // Delete removes the current row 2, so "c3" moves up into it.
        p.button("BtnCardDel")->click();
        QCOMPARE(cards->rowCount(), 4);
        QCOMPARE(cards->cellText(2, 0), QStringLiteral("c3"));
        p.button("BtnCardSave")->click();
        // Empty columns are still written with their separators, giving "c1|||".
        QCOMPARE(readFile(p.file(QStringLiteral("cardtab.txt"))),
                 QByteArray("c1|||\r\nc3|||\r\nc4|||\r\n"));
        p.button("BtnCardAdd")->click();
        cards->setCellText(4, 0, QStringLiteral("unsaved"));
        // Reload throws away the unsaved added row and rebuilds from cardtab.txt: title plus three
        // rows.
        p.button("BtnCardRel")->click();
        QCOMPARE(cards->rowCount(), 4);
        QCOMPARE(cards->cellText(3, 0), QStringLiteral("c4"));
        QCOMPARE(cards->cellText(0, 0), QStringLiteral("CardCode"));

        // Row 0 of the products grid is never deleted; a missing file
        // leaves the grid as it is and says so once.
        ProductsGrid *products = p.pages.GridProdutos;
        // With only the title row, Delete does nothing.
        p.button("BtnProdDel")->click();
        QCOMPARE(products->rowCount(), 1);
        QCOMPARE(products->cellText(0, 0), QStringLiteral("BarCode"));
        // A missing pricetab.txt leaves the grid untouched and shows one message naming the file.
        p.button("BtnProdRel")->click();
        QCOMPARE(products->rowCount(), 1);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().contains(QStringLiteral("pricetab.txt")));
    }

    void previewFollowsTheCurrentRow() {
        RecordingMessages messages;
        Pages p;
        writeFile(p.file(QStringLiteral("images/black.bmp")), bmp(true));
        writeFile(p.file(QStringLiteral("images/bad.bmp")), "BM not a picture");
        writeFile(p.file(QStringLiteral("outside.bmp")), bmp(true));
        ImageGrid *grid = p.pages.GridImages;
        // Rows 1 to 4 get, in order: a readable picture, an empty name, a path leaving the images
        // folder, and an undecodable file.
        const QStringList names{"black.bmp", "", "../outside.bmp", "bad.bmp"};
        for (const QString &name : names) {
            p.button("BtnImgAdd")->click();
            grid->setCellText(grid->rowCount() - 1, 0, name);
        }
        grid->setCurrentCell(1, 0);
        QVERIFY(allBlack(p.pages.Image1->picture()));
        // The same row again: the file is not read again.
        writeFile(p.file(QStringLiteral("images/black.bmp")), bmp(false));
        // Moving within row 1 does not reread the file, so the preview stays black though the file
        // is now white.
        grid->setCurrentCell(1, 2);
        QVERIFY(allBlack(p.pages.Image1->picture()));
        grid->setCurrentCell(2, 0); // empty name: white
        QVERIFY(allWhite(p.pages.Image1->picture()));
        // Coming back to row 1 from another row reads the file again, now white.
        grid->setCurrentCell(1, 0);
        QVERIFY(allWhite(p.pages.Image1->picture()));
        writeFile(p.file(QStringLiteral("images/black.bmp")), bmp(true));
        grid->setCurrentCell(3, 0);
        grid->setCurrentCell(1, 0);
        QVERIFY(allBlack(p.pages.Image1->picture()));
        // "../outside.bmp" points outside the images folder, so it is treated as missing: white
        // preview and no message, as the next check confirms.
        grid->setCurrentCell(3, 0); // a name outside the folder counts as missing
        QVERIFY(allWhite(p.pages.Image1->picture()));
        grid->setCurrentCell(1, 0);
        QVERIFY(messages.shown.isEmpty());
        // A file that fails to decode shows one message and keeps the previous preview.
        grid->setCurrentCell(4, 0); // undecodable: one box, the preview stays
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(allBlack(p.pages.Image1->picture()));
        // Deleting the current row previews the row that takes its place.
        grid->setCurrentCell(2, 0);
        grid->setCurrentCell(1, 0);
        // Deleting row 1 brings the empty-name row into its place, and the preview follows it to
        // white.
        p.button("BtnImgDel")->click();
        QCOMPARE(grid->cellText(1, 0), QString());
        QVERIFY(allWhite(p.pages.Image1->picture()));
    }

    void doubleClickChoosesAPicture() {
        RecordingMessages messages;
        Pages p;
        writeFile(p.file(QStringLiteral("elsewhere/black.bmp")), bmp(true));
        writeFile(p.file(QStringLiteral("elsewhere/bad.png")), "not a picture");
        ImageGrid *grid = p.pages.GridImages;
        p.button("BtnImgAdd")->click();
        grid->setCurrentCell(1, 1);
        // Double-clicking the Loop column opens no dialog.
        p.pages.GridImagesDblClick(grid); // Loop column: nothing
        QVERIFY(p.chooserCalls.isEmpty());
        grid->setCurrentCell(1, 0);
        // The dialog opens in the images subfolder; an empty answer leaves the cell empty.
        p.pages.GridImagesDblClick(grid); // cancelled
        QCOMPARE(p.chooserCalls, QStringList{p.file(QStringLiteral("images"))});
        QCOMPARE(grid->cellText(1, 0), QString());
        p.chosen = p.file(QStringLiteral("elsewhere/black.bmp"));
        p.pages.GridImagesDblClick(grid);
        // Only the file name goes into the cell, not the folder it was chosen from, and the
        // preview shows it at once.
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("black.bmp")); // the name alone
        QVERIFY(allBlack(p.pages.Image1->picture()));
        p.chosen = p.file(QStringLiteral("elsewhere/bad.png"));
        grid->setCurrentCell(1, 1);
        // A double-click on the preview opens the dialog whatever the current column; the bad file
        // gives one message and leaves cell and preview as they were.
        Q_EMIT p.pages.Image1->doubleClicked(); // the preview always asks
        QCOMPARE(p.chooserCalls.size(), 3);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("black.bmp"));
        QVERIFY(allBlack(p.pages.Image1->picture()));
    }

    // Rows a terminal never gets say so when hovered, in the language shown.
    void unsentRowsHoverText_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("hint");
        QTest::newRow("English")
            << "lg_eng.ini"
            << "Rows after 254 are kept but never sent: a terminal holds 254 pictures.";
        QTest::newRow("Portuguese") << "lg_port.ini"
                                    << "As linhas após a 254ª ficam na lista, mas nunca são "
                                       "enviadas: um terminal guarda 254 imagens.";
    }

    void unsentRowsHoverText() {
        QFETCH(QString, file);
        QFETCH(QString, hint);
        Pages p;
        // PS_SOURCE_DIR must point at the source tree, whose data folder holds the language files.
        applyLanguage(&p.images,
                      LanguageTexts::load(
                          qEnvironmentVariable("PS_SOURCE_DIR") + QStringLiteral("/data"), file));
        ImageGrid *grid = p.pages.GridImages;
        // Row 0 is the title, so ImageSlots + 2 rows give exactly one row beyond the last slot a
        // terminal receives.
        grid->setRowCount(ImageSlots + 2);
        p.images.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.images));
        // Hides any earlier tip first so QToolTip::text reflects only this event; scrollTo makes
        // the row visible so rowViewportPosition is valid.
        const auto hover = [grid](int row) {
            QToolTip::hideText();
            grid->scrollTo(grid->model()->index(row, 0));
            const QPoint at(4, grid->rowViewportPosition(row) + 2);
            QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(grid->viewport(), &event);
            return QToolTip::text();
        };
        // Only the row past ImageSlots gets the hint; the last sent row shows the grid's ordinary
        // tool tip.
        QCOMPARE(hover(ImageSlots + 1), hint);
        QCOMPARE(hover(ImageSlots), grid->toolTip());
    }

    void savedTablesAtStart() {
        Pages p;
        writeFile(p.file(QStringLiteral("cardtab.txt")), "555|Jo\xe3o|12 pontos|\r\n");
        // Loaded card rows go below the title row, one grid row per file line.
        p.pages.loadSavedTables();
        QCOMPARE(p.pages.StringGrid2->rowCount(), 2);
        QCOMPARE(p.pages.StringGrid2->cellText(1, 1), QStringLiteral("João"));
        QCOMPARE(p.pages.GridImages->rowCount(), 1); // no images.txt: as at every start
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every slot; the moc include
// supplies the Q_OBJECT code for a class defined in this file.
QTEST_MAIN(TestGrids)
#include "tst_grids.moc"
