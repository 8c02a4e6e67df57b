// The outcome of every print: ok when the bytes reached the printer (or a system print job was
// accepted), else the failure text the screens show unchanged.
#pragma once

#include <optional>
#include <string>

namespace kelu {

struct PrintResult {
    bool ok = false;
    std::optional<std::string> message;  // absent on success

    // The one shared success: ok, no message.
    static const PrintResult &success();
    static PrintResult failure(std::string message);

    friend bool operator==(const PrintResult &, const PrintResult &) = default;
};

}  // namespace kelu
