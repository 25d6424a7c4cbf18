#pragma once
// The "Products", "Card" and "Images" tabs: the three local tables with
// their twelve buttons served by four shared handlers, the currency box, and
// the image list's preview of each picture as a terminal will show it.

#include "admin/TableEditing.h"

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace admin {

class CardGrid;
class DisplayImageView;
class ImageGrid;
class ProductsGrid;
class StringGrid;

class LocalTablesPages : public QObject {
    Q_OBJECT
public:
    // The picture-open dialog: the chosen file, or empty when the operator
    // cancels.
    using PictureChooser = std::function<QString(const QString &initialDir, const QString &filter)>;

    // Builds the three tabs' contents into the given pages.
    LocalTablesPages(QWidget *productsPage, QWidget *cardPage, QWidget *imagesPage,
                     PictureChooser choosePicture, QObject *parent = nullptr);

    // The program's folder, where the table files and "images" live.
    void setProgramDir(const QString &dir) { programDir_ = dir; }

    // The card and image tables as last saved, when their files exist.
    void loadSavedTables();

    ProductsGrid *GridProdutos = nullptr;
    CardGrid *StringGrid2 = nullptr;
    ImageGrid *GridImages = nullptr;
    DisplayImageView *Image1 = nullptr;
    QLabel *LabCurrency = nullptr;
    QLineEdit *EdtCurrency = nullptr;
    QPushButton *BtnProdAdd = nullptr;
    QPushButton *BtnProdDel = nullptr;
    QPushButton *BtnProdRel = nullptr;
    QPushButton *BtnProdSave = nullptr;
    QPushButton *BtnCardAdd = nullptr;
    QPushButton *BtnCardDel = nullptr;
    QPushButton *BtnCardRel = nullptr;
    QPushButton *BtnCardSave = nullptr;
    QPushButton *BtnImgAdd = nullptr;
    QPushButton *BtnImgDel = nullptr;
    QPushButton *BtnImgRel = nullptr;
    QPushButton *BtnImgSave = nullptr;

    // The grid a button belongs to, by the start of its name; null for none.
    StringGrid *GridOfButton(const QString &buttonName) const;

    // The shared handlers; `sender` is the clicked button. Failures raise
    // util::Error for the caller's error report.
    void BtnImgAddClick(QObject *sender);
    void BtnImgDelClick(QObject *sender);
    void BtnImgRelClick(QObject *sender);
    void BtnImgSaveClick(QObject *sender);

    // The image grid's current cell moves to (column, row).
    void GridImagesSelectCell(int column, int row);
    // A double click on the image grid or on the preview.
    void GridImagesDblClick(QObject *sender);

private:
    QString programFile(const QString &name) const;
    // Shows the picture of a row of the image list in the preview.
    void previewRow(int row);
    void restoreFromFile(LocalTable table, StringGrid *grid);

    PictureChooser choosePicture_;
    QString programDir_;
};

} // namespace admin
