/*
 * Translates between stored station, printer and area records and the text fields a form edits.
 * Reading is lenient: an unknown choice falls back to a default instead of failing. Writing trims
 * and clamps, so the limits apply when a body is built and not while a value is loaded or typed. A
 * loaded station should be sent back from the same RstStationForm object, because that object
 * remembers the original readiness value.
 */
#include "restaurant/domain/rst_station_form.h"

#include "base/json/json_utils.h"
#include "base/text/trimmed.h"
#include "restaurant/domain/rst_general_settings.h"
#include "restaurant/domain/rst_json_readers.h"

#include <algorithm>
#include <cctype>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

// The fallback is chosen first and the clamp follows, so a port typed as 70000 becomes 65535 and
// an empty one 9100. low must not exceed high, as std::clamp requires.
std::int64_t clampedField(const std::string &text, std::int64_t fallback, std::int64_t low, std::int64_t high) {
    return std::clamp(rstTypedInteger(text, fallback), low, high);
}

// Explicit ASCII ranges keep the accepted set independent of the locale.
bool codeChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

RstStationPrinterForm RstStationPrinterForm::fromStored(const Json &printerJson) {
    const Json stored = J::map(printerJson);
    RstStationPrinterForm out;
    out.host = J::string(jsonField(stored, "host"));
    // Numbers are not clamped on loading: a stored value out of range shows in the form as it is,
    // and toJson brings it within bounds.
    out.port = std::to_string(J::integer(jsonField(stored, "port"), kDefaultPort));
    const Json &paper = jsonField(stored, "paper");
    out.paper = paper.is_string() && paper.get<std::string>() == "58mm" ? "58mm" : "80mm";
    out.copies = std::to_string(J::integer(jsonField(stored, "copies"), kDefaultCopies));
    const Json &mode = jsonField(stored, "mode");
    out.mode = mode.is_string() && mode.get<std::string>() == "text" ? "text" : "raster";
    out.codepage = std::to_string(J::integer(jsonField(stored, "codepage"), kDefaultCodepage));
    return out;
}

Json RstStationPrinterForm::toJson() const {
    Json out = Json::object();
    out["type"] = "network";
    out["host"] = trimmed(host);
    out["port"] = clampedField(port, kDefaultPort, 1, 65535);
    out["paper"] = paper == "58mm" ? "58mm" : "80mm";
    out["copies"] = clampedField(copies, kDefaultCopies, 1, 5);
    out["mode"] = mode == "text" ? "text" : "raster";
    out["codepage"] = clampedField(codepage, kDefaultCodepage, 0, 255);
    return out;
}

RstStationForm RstStationForm::fromStation(const Json &station) {
    RstStationForm out;
    out.name = J::string(jsonField(station, "name"));
    out.code = J::string(jsonField(station, "code"));
    const std::string output = J::string(jsonField(station, "output"));
    // An unknown output leaves the member's default, PRINTER, in place.
    if (output == "KDS" || output == "PRINTER" || output == "BOTH") out.output = output;
    const Json &tracking = jsonField(station, "track_ready");
    // The boolean is kept beside its text form, so body can tell an untouched choice from a
    // changed one.
    if (tracking.is_boolean()) {
        out.trackReady = tracking.get<bool>() ? "KDS" : "NONE";
        out.storedTrackReady = tracking;
    } else {
        const std::string text = J::string(tracking);
        if (text == "NONE" || text == "MANUAL" || text == "KDS") out.trackReady = text;
    }
    out.fallback = J::intOrNull(jsonField(station, "fallback_station_id"));
    out.printer = RstStationPrinterForm::fromStored(jsonField(station, "printer_json"));
    return out;
}

bool RstStationForm::complete() const { return !trimmed(name).empty() && !trimmed(code).empty(); }

Json RstStationForm::body() const {
    Json out = Json::object();
    out["name"] = trimmed(name);
    out["code"] = rstStationCode(trimmed(code));
    out["output"] = output;
    // A stored true reads as KDS: if the choice is still KDS, true goes back, but after a change
    // to MANUAL that text is sent. get<bool> relies on fromStation storing only booleans here.
    const bool unchanged = storedTrackReady && trackReady == (storedTrackReady->get<bool>() ? "KDS" : "NONE");
    out["track_ready"] = unchanged ? *storedTrackReady : Json(trackReady);
    out["fallback_station_id"] = fallback ? Json(*fallback) : Json();
    out["printer_json"] = output == "KDS" ? Json() : printer.toJson();
    return out;
}

// Characters outside the set are dropped, not refused: "bar 1#" becomes "BAR1".
std::string rstStationCode(std::string_view typed) {
    std::string out;
    for (char c : typed)
        if (codeChar(c)) out.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

// Empty text is accepted, since all_of holds for an empty range.
bool rstStationCodeAccepts(std::string_view typed) { return std::all_of(typed.begin(), typed.end(), codeChar); }

// Each inner pair starts with a string, which makes the JSON library build an object here and not
// nested arrays.
Json rstRoutingBody(const std::vector<std::int64_t> &groupIds, const std::vector<std::int64_t> &itemIds) {
    return Json{{"group_ids", groupIds}, {"item_ids", itemIds}};
}

std::vector<std::int64_t> rstRoutedTo(const Json &rows, const char *idKey, std::int64_t stationId) {
    std::vector<std::int64_t> out;
    for (const Json &row : J::mapList(rows)) {
        if (J::integer(jsonField(row, "station_id")) != stationId) continue;
        out.push_back(J::integer(jsonField(row, idKey)));
    }
    return out;
}

Json rstAreaBody(std::string_view name, std::string_view sortText, bool active) {
    Json out = Json::object();
    out["name"] = trimmed(name);
    out["sort"] = rstTypedInteger(sortText, 0);
    out["is_active"] = active;
    return out;
}

}  // namespace kelu
