// The compact text of a JSON value, byte for byte what `dump()` gives (no indent, UTF-8 kept as
// it is, shortest round-trip numbers, "null" for a NaN or an infinity), written in one pass into
// one growing string. `dump()` pushes every character of a text through its decoder and sets up
// its number formatting afresh for each call; stored event payloads and command results are
// written on every command. A text that is not valid UTF-8 throws as `dump()` does.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kelu {

std::string compactJsonText(const nlohmann::ordered_json &value);

}  // namespace kelu
