// The processor time of the whole process (every thread: the UI thread, the database worker, the
// log's copying thread), so a benchmark can report what one operation costs beside its wall-clock
// rate, which a machine shared with other work stretches.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace kelu {

inline double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Counts the process's processor time from its making; report() sets "cpu_us_per_command".
class ProcessCpuMeter {
public:
    ProcessCpuMeter() : _start(processCpuSeconds()) {}
    void report(benchmark::State &state, std::size_t commands) const {
        if (commands == 0) return;
        state.counters["cpu_us_per_command"] = (processCpuSeconds() - _start) * 1e6 / double(commands);
    }

private:
    double _start;
};

}  // namespace kelu
