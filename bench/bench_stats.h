#pragma once
// A figure over repeated runs: the median with the least and the most.

#include <algorithm>
#include <vector>

struct Stats {
    double median = -1, min = -1, max = -1;
};

inline Stats stats_of(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}
