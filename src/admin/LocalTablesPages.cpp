/*
 * Builds the widgets of the Products, Card and Images pages and lays them out. All twelve table
 * buttons are routed to four shared click handlers, and each handler picks its grid and table from
 * the clicked button's object name. Every handler runs inside ErrorReport::guard, so a raised
 * error is reported rather than escaping the event loop. Selecting and double-clicking on the
 * Images page keeps the Image1 preview in step with the current row. A double-click also lets the
 * user choose a picture, whose file name goes into the grid's first column.
 */
#include "LocalTablesPages.h"

#include "admin/CardGrid.h"
#include "admin/DisplayImage.h"
#include "admin/DisplayImageView.h"
#include "admin/ImageFolder.h"
#include "admin/ImageGrid.h"
#include "admin/ProductsGrid.h"
#include "admin/TableFile.h"
#include "dialogs/ErrorReport.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {

// The object name matters: the click handlers choose their grid and table by it.
QPushButton *button(QWidget *page, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, page);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

LocalTablesPages::LocalTablesPages(QWidget *productsPage, QWidget *cardPage, QWidget *imagesPage,
                                   PictureChooser choosePicture, QObject *parent)
    : QObject(parent)
    , choosePicture_(std::move(choosePicture)) {
    // Every widget is created with its page as parent, so Qt deletes them with the page.
    GridProdutos = new ProductsGrid(productsPage);
    BtnProdAdd = button(productsPage, "BtnProdAdd", QStringLiteral("&Add"));
    BtnProdDel = button(productsPage, "BtnProdDel", QStringLiteral("&Del"));
    BtnProdRel = button(productsPage, "BtnProdRel", QStringLiteral("&Reload"));
    BtnProdSave = button(productsPage, "BtnProdSave", QStringLiteral("&Save"));
    LabCurrency = new QLabel(QStringLiteral("Currency:"), productsPage);
    LabCurrency->setObjectName(QStringLiteral("LabCurrency"));
    EdtCurrency = new QLineEdit(productsPage);
    EdtCurrency->setObjectName(QStringLiteral("EdtCurrency"));
    EdtCurrency->setFixedWidth(50);
    auto *productsButtons = new QHBoxLayout;
    // The casts give the initializer list one element type.
    for (QWidget *w : {static_cast<QWidget *>(BtnProdAdd), static_cast<QWidget *>(BtnProdDel),
                       static_cast<QWidget *>(BtnProdRel), static_cast<QWidget *>(BtnProdSave)})
        productsButtons->addWidget(w);
    productsButtons->addStretch(1);
    productsButtons->addWidget(LabCurrency);
    productsButtons->addWidget(EdtCurrency);
    auto *productsLayout = new QVBoxLayout(productsPage);
    productsLayout->addWidget(GridProdutos, 1);
    productsLayout->addLayout(productsButtons);

    StringGrid2 = new CardGrid(cardPage);
    BtnCardAdd = button(cardPage, "BtnCardAdd", QStringLiteral("&Add"));
    BtnCardDel = button(cardPage, "BtnCardDel", QStringLiteral("&Del"));
    BtnCardRel = button(cardPage, "BtnCardRel", QStringLiteral("&Reload"));
    BtnCardSave = button(cardPage, "BtnCardSave", QStringLiteral("&Save"));
    auto *cardButtons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(BtnCardAdd), static_cast<QWidget *>(BtnCardDel),
                       static_cast<QWidget *>(BtnCardRel), static_cast<QWidget *>(BtnCardSave)})
        cardButtons->addWidget(w);
    cardButtons->addStretch(1);
    auto *cardLayout = new QVBoxLayout(cardPage);
    cardLayout->addWidget(StringGrid2, 1);
    cardLayout->addLayout(cardButtons);

    GridImages = new ImageGrid(imagesPage);
    Image1 = new DisplayImageView(imagesPage);
    Image1->setObjectName(QStringLiteral("Image1"));
    BtnImgAdd = button(imagesPage, "BtnImgAdd", QStringLiteral("Add"));
    BtnImgDel = button(imagesPage, "BtnImgDel", QStringLiteral("Del"));
    BtnImgRel = button(imagesPage, "BtnImgRel", QStringLiteral("Reload"));
    BtnImgSave = button(imagesPage, "BtnImgSave", QStringLiteral("Save"));
    auto *imagesTop = new QHBoxLayout;
    imagesTop->addWidget(GridImages, 1);
    Button6 = button(imagesPage, "Button6", QStringLiteral("Send"));
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(Image1);
    previewColumn->addWidget(Button6, 0, Qt::AlignRight);
    previewColumn->addStretch(1);
    imagesTop->addLayout(previewColumn);
    auto *imageButtons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(BtnImgAdd), static_cast<QWidget *>(BtnImgDel),
                       static_cast<QWidget *>(BtnImgRel), static_cast<QWidget *>(BtnImgSave)})
        imageButtons->addWidget(w);
    imageButtons->addStretch(1);
    auto *imagesLayout = new QVBoxLayout(imagesPage);
    imagesLayout->addLayout(imagesTop, 1);
    imagesLayout->addLayout(imageButtons);

    // wire() passes the clicked button as the handler's sender and runs the handler through
    // ErrorReport::guard.
    const auto wire = [this](QPushButton *b, void (LocalTablesPages::*handler)(QObject *)) {
        connect(b, &QPushButton::clicked, this,
                [this, b, handler] { dialogs::ErrorReport::guard([&] { (this->*handler)(b); }); });
    };
    // Each handler serves one button on each of the three pages; the sender's name decides which
    // grid and table it works on.
    for (QPushButton *b : {BtnProdAdd, BtnCardAdd, BtnImgAdd})
        wire(b, &LocalTablesPages::BtnImgAddClick);
    for (QPushButton *b : {BtnProdDel, BtnCardDel, BtnImgDel})
        wire(b, &LocalTablesPages::BtnImgDelClick);
    for (QPushButton *b : {BtnProdRel, BtnCardRel, BtnImgRel})
        wire(b, &LocalTablesPages::BtnImgRelClick);
    for (QPushButton *b : {BtnProdSave, BtnCardSave, BtnImgSave})
        wire(b, &LocalTablesPages::BtnImgSaveClick);

    // currentChanged also fires when only the column changes; the preview is reloaded only when
    // the row changes.
    connect(GridImages->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid() && current.row() != previous.row())
                    dialogs::ErrorReport::guard(
                        [&] { GridImagesSelectCell(current.column(), current.row()); });
            });
    // The grid and the preview both double-click into GridImagesDblClick, which tells them apart
    // by sender.
    connect(GridImages, &QAbstractItemView::doubleClicked, this,
            [this] { dialogs::ErrorReport::guard([this] { GridImagesDblClick(GridImages); }); });
    connect(Image1, &DisplayImageView::doubleClicked, this,
            [this] { dialogs::ErrorReport::guard([this] { GridImagesDblClick(Image1); }); });
}

QString LocalTablesPages::programFile(const QString &name) const {
    return QDir(programDir_).filePath(name);
}

StringGrid *LocalTablesPages::GridOfButton(const QString &buttonName) const {
    // A name that tableOfButton does not know gives nullptr, and every handler then returns
    // without doing anything.
    const auto table = tableOfButton(buttonName);
    if (!table)
        return nullptr;
    switch (*table) {
    case LocalTable::Products:
        return GridProdutos;
    case LocalTable::Card:
        return StringGrid2;
    case LocalTable::Images:
        // Images leaves the switch and reaches the return below, so every path returns a grid.
        break;
    }
    return GridImages;
}

void LocalTablesPages::BtnImgAddClick(QObject *sender) {
    StringGrid *grid = GridOfButton(sender->objectName());
    if (!grid)
        return;
    // Only the Images page's button passes true, which tells addGridRow the row belongs to the
    // image grid.
    const bool imageTab = sender->objectName() == QLatin1String("BtnImgAdd");
    const int row = addGridRow(grid->gridModel(), imageTab);
    // The new row becomes current and its first cell opens for editing at once.
    grid->setCurrentCell(row, 0);
    grid->setFocus();
    grid->edit(grid->currentIndex());
}

void LocalTablesPages::BtnImgDelClick(QObject *sender) {
    StringGrid *grid = GridOfButton(sender->objectName());
    if (!grid)
        return;
    const bool imageTab = sender->objectName() == QLatin1String("BtnImgDel");
    const int row = grid->row();
    // Row 0 is the title row and is never deleted; a current row of 0 or below leaves the grid
    // unchanged.
    if (row <= 0)
        return;
    // deleteGridRow returns the row to make current, and the column stays where it was.
    const int current = deleteGridRow(grid->gridModel(), row, imageTab);
    grid->setCurrentCell(current, grid->col());
    if (imageTab)
        previewRow(grid->row());
}

void LocalTablesPages::BtnImgRelClick(QObject *sender) {
    StringGrid *grid = GridOfButton(sender->objectName());
    if (!grid)
        return;
    const QString name = sender->objectName();
    if (name == QLatin1String("BtnProdRel"))
        restoreFromFile(LocalTable::Products, grid);
    else if (name == QLatin1String("BtnCardRel"))
        restoreFromFile(LocalTable::Card, grid);
    else if (name == QLatin1String("BtnImgRel")) {
        restoreFromFile(LocalTable::Images, grid);
        // After reloading, the preview shows the first data row.
        previewRow(1);
    }
}

void LocalTablesPages::BtnImgSaveClick(QObject *sender) {
    StringGrid *grid = GridOfButton(sender->objectName());
    if (!grid)
        return;
    const QString name = sender->objectName();
    std::optional<LocalTable> table;
    if (name == QLatin1String("BtnProdSave"))
        table = LocalTable::Products;
    else if (name == QLatin1String("BtnCardSave"))
        table = LocalTable::Card;
    else if (name == QLatin1String("BtnImgSave"))
        table = LocalTable::Images;
    // Only the three known Save buttons set a table; any other name saves nothing.
    if (table)
        SaveGridToFile(programFile(tableFileName(*table)), grid->gridModel());
}

void LocalTablesPages::restoreFromFile(LocalTable table, StringGrid *grid) {
    restoreTable(grid->gridModel(), table, programDir_);
}

void LocalTablesPages::loadSavedTables() {
    // At start only the Card and Images tables are restored, and each only when its file exists;
    // Products is not restored here.
    for (const auto &[table, grid] :
         {std::pair<LocalTable, StringGrid *>{LocalTable::Card, StringGrid2},
          std::pair<LocalTable, StringGrid *>{LocalTable::Images, GridImages}}) {
        if (QFileInfo(programFile(tableFileName(table))).isFile())
            restoreFromFile(table, grid);
    }
}

void LocalTablesPages::previewRow(int row) {
    // An empty path, from a blank or unusable name, clears the preview instead of loading a file.
    const QString path = imageFilePath(programDir_, GridImages->cellText(row, 0));
    // The current picture is copied out, changed and set back, so Image1 is updated once with the
    // final result.
    QImage picture = Image1->picture();
    if (path.isEmpty())
        ClearDisplayImage(picture);
    else
        LoadDisplayImage(picture, path);
    Image1->setPicture(std::move(picture));
}

void LocalTablesPages::GridImagesSelectCell(int, int row) {
    previewRow(row);
}

void LocalTablesPages::GridImagesDblClick(QObject *sender) {
    // In the grid only a double-click in column 0 chooses a picture; a double-click on the preview
    // acts on the grid's current row.
    if (sender == GridImages && GridImages->col() != 0)
        return;
    const int row = GridImages->row();
    // The chooser opens in the images folder, and an empty answer means the user cancelled.
    const QString chosen = choosePicture_(imageFolder(programDir_), pictureFileFilter());
    if (chosen.isEmpty())
        return;
    QImage picture = Image1->picture();
    // A picture that fails to load leaves both the cell and the preview unchanged.
    if (!LoadDisplayImage(picture, chosen))
        return;
    // Only the file's name goes into the cell; previewRow and the worker resolve it through
    // imageFilePath.
    GridImages->setCellText(row, 0, QFileInfo(chosen).fileName());
    Image1->setPicture(std::move(picture));
}

} // namespace admin
