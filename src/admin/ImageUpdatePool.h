#pragma once
// Runs the picture-list workers on a bounded pool of threads. One update per
// terminal at a time: a request for a terminal whose update is running
// becomes one pending rerun with the newest list, and a request for one still
// waiting its turn replaces that turn's list, so two sequences to a terminal
// never interleave. A storm of requests waits in line instead of starting a
// thread each. stop() ends the workers between library calls and waits for
// them, so the library can be released after it.

#include "admin/ImageList.h"
#include "admin/ImageUpdateWorker.h"
#include "admin/SendablePictures.h"
#include "terminal/TerminalLibrary.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace admin {

class ImageUpdatePool {
public:
    // Two: the library's own thread does the sending, and more workers only
    // take processor time from the user-interface thread's scan answers.
    static constexpr int DefaultThreads = 2;
    // Called on the worker's thread at the end of each update.
    using Finished = std::function<void(int32_t terminal, const ImageUpdateResult &result)>;

    // The pictures are looked for in `programDir`; at most `threads` workers
    // run at once.
    ImageUpdatePool(terminal::TerminalLibrary &library, QString programDir,
                    int threads = DefaultThreads, Finished finished = {});
    ~ImageUpdatePool();

    ImageUpdatePool(const ImageUpdatePool &) = delete;
    ImageUpdatePool &operator=(const ImageUpdatePool &) = delete;

    // Asks for an update of `terminal` from this copy of the list; returns at
    // once. Ignored once stop() was called.
    void request(int32_t terminal, ImageList rows);

    // Starts no more updates, lets the running ones end at their next library
    // call and returns when every worker thread has ended.
    void stop();
    bool stopping() const { return stop_; }

    // Waits until no update runs or waits; false when `timeout` passed first.
    bool waitForIdle(std::chrono::milliseconds timeout);

    int maxThreads() const { return maxThreads_; }
    // Worker threads started so far, and the most updates that ran at once.
    int threadsStarted() const;
    int mostRunning() const;

private:
    struct Turn {
        ImageList rows;
        bool running = false;
        std::optional<ImageList> rerun;
    };
    void work();

    terminal::TerminalLibrary &library_;
    const QString programDir_;
    const int maxThreads_;
    const Finished finished_;
    SendablePictures pictures_;
    std::atomic<bool> stop_ = false;

    mutable std::mutex mutex_;
    std::condition_variable waiting_; // a turn is in line, or stop
    std::condition_variable idle_;    // no turn is left
    std::unordered_map<int32_t, Turn> turns_;
    std::deque<int32_t> line_;
    std::vector<std::thread> threads_;
    int idleThreads_ = 0;
    int running_ = 0;
    int mostRunning_ = 0;
};

} // namespace admin
