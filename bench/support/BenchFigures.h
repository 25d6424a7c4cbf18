#pragma once
// Small figures the benchmarks share: the median of a list and a field of the
// process's own memory status.

#include <vector>

namespace bench {

// The middle value (the upper one of an even count); the list must not be empty.
double median(std::vector<double> values);

// A KiB field of /proc/self/status ("VmRSS", "VmHWM"); -1 when it cannot be read.
long statusKiB(const char *field);

} // namespace bench
