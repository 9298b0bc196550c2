#pragma once

#include <algorithm>
#include <vector>

// The middle one of a set of figures (the upper middle one of an even
// count), as the benchmarks report a step's figure over rounds.
template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
