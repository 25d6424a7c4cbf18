#pragma once
// Where the received log's lines go: the model behind the "Received" tab's
// list in the window, an in-memory log in tests.

#include <QString>
#include <QStringList>

namespace terminal {

class LogSink {
public:
    // The most lines the received log keeps.
    static constexpr int MaxLines = 100000;

    virtual ~LogSink() = default;
    // Appends the lines at the end, in order, in one step.
    virtual void appendLines(const QStringList &lines) = 0;
    void appendLine(const QString &line) { appendLines(QStringList{line}); }
};

} // namespace terminal
