/*
 * Turns a station's stored printer description into a target the senders can use as it is. Text
 * that can't be read gives none; a readable object starts from the struct's defaults, and its
 * fields are then bounded one by one.
 */
#include "restaurant/print/rst_printer_target.h"

#include "restaurant/data/rst_json.h"

#include <algorithm>

namespace kelu {

std::optional<RstPrinterTarget> RstPrinterTarget::parse(const std::optional<std::string> &printerJson) {
    if (!printerJson || printerJson->empty()) return std::nullopt;
    const J::Json decoded = J::Json::parse(*printerJson, nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object() || decoded.empty()) return std::nullopt;
    const J::Json map = J::map(decoded);
    const auto at = [&map](const char *key) -> const J::Json & {
        static const J::Json absent;
        const auto it = map.find(key);
        return it == map.end() ? absent : *it;
    };
    RstPrinterTarget target;
    std::string paperDigits;
    // Keeps just the digits, so "80mm" and "80" both give 80; text without digits leaves the
    // default of 80. The limit of six digits keeps std::stoi from overflowing.
    for (const char ch : J::string(at("paper"))) {
        if (ch >= '0' && ch <= '9') paperDigits.push_back(ch);
    }
    // Too many digits to be a width reads as no width at all.
    if (!paperDigits.empty() && paperDigits.size() <= 6) target.paperMm = std::stoi(paperDigits);
    target.type = J::string(at("type"), "network");
    target.host = J::stringOrNull(at("host"));
    target.port = int(J::integer(at("port"), 9100));
    // Clamped while still 64 bits wide, so a huge number can't wrap when narrowed to int: copies 9
    // becomes 5, and 0 becomes 1.
    target.copies = int(std::clamp<std::int64_t>(J::integer(at("copies"), 1), 1, 5));
    target.codepage = int(std::clamp<std::int64_t>(J::integer(at("codepage"), 22), 0, 255));
    target.beep = int(std::clamp<std::int64_t>(J::integer(at("beep"), 3), 0, 9));
    target.mode = J::string(at("mode"), "raster") == "text" ? "text" : "raster";
    return target;
}

}  // namespace kelu
