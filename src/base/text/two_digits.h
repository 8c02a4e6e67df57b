// A number of a clock or a calendar with at least two digits: 7 gives "07".
#pragma once

#include <cstdio>
#include <string>

namespace kelu {

inline std::string twoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace kelu
