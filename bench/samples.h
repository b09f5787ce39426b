/*
 * Sorts a copy of the measurements and interpolates its quantiles linearly.
 */
#pragma once

#include <algorithm>
#include <vector>

// Median and quartiles of a set of measurements.
struct Summary
{
    double median = 0;
    double lower = 0; // first quartile
    double upper = 0; // third quartile
    int count = 0;
};

// Needs a sorted, non-empty set, as size() - 1 would wrap at zero. For 10, 20, 30, 40 and q =
// 0.25, position is 0.75 and the result 17.5.
inline double quantile(const std::vector<double> &sorted, double q)
{
    const double position = q * double(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - double(below)) * (sorted[above] - sorted[below]);
}

inline Summary summarise(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75),
            int(values.size())};
}
