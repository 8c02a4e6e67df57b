// RstPrinterTarget: one thermal printer of a restaurant printout, read from a station's printer
// description ("printer_json") or built by the caller from the receipt-printer preferences.
#pragma once

#include <optional>
#include <string>

namespace kelu {

struct RstPrinterTarget {
    std::string type = "network";     // "network", "bluetooth" or "usb"
    std::optional<std::string> host;  // host or IP; bluetooth address; usb "vendor:product"
    int port = 9100;
    int paperMm = 80;
    int copies = 1;                   // 1 to 5
    std::string mode = "raster";      // "text" or "raster"
    int codepage = 22;                // 0 to 255, sent with ESC t in text mode
    int beep = 3;                     // buzzer count with the first copy, 0 to 9; 0: none

    bool isNarrow() const { return paperMm <= 58; }
    // False for a description without an address (a station form saved with the address left
    // empty): it reaches no printer.
    bool namesPrinter() const { return host && host->find_first_not_of(" \t") != std::string::npos; }

    // None for null or empty text, text that is not JSON, a value that is not an object and an
    // empty object.
    static std::optional<RstPrinterTarget> parse(const std::optional<std::string> &printerJson);

    friend bool operator==(const RstPrinterTarget &, const RstPrinterTarget &) = default;
};

}  // namespace kelu
