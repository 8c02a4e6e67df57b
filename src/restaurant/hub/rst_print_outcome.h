// What became of a print that a restaurant command asked for, as it travels in the command's
// result ("print"), also over the LAN: {"ok": true} or {"ok": false, "code": "<name>", "args":
// [...], "message": "..."}. The screen turns it back into a PrintResult and shows its text.
#pragma once

#include "domain/printing/print_result.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace kelu {

nlohmann::ordered_json rstPrintOutcomeJson(const PrintResult &result);
// None when the value holds no print outcome (no "print" was asked for); an unknown code reads
// as a failure of the printer.
std::optional<PrintResult> rstPrintOutcomeOf(const nlohmann::ordered_json &value);

// The wire name of a code ("network_refused") and back.
std::string_view printCodeName(PrintCode code);
std::optional<PrintCode> printCodeNamed(std::string_view name);

}  // namespace kelu
