// The stored "printer_address" read for the raw transports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelu {

struct UsbPrinterId {
    int vendorId = 0;
    int productId = 0;
    friend bool operator==(const UsbPrinterId &, const UsbPrinterId &) = default;
};

// "vendor:product", each an integer (decimal, or hexadecimal after "0x"); further parts are
// ignored. None when there are fewer than two parts or either is not an integer.
std::optional<UsbPrinterId> parseUsbPrinterAddress(std::string_view address);

struct NetworkPrinterTarget {
    std::string host;
    int port = 9100;
    friend bool operator==(const NetworkPrinterTarget &, const NetworkPrinterTarget &) = default;
};

inline constexpr int kDefaultPrinterPort = 9100;

// "host" or "host:port", split at the last colon; no colon, or one only at the start, leaves the
// whole address as the host. A port that is not an integer gives 9100.
NetworkPrinterTarget parseNetworkPrinterAddress(std::string_view address);

// An integer as a user would type it: blanks around it, an optional sign, decimal digits or
// "0x" and hexadecimal digits. None for anything else or a value outside int.
std::optional<int> parseAddressInteger(std::string_view text);

}  // namespace kelu
