#include "DescriptorReserve.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace termlib {

namespace {

#if !defined(_WIN32)
// What the rest of the process usually lives with, and room for the
// connections being refused while the table is full (each may take up to
// 2 seconds to close) and for the spare.
constexpr rlim_t kOthersBudget = 1024;
constexpr rlim_t kRefusalBudget = 64;
#endif

} // namespace

DescriptorReserve::~DescriptorReserve() {
    release();
}

void DescriptorReserve::raiseLimit([[maybe_unused]] int terminals) {
#if !defined(_WIN32)
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    rlim_t wanted = kOthersBudget + static_cast<rlim_t>(terminals) + kRefusalBudget;
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max)
        wanted = limit.rlim_max;
    if (wanted <= limit.rlim_cur)
        return;
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
#endif
}

bool DescriptorReserve::hold() {
#if !defined(_WIN32)
    // Windows has no per-process descriptor limit to run into.
    if (spare_ < 0)
        spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
#endif
    return held();
}

void DescriptorReserve::release() {
#if !defined(_WIN32)
    if (spare_ >= 0)
        ::close(spare_);
#endif
    spare_ = -1;
}

} // namespace termlib
