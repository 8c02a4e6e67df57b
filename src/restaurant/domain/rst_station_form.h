// The kitchen station and area forms of the restaurant settings: the station printer settings
// ("printer_json") as the form reads and writes them, the station, routing and area bodies, and
// the station code's characters. Qt-free.
//
// "printer_json" holds exactly seven keys in this order: "type" (always "network"), "host" (as
// typed, trimmed), "port" (1..65535, 9100 when empty), "paper" ("58mm" or "80mm"), "copies"
// (1..5, 1 when empty), "mode" ("raster" or "text") and "codepage" (0..255, 22 when empty); it is
// null for a station whose tickets go to the kitchen display only. The hub's kitchen print queue
// reads it to reach the station's printer.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

struct RstStationPrinterForm {
    static constexpr std::int64_t kDefaultPort = 9100;
    static constexpr std::int64_t kDefaultCopies = 1;
    static constexpr std::int64_t kDefaultCodepage = 22;

    std::string host;
    std::string port = "9100";
    std::string paper = "80mm";
    std::string copies = "1";
    std::string mode = "raster";
    std::string codepage = "22";

    // The form's values of a stored object (anything that is no object reads as an empty one).
    static RstStationPrinterForm fromStored(const nlohmann::ordered_json &printerJson);
    // The seven-key object, each number clamped to its bounds, an empty or unreadable one its
    // default.
    nlohmann::ordered_json toJson() const;
};

struct RstStationForm {
    std::string name;
    std::string code;
    std::string output = "PRINTER";    // "KDS", "PRINTER" or "BOTH"
    std::string trackReady = "NONE";   // "NONE", "MANUAL" or "KDS"
    std::optional<std::int64_t> fallback;
    RstStationPrinterForm printer;
    // A stored "track_ready" that is no text of the three (a plain true or false, as some stations
    // carry): it reads as "KDS" (true: the hub tracks it as from the kitchen display) or "NONE"
    // (false), and is sent back as it was while that choice stands.
    std::optional<nlohmann::ordered_json> storedTrackReady;

    // The form of a stored station ("output" PRINTER and "track_ready" NONE when absent).
    static RstStationForm fromStation(const nlohmann::ordered_json &station);
    // Both the trimmed name and the trimmed code are needed.
    bool complete() const;
    // {"name", "code" (upper case), "output", "track_ready", "fallback_station_id",
    // "printer_json" (null for a kitchen display)}.
    nlohmann::ordered_json body() const;
};

// The station code as the field keeps it: only A-Z, a-z, 0-9, "_" and "-", letters in upper case.
std::string rstStationCode(std::string_view typed);
bool rstStationCodeAccepts(std::string_view typed);

// {"group_ids": [...], "item_ids": [...]}
nlohmann::ordered_json rstRoutingBody(const std::vector<std::int64_t> &groupIds, const std::vector<std::int64_t> &itemIds);
// The ids routed to the station by a routing list ("group_stations" rows with "group_id", or
// "item_stations" rows with "item_id"), in the list's order.
std::vector<std::int64_t> rstRoutedTo(const nlohmann::ordered_json &rows, const char *idKey, std::int64_t stationId);

// {"name": trimmed, "sort": the text as an integer (0 when it does not read), "is_active"}.
nlohmann::ordered_json rstAreaBody(std::string_view name, std::string_view sortText, bool active);

}  // namespace kelu
