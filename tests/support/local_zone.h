// A local time zone for the length of a test: TZ set, and put back as it was.
#pragma once

#include <QtGlobal>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kelu {

// Runs a test body in a given local time zone and puts the old one back.
class LocalZone {
public:
    explicit LocalZone(const char *zone) {
        if (const char *old = std::getenv("TZ")) _old = old;
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (_old) qputenv("TZ", _old->c_str());
        else qunsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

}  // namespace kelu
