// The machine's memory from sysconf, the process's limits from getrlimit.
#include "platform/machine_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The soft limit of `resource`, or 0 when there is none.
std::uint64_t softLimit(int resource) {
    struct rlimit limit;
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

std::uint64_t usableMemoryBytes() {
    std::uint64_t usable = 0;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        usable = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        std::uint64_t limit = softLimit(resource);
        if (limit != 0) usable = usable == 0 ? limit : std::min(usable, limit);
    }
    return usable;
}
