#pragma once
// Where the received log's lines go: the "Received" tab's text box in the
// window, an in-memory log elsewhere.

#include <QString>

namespace terminal {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void appendLine(const QString &line) = 0;
};

} // namespace terminal
