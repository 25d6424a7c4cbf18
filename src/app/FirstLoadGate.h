#pragma once
// Holds the bar codes that arrive before the first price load has ended, so
// they are answered from its table instead of from none; the window and the
// headless server both answer through it.

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace app {

class FirstLoadGate {
public:
    // Scans held at most; later ones are answered at once.
    static constexpr std::size_t MaxWaiting = 10000;

    // From now on scans wait, until release().
    void close() { closed_ = true; }

    // True when the scan was taken to wait.
    bool hold(int32_t terminal, const QString &code);

    // Opens the gate and hands each waiting scan, in arrival order, to
    // `answer`; later calls do nothing.
    void release(const std::function<void(int32_t, const QString &)> &answer);

private:
    bool closed_ = false;
    std::vector<std::pair<int32_t, QString>> waiting_;
};

} // namespace app
