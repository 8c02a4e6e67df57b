// Reports the median and the 99th percentile of a run's latencies (in ms) as the counters
// "p50_ms" and "p99_ms".
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kelu {

inline void reportLatencyPercentiles(benchmark::State &state, std::vector<double> latenciesMs) {
    if (latenciesMs.empty()) return;
    std::sort(latenciesMs.begin(), latenciesMs.end());
    const auto at = [&](double q) {
        return latenciesMs[std::min(latenciesMs.size() - 1, std::size_t(q * double(latenciesMs.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
}

}  // namespace kelu
