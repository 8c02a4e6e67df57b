// LanRateWindow: how many things happened within the last span of time, as a list of arrival
// times pruned at each arrival. A refused arrival is not recorded.
#pragma once

#include <cstdint>
#include <deque>

namespace kelu {

class LanRateWindow {
public:
    LanRateWindow(int limit, std::int64_t spanMs) : _limit(limit), _spanMs(spanMs) {}

    // Drops the times more than the span before `nowMs`; true (and `nowMs` recorded) when fewer
    // than the limit remain.
    bool allow(std::int64_t nowMs) {
        while (!_times.empty() && _times.front() < nowMs - _spanMs) _times.pop_front();
        if (int(_times.size()) >= _limit) return false;
        _times.push_back(nowMs);
        return true;
    }
    bool empty() const { return _times.empty(); }

private:
    int _limit;
    std::int64_t _spanMs;
    std::deque<std::int64_t> _times;
};

}  // namespace kelu
