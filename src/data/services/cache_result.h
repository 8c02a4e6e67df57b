// A value answered by a service that keeps a copy on the device: fresh from its source, or the
// kept copy (stale) because no fresh one could be had.
#pragma once

namespace kelu {

template <typename T>
struct CacheResult {
    T value;
    bool stale = false;
};

}  // namespace kelu
