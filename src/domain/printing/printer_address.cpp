/*
 * Splits a stored printer address into the numbers or the host that a raw transport needs. Both
 * address forms read their numbers with parseAddressInteger, but a bad number makes a USB address
 * fail as a whole, while a network address falls back to the default port. A port is not checked
 * against the range of valid ports here.
 */
#include "domain/printing/printer_address.h"

#include "domain/printing/print_value.h"

#include <charconv>
#include <limits>
#include <vector>

namespace kelu {

std::optional<int> parseAddressInteger(std::string_view text) {
    std::string trimmed = printTrim(std::string(text));
    std::string_view rest = trimmed;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    // The sign comes before the prefix: "-0x10" is -16. A bare "0x" stays decimal and fails at the
    // "x".
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    }
    if (rest.empty()) return std::nullopt;
    // Wider than int because the sign is applied afterwards: the digits of -2147483648 alone do
    // not fit an int.
    long long value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, base);
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<UsbPrinterId> parseUsbPrinterAddress(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view first = address.substr(0, colon);
    std::string_view second = address.substr(colon + 1);
    // Without a further colon this keeps the whole rest; "0x10:20:3" gives vendor 16 and product
    // 20.
    second = second.substr(0, second.find(':'));
    const auto vendor = parseAddressInteger(first);
    const auto product = parseAddressInteger(second);
    if (!vendor || !product) return std::nullopt;
    return UsbPrinterId{*vendor, *product};
}

NetworkPrinterTarget parseNetworkPrinterAddress(std::string_view address) {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return NetworkPrinterTarget{std::string(address), kDefaultPrinterPort};
    const auto port = parseAddressInteger(address.substr(colon + 1));
    // "printer:" has an empty port, so it gives the host "printer" and port 9100.
    return NetworkPrinterTarget{std::string(address.substr(0, colon)),
                                port ? *port : kDefaultPrinterPort};
}

}  // namespace kelu
