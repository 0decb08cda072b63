// Growing a model's arrays with the memory they take counted against the model's memory budget
// (core/model_memory.h), so that a reader stops adding once the budget is spent.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/model_memory.h"

// Makes room for `count` items, counting the growth; false, with nothing changed, once the
// budget is spent.
template <typename T>
bool reserveCounted(std::vector<T>& array, std::size_t count) {
    if (count <= array.capacity()) return true;
    if (!countModelMemory((count - array.capacity()) * sizeof(T))) return false;
    array.reserve(count);
    return true;
}

// Appends `item`; a full array doubles (the first growth makes room for one), and each growth
// is counted. False, with nothing appended, once the budget is spent.
template <typename T>
bool appendCounted(std::vector<T>& array, const T& item) {
    if (array.size() == array.capacity() &&
        !reserveCounted(array, std::max<std::size_t>(1, 2 * array.capacity())))
        return false;
    array.push_back(item);
    return true;
}
