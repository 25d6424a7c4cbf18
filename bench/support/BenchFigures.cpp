/*
 * A sort-based median and a scan of /proc/self/status for one named field.
 */
#include "BenchFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Sorts its own copy; e.g. 4,1,3,2 becomes 1,2,3,4 and index 2 gives 3.
    return values[values.size() / 2];
}

long statusKiB(const char *field) {
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    const std::size_t n = std::strlen(field);
    // The colon check keeps a name from matching a longer one; atol skips the spaces and stops at
    // the unit.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kib = std::atol(line + n + 1);
            break;
        }
    std::fclose(f);
    return kib;
}

} // namespace bench
