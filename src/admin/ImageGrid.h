#pragma once
// The image grid of the "Images" tab: the pictures a terminal is sent, one
// row each (file name in the folder "images", loop, pause), under an ordinary
// title row. Rows beyond the terminals' picture slots stay in the grid but
// are never sent; their tooltip says so. A double click in the file-name column chooses a picture
// instead of editing the name.

#include "admin/ConsoleLanguage.h"
#include "admin/ImageList.h"
#include "admin/StringGrid.h"

namespace admin {

class ImageGrid : public StringGrid, public LanguageUser {
    Q_OBJECT
public:
    explicit ImageGrid(QWidget *parent = nullptr);

    // The rows a terminal is sent, copied (taken on the user-interface thread).
    ImageList imageList() const { return copyImageList(gridModel()); }
    // Row 0's texts: the columns' titles.
    GridRow titles() const { return {cellText(0, 0), cellText(0, 1), cellText(0, 2)}; }
    // The operator's Send refuses the list as checkImageList does.
    void checkImageList() const;

    // The tooltip of the rows never sent and the refusals of Send; the
    // titles come from the window's bindings.
    void setLanguage(const LanguageTexts &texts) override;

protected:
    bool viewportEvent(QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    QString unsentRowsHint_;
    RefusalTexts refusals_;
};

} // namespace admin
