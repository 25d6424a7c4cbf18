#pragma once
// The received log's list MemoRecv: one line of its model per row, all rows
// of one height, so only the rows in view are laid out and painted whatever
// the number of lines. While scrolled to the end it follows the newest line;
// scrolled back, it keeps the same lines in view as lines come and go. Lines
// arriving are drawn at most every RefreshMs, however often they come. Read
// only: the operator selects lines with the mouse or the keyboard and copies
// them (Ctrl+C or the context menu).

#include <QAbstractItemView>
#include <QTimer>

namespace terminal {

class ReceivedLogView final : public QAbstractItemView {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 100;

    explicit ReceivedLogView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // The selected lines in the log's order, one text line each.
    QString selectedText() const;
    // Puts the selected lines on the clipboard.
    void copy() const;

    int rowHeight() const;
    // The row at the top of the view.
    int firstVisibleRow() const;
    // Whether the view follows the newest line.
    bool followsEnd() const;

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;

private:
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    int rows() const;
    // Rows that fit whole in the viewport; at least 1.
    int pageRows() const;
    // The row under a viewport height, past either end included.
    int rowAtY(int y) const;
    // The first row in view for the rows now in the model: `top`, or the end
    // when `toEnd`; the scroll bar and the rows shown follow at once.
    void setTop(int top, bool toEnd);
    // Brings the scroll bar to top_ and redraws the rows in view.
    void refresh();

    int top_ = 0;           // the row at the top of the view
    bool following_ = true; // the view keeps the newest line in sight
    bool syncing_ = false;  // the scroll bar moves to top_, not the operator
    QTimer refresh_;
};

} // namespace terminal
