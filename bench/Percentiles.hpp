// Per-iteration samples for benchmarks whose goal is a percentile, not a mean: each iteration's time is
// recorded, and the median and 99th percentile become counters beside their goal.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace benchfig {

class Samples {
public:
    void Add(std::chrono::steady_clock::duration d) { ms_.push_back(std::chrono::duration<double, std::milli>(d).count()); }
    std::size_t size() const { return ms_.size(); }
    double Percentile(double p) {
        if (ms_.empty()) return 0;
        std::sort(ms_.begin(), ms_.end());
        auto at = static_cast<std::size_t>(p / 100.0 * static_cast<double>(ms_.size() - 1) + 0.5);
        return ms_[std::min(at, ms_.size() - 1)];
    }
    // Counters "<prefix>p50_ms", "<prefix>p99_ms" and, when given, "<prefix>goal_p99_ms".
    void Report(benchmark::State& state, const std::string& prefix = "", double goalP99Ms = 0) {
        state.counters[prefix + "p50_ms"] = Percentile(50);
        state.counters[prefix + "p99_ms"] = Percentile(99);
        if (goalP99Ms > 0) state.counters[prefix + "goal_p99_ms"] = goalP99Ms;
    }

private:
    std::vector<double> ms_;
};

}  // namespace benchfig
