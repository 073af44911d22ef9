#pragma once
// What every benchmark here times with: a wall-clock interval, and the median of the samples
// a subject and its floor gather in the same run.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Seconds `f()` takes.
template <class F> double Timed(F&& f) {
    const auto start = Clock::now();
    f();
    return Since(start);
}

/// Median({3, 1, 2}) == 2;  Median({4, 1, 3, 2}) == 2.5;  Median({}) == 0
inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace bench
