// The count of a user's model's memory against its budget.
#include "core/model_memory.h"

#include <algorithm>

namespace {

// Keeps one running total for the whole process: a begin call replaces it, the two counting calls
// raise it, and passing the budget latches a flag that makes both answer false until the next
// begin or end.
struct Count {
    bool counting = false;
    std::uint64_t budget = 0;
    std::uint64_t taken = 0;
    bool exceeded = false;
};

Count count;

}  // namespace

std::uint64_t modelMemoryBudgetFor(std::uint64_t machineBytes) {
    if (machineBytes == 0) return maxModelMemoryBytes;
    // A 2 GiB machine gives 512 MiB; from 4 GiB up the cap holds.
    return std::min(maxModelMemoryBytes, machineBytes / 4);
}

void beginModelMemoryCount(std::uint64_t budgetBytes) {
    count = {true, budgetBytes, 0, false};
}

bool countModelMemory(std::uint64_t bytes) {
    if (!count.counting) return true;
    // Saturating, so that a huge figure from a damaged header cannot wrap the count.
    count.taken = bytes > count.budget - std::min(count.taken, count.budget) ? count.budget + 1
                                                                             : count.taken + bytes;
    if (count.taken > count.budget) count.exceeded = true;
    return !count.exceeded;
}

bool spareModelMemory(std::uint64_t bytes) {
    if (!count.counting) return true;
    // With 90 of 100 taken, a request for 20 is refused here and leaves 90, whereas
    // countModelMemory would go to 101 and latch.
    if (count.exceeded || bytes > count.budget - std::min(count.taken, count.budget)) return false;
    count.taken += bytes;
    return true;
}

bool modelMemoryExceeded() {
    return count.counting && count.exceeded;
}

std::uint64_t modelMemoryBudget() {
    return count.budget;
}

std::uint64_t modelMemoryCounted() {
    return count.taken;
}

void endModelMemoryCount() {
    // Zeroes the budget and total too, so a message quoting them must read them first.
    count = {};
}
