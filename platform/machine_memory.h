// How much memory this process may take: what the operating system tells of the machine's
// memory and of the process's own limits. Linux answers here.
#pragma once

#include <cstdint>

// The machine's physical memory, or the process's address-space or data limit when that is
// lower; 0 when the system cannot tell.
std::uint64_t usableMemoryBytes();
