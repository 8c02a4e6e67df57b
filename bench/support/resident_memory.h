// The process's resident memory as Linux tells it (/proc/self/status), for benchmarks that
// report what an operation adds to it: the high-water mark dropped to what is resident now, and
// read again once the operation ran.
#pragma once

#include <cstdio>
#include <string>

namespace kelu {

// A figure of /proc/self/status in kilobytes: "VmRSS" (resident now) or "VmHWM" (the resident
// high-water mark since it was last reset); 0 when the system does not tell.
inline long residentKb(const char *field) {
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    const std::string format = std::string(field) + ": %ld kB";
    long kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, format.c_str(), &kb) == 1) break;
    std::fclose(status);
    return kb;
}

// Drops the high-water mark to what is resident now, so that what follows is measured alone.
inline void resetPeakResident() {
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

}  // namespace kelu
