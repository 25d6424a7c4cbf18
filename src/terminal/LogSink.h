#pragma once
// Where the received log's lines go: the "Received" tab's text box in the
// window, an in-memory log elsewhere.

#include <QString>

namespace terminal {

class LogSink {
public:
    // The most lines the received log keeps, in memory or in the window.
    static constexpr int MaxLines = 100000;

    virtual ~LogSink() = default;
    virtual void appendLine(const QString &line) = 0;
};

} // namespace terminal
