/*
 * Draws the received log as equal-height, single-line rows scrolled by whole rows. top_ holds the
 * first visible row and following_ whether the view sticks to the end. Model inserts and removals
 * shift top_ or pin it to the last page, and a single-shot timer batches the scroll-bar update and
 * repaint that follow. Copy takes every selected row in row order, not only the current one.
 */
#include "ReceivedLogView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <vector>

namespace terminal {

namespace {

// Space left and right of a line, and above and below it.
constexpr int TextMargin = 3;
constexpr int LineMargin = 1;

} // namespace

ReceivedLogView::ReceivedLogView(QWidget *parent)
    : QAbstractItemView(parent) {
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // WidgetShortcut limits Ctrl+C and Ctrl+A to when this view has focus; the same two actions
    // make up its context menu.
    auto *copyAction = new QAction(QStringLiteral("&Copy"), this);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction, &QAction::triggered, this, &ReceivedLogView::copy);
    auto *selectAllAction = new QAction(QStringLiteral("Select &All"), this);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAllAction, &QAction::triggered, this, &ReceivedLogView::selectAll);
    addAction(copyAction);
    addAction(selectAllAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Single-shot and started only when idle, so a burst of row changes yields one scroll-bar and
    // repaint pass per interval.
    refresh_.setSingleShot(true);
    refresh_.setInterval(RefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ReceivedLogView::refresh);
}

void ReceivedLogView::setModel(QAbstractItemModel *model) {
    // The view needs the row count after a removal, so it listens to rowsRemoved itself; the old
    // model's connection is cut first so a replaced model no longer moves top_.
    if (QAbstractItemModel *old = this->model())
        disconnect(old, &QAbstractItemModel::rowsRemoved, this, &ReceivedLogView::rowsRemoved);
    QAbstractItemView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ReceivedLogView::rowsRemoved);
    setTop(0, true);
}

int ReceivedLogView::rows() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int ReceivedLogView::rowHeight() const {
    return fontMetrics().height() + 2 * LineMargin;
}

int ReceivedLogView::pageRows() const {
    // At least 1, so paging and the scroll range still move when the viewport is shorter than one
    // row.
    return std::max(1, viewport()->height() / rowHeight());
}

int ReceivedLogView::firstVisibleRow() const {
    return top_;
}

bool ReceivedLogView::followsEnd() const {
    return following_;
}

int ReceivedLogView::verticalOffset() const {
    return firstVisibleRow() * rowHeight();
}

int ReceivedLogView::rowAtY(int y) const {
    const int h = rowHeight();
    // For y above the viewport the division rounds down instead of toward zero: with h 16, y -1
    // gives (-1 - 16 + 1) / 16 = -1, the row above the top, not the top row.
    return firstVisibleRow() + (y >= 0 ? y / h : (y - h + 1) / h);
}

void ReceivedLogView::setTop(int top, bool toEnd) {
    // last is the top row of the final full page; toEnd jumps there, and any top at or past it
    // resumes following. Example: 100 rows, 20 per page: last is 80, so setTop(95, false) gives 80
    // with following_ set.
    const int last = std::max(0, rows() - pageRows());
    top_ = toEnd ? last : std::clamp(top, 0, last);
    following_ = top_ >= last;
    refresh_.stop();
    refresh();
}

void ReceivedLogView::refresh() {
    QScrollBar *bar = verticalScrollBar();
    const int page = pageRows();
    // syncing_ marks the range and value changes below as the view's own, so the scrollContentsBy
    // they can trigger does not treat them as the operator scrolling.
    syncing_ = true;
    bar->setRange(0, std::max(0, rows() - page));
    bar->setPageStep(page);
    bar->setSingleStep(1);
    bar->setValue(top_);
    syncing_ = false;
    viewport()->update();
}

void ReceivedLogView::rowsInserted(const QModelIndex &parent, int start, int end) {
    // Nothing of the base: no editors to move and nothing to fetch.
    if (parent != rootIndex())
        return;
    // When following, the top moves to the last page so new lines come into view; otherwise rows
    // inserted above the top push it down by their count. Example: top 10, rows 3 to 5 inserted:
    // top becomes 13.
    if (following_)
        top_ = std::max(0, rows() - pageRows());
    else if (start < top_)
        top_ += end - start + 1;
    if (!refresh_.isActive())
        refresh_.start();
}

void ReceivedLogView::rowsRemoved(const QModelIndex &parent, int first, int last) {
    if (parent != rootIndex())
        return;
    // Removed rows above the top pull it up by how many of them lay above it. Example: top 10,
    // rows 0 to 4 removed gives top 5; rows 8 to 12 removed gives 10 - (min(12, 9) - 8 + 1) = 8.
    if (following_)
        top_ = std::max(0, rows() - pageRows());
    else if (first < top_)
        top_ -= std::min(last, top_ - 1) - first + 1;
    if (!refresh_.isActive())
        refresh_.start();
}

void ReceivedLogView::reset() {
    QAbstractItemView::reset();
    setTop(0, true);
}

void ReceivedLogView::updateGeometries() {
    // A resize changes pageRows, so the top is clamped again, and a view that followed stays at
    // the end.
    setTop(top_, following_);
    QAbstractItemView::updateGeometries();
}

// Painting works from top_ alone, so the pixel deltas are ignored and the whole viewport is
// repainted.
void ReceivedLogView::scrollContentsBy(int, int) {
    // The operator moved the scroll bar.
    if (!syncing_) {
        top_ = verticalScrollBar()->value();
        // Reaching the bar's maximum resumes following; any other position stops it.
        following_ = top_ >= verticalScrollBar()->maximum();
    }
    viewport()->update();
}

QRect ReceivedLogView::visualRect(const QModelIndex &index) const {
    if (!index.isValid() || index.parent() != rootIndex())
        return {};
    const int h = rowHeight();
    // Rows outside the page get a negative y or one past the viewport; the rect is not clipped.
    return {0, (index.row() - firstVisibleRow()) * h, viewport()->width(), h};
}

QModelIndex ReceivedLogView::indexAt(const QPoint &point) const {
    const int row = rowAtY(point.y());
    if (point.y() < 0 || row >= rows())
        return {};
    return model()->index(row, 0, rootIndex());
}

void ReceivedLogView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (!index.isValid())
        return;
    const int row = index.row();
    const int page = pageRows();
    const int top = firstVisibleRow();
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            setTop(row, false);
        else if (row >= top + page)
            setTop(row - page + 1, false);
        break;
    case PositionAtTop:
        setTop(row, false);
        break;
    case PositionAtBottom:
        setTop(row - page + 1, false);
        break;
    case PositionAtCenter:
        setTop(row - page / 2, false);
        break;
    }
}

QModelIndex ReceivedLogView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = rows();
    if (count == 0)
        return {};
    const int current = currentIndex().isValid() ? currentIndex().row() : firstVisibleRow();
    int row = current;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = current - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = current + 1;
        break;
    case MovePageUp:
        row = current - pageRows();
        break;
    case MovePageDown:
        row = current + pageRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Clamping keeps the cursor on the first or last row when a move runs past either end; left
    // and right leave the row unchanged.
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

void ReceivedLogView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags) {
    const int count = rows();
    if (count == 0)
        return;
    const QRect area = rect.normalized();
    // Clamped into the model, so a drag above or below the rows selects up to the first or last
    // row.
    const int top = std::clamp(rowAtY(area.top()), 0, count - 1);
    const int bottom = std::clamp(rowAtY(area.bottom()), 0, count - 1);
    selectionModel()->select(
        QItemSelection(model()->index(top, 0, rootIndex()), model()->index(bottom, 0, rootIndex())),
        flags);
}

QRegion ReceivedLogView::visualRegionForSelection(const QItemSelection &selection) const {
    const int first = firstVisibleRow();
    const int last = first + pageRows();
    const int h = rowHeight();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            region += QRect(0, (top - first) * h, viewport()->width(), (bottom - top + 1) * h);
    }
    return region;
}

void ReceivedLogView::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    const int h = rowHeight();
    const int first = firstVisibleRow();
    // One row past the full rows covers a partly shown bottom row; with no rows, last falls below
    // first and nothing is drawn.
    const int last = std::min(rows() - 1, first + viewport()->height() / h);
    const int width = viewport()->width();
    const QPalette::ColorGroup group =
        isEnabled() ? (hasFocus() ? QPalette::Active : QPalette::Inactive) : QPalette::Disabled;
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        const QRect line(0, (row - first) * h, width, h);
        const bool selected = selectionModel()->isSelected(index);
        if (selected)
            painter.fillRect(line, palette().brush(group, QPalette::Highlight));
        painter.setPen(
            palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect textArea = line.adjusted(TextMargin, 0, -TextMargin, 0);
        painter.drawText(
            textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, textArea.width()));
        if (index == current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = line;
            focus.backgroundColor =
                palette().color(group, selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void ReceivedLogView::keyPressEvent(QKeyEvent *event) {
    // The base would copy only the current line.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

QString ReceivedLogView::selectedText() const {
    if (!selectionModel())
        return {};
    std::vector<std::pair<int, int>> ranges;
    // Ranges come in the order they were selected, not by row, so they are sorted by top row
    // below.
    for (const QItemSelectionRange &range : selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    QStringList lines;
    int next = 0; // the first row not yet taken, against overlapping ranges
    for (const auto &[top, bottom] : ranges) {
        // Example: ranges 2 to 5 and 4 to 7 give rows 2 to 7, each once.
        for (int row = std::max(top, next); row <= bottom; ++row)
            lines << model()->index(row, 0, rootIndex()).data().toString();
        next = std::max(next, bottom + 1);
    }
    return lines.join(u'\n');
}

void ReceivedLogView::copy() const {
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

} // namespace terminal
