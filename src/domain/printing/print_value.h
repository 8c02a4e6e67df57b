// Lenient reading of the values of print definitions and print variables: every reader gives a
// fallback for a missing or ill-typed value and never throws.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kelu {

using PrintJson = nlohmann::ordered_json;

// The text form of a value: a text unchanged, an integer in decimal digits, a real number in the
// shortest form that reads back to it (always with a fractional part: 1.0), true/false, the empty
// text for null, and the compact JSON of a map or a list.
std::string printText(const PrintJson &value);

// A JSON number as a double; anything else gives none.
std::optional<double> printNumber(const PrintJson &value);

// A JSON number, or a text that holds a decimal number (surrounding white space allowed).
std::optional<double> printNumberOrText(const PrintJson &value);

// The member `key` of an object, or null when `obj` is not an object or lacks it.
const PrintJson &printMember(const PrintJson &obj, const std::string &key);

// Only the JSON value true.
bool printIsTrue(const PrintJson &value);
// Only the JSON value false.
bool printIsFalse(const PrintJson &value);

// Trimmed of ASCII white space at both ends.
std::string printTrim(const std::string &text);
// True when the text is empty or only ASCII white space.
bool printIsBlank(const std::string &text);

}  // namespace kelu
