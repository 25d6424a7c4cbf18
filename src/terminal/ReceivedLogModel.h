#pragma once
// The lines of the received log MemoRecv: a ring buffer of at most a fixed
// number of lines behind a list model. Each append adds its lines at the end
// in one step and drops the oldest lines beyond the limit; clear() empties it.

#include "terminal/LogSink.h"

#include <QAbstractListModel>
#include <vector>

namespace terminal {

class ReceivedLogModel final : public QAbstractListModel, public LogSink {
    Q_OBJECT
public:
    explicit ReceivedLogModel(int maxLines = MaxLines, QObject *parent = nullptr);

    using LogSink::appendLine;
    void appendLines(const QStringList &lines) override;
    void clear();

    int maxLines() const { return static_cast<int>(ring_.size()); }
    // Row 0 is the oldest line kept.
    QString line(int row) const;
    QStringList lines() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<QString> ring_;
    std::size_t head_ = 0; // where row 0 sits in the ring
    int rows_ = 0;
};

} // namespace terminal
