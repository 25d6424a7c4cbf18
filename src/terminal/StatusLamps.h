#pragma once
// The state of the console's status lamps Shape1 to Shape12: green at rest and
// after an answer, yellow while a request, send or command is unanswered.
// Commands turn a lamp yellow, the poller turns it green; the window draws it.

#include <QObject>
#include <array>

namespace terminal {

enum class LampColor { Green, Yellow };

class StatusLamps : public QObject {
    Q_OBJECT
public:
    static constexpr int Count = 12;

    explicit StatusLamps(QObject *parent = nullptr);

    // `shape` is the lamp's number, 1 to Count; any other raises util::Error.
    LampColor color(int shape) const;
    void setColor(int shape, LampColor color);

Q_SIGNALS:
    void colorChanged(int shape, terminal::LampColor color);

private:
    std::array<LampColor, Count> colors_;
};

} // namespace terminal
