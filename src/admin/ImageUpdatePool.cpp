/*
 * Keeps a map of per-terminal turns and a first-in, first-out line of terminal ids, both guarded
 * by one mutex. request() adds a turn or merges the new list into an existing one. Worker threads
 * take terminals from the front of the line and run ImageUpdateWorker with the lock released.
 * Afterwards a thread either puts the terminal back in line for its rerun or erases the turn.
 * Threads are started lazily, only when the line outgrows the idle threads, up to maxThreads_.
 * stop() sets the flag, empties the line, joins every thread and then drops the turns.
 */
#include "ImageUpdatePool.h"

#include <algorithm>

namespace admin {

ImageUpdatePool::ImageUpdatePool(terminal::TerminalLibrary &library, QString programDir,
                                 int threads, Finished finished)
    : library_(library)
    , programDir_(std::move(programDir))
    , maxThreads_(std::max(threads, 1))
    , finished_(std::move(finished)) {}

ImageUpdatePool::~ImageUpdatePool() {
    stop();
}

void ImageUpdatePool::request(int32_t terminal, ImageList rows) {
    std::lock_guard lock(mutex_);
    if (stop_)
        return;
    // An existing turn means the terminal is already waiting in line or running, so it is not put
    // in line a second time.
    auto [turn, added] = turns_.try_emplace(terminal);
    if (!added) {
        // Merged: the terminal gets one more sequence, from the newest list.
        if (turn->second.running)
            turn->second.rerun = std::move(rows);
        else
            turn->second.rows = std::move(rows);
        return;
    }
    turn->second.rows = std::move(rows);
    line_.push_back(terminal);
    // A thread is added only when more turns wait than threads are idle: with one idle thread and
    // two terminals in line, a second thread starts if maxThreads_ allows.
    if (int(line_.size()) > idleThreads_ && int(threads_.size()) < maxThreads_)
        threads_.emplace_back([this] { work(); });
    waiting_.notify_one();
}

void ImageUpdatePool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Counted as idle while waiting, so request() can tell whether a new thread is needed.
        ++idleThreads_;
        waiting_.wait(lock, [this] { return stop_ || !line_.empty(); });
        --idleThreads_;
        if (stop_)
            return;
        const int32_t terminal = line_.front();
        line_.pop_front();
        // Every id in the line has a turn in the map, since only stop() clears the map and stop_
        // is checked just above.
        Turn &turn = turns_.at(terminal);
        turn.running = true;
        // Once running is set, later requests go to rerun, so these rows are this sequence's
        // alone.
        const ImageList rows = std::move(turn.rows);
        mostRunning_ = std::max(mostRunning_, ++running_);
        lock.unlock();

        ImageUpdateResult result;
        try {
            // stop_ is handed on so the worker can end between library calls.
            result = ImageUpdateWorker(library_, terminal, rows, programDir_, pictures_, stop_);
            if (finished_)
                finished_(terminal, result);
        } catch (...) {
            // Nothing a worker meets may take the server down.
        }

        lock.lock();
        --running_;
        // References to map elements survive other insertions.
        if (turn.rerun && !stop_) {
            // running is cleared again so that requests arriving before this rerun starts replace
            // its rows instead of queuing yet another rerun.
            turn.rows = std::move(*turn.rerun);
            turn.rerun.reset();
            turn.running = false;
            line_.push_back(terminal);
        } else {
            // Erasing the last turn wakes waitForIdle().
            turns_.erase(terminal);
            if (turns_.empty())
                idle_.notify_all();
        }
    }
}

void ImageUpdatePool::stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Clearing the line ends the wait for waiting threads; turns stay until the threads are
        // joined, because running threads still hold references to them.
        line_.clear();
    }
    waiting_.notify_all();
    // No thread is added once stop_ is set.
    for (std::thread &thread : threads_)
        if (thread.joinable())
            thread.join();
    // The turns are dropped only after every thread has ended, and idle_ is woken so waitForIdle()
    // returns true.
    std::lock_guard lock(mutex_);
    turns_.clear();
    idle_.notify_all();
}

bool ImageUpdatePool::waitForIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return turns_.empty(); });
}

int ImageUpdatePool::threadsStarted() const {
    std::lock_guard lock(mutex_);
    return int(threads_.size());
}

int ImageUpdatePool::mostRunning() const {
    std::lock_guard lock(mutex_);
    return mostRunning_;
}

} // namespace admin
