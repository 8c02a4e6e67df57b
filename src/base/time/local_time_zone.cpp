#include "base/time/local_time_zone.h"

#include <cstdlib>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace kelu {

void pinLocalTimeZone() {
#if defined(__unix__)
    const char *zone = std::getenv("TZ");
    if (zone) return;  // set by the user, even empty (UTC)
    if (access("/etc/localtime", R_OK) != 0) return;
    setenv("TZ", ":/etc/localtime", 1);
#endif
}

}  // namespace kelu
