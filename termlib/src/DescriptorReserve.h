#pragma once
// The process's open-file budget for the terminals: the soft limit on open
// descriptors raised to what the terminals need when the server starts, and
// one spare descriptor held back, so that a connection can still be accepted
// and refused when every other descriptor is taken.

namespace termlib {

class DescriptorReserve {
public:
    DescriptorReserve() = default;
    ~DescriptorReserve();
    DescriptorReserve(const DescriptorReserve &) = delete;
    DescriptorReserve &operator=(const DescriptorReserve &) = delete;

    // Raises the soft limit so that `terminals` connections fit beside the
    // usual 1024 descriptors of everything else, up to the hard limit; a
    // higher soft limit stays as it is. No-op where there is no such limit.
    static void raiseLimit(int terminals);

    // Opens the spare unless it is held; whether it is held now.
    bool hold();
    // Closes the spare, so that the next descriptor opened can take its place.
    void release();
    bool held() const { return spare_ >= 0; }

private:
    int spare_ = -1;
};

} // namespace termlib
