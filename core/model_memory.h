// The memory a user's model may take while it is read and built. The readers count the arrays
// they grow (countModelMemory) as they grow them; once the count passes the budget the call
// answers false from then on, the reader stops adding, and the caller refuses the model with a
// message instead of letting the machine run out of memory. Outside a count (the shipped
// models) every call answers true.
#pragma once

#include <cstdint>

// The budget of one model: a quarter of the machine's memory, and never more than this.
inline constexpr std::uint64_t maxModelMemoryBytes = std::uint64_t{1} << 30;  // 1 GiB

// The budget for a machine with this much memory (0: not known, which gives the largest).
std::uint64_t modelMemoryBudgetFor(std::uint64_t machineBytes);

// Starts counting against `budgetBytes`; the count before is dropped.
void beginModelMemoryCount(std::uint64_t budgetBytes);
// Adds `bytes` to the count; false once the count has passed the budget.
bool countModelMemory(std::uint64_t bytes);
// Counts `bytes` only where the budget has them to spare; false, with nothing counted and the
// count not passed, where it has not. For room a model can do without.
bool spareModelMemory(std::uint64_t bytes);
// Whether the count has passed its budget since it began.
bool modelMemoryExceeded();
// The budget of the count in progress, for the message that refuses a model.
std::uint64_t modelMemoryBudget();
// What the count in progress has counted so far.
std::uint64_t modelMemoryCounted();
// Ends the count: every later call answers true again.
void endModelMemoryCount();
