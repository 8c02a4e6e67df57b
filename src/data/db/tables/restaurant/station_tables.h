// The kitchen stations ("rst_stations") and which station prepares what: links from products
// ("rst_product_stations") and from product groups ("rst_group_stations"). Written from the
// back office's configuration; the station references are plain values.
#pragma once

#include "data/db/table_declaration.h"

// Three column lists, each handed to KELU_DB_TABLE with its C++ names, SQL table name and key
// columns. An entry gives the member name, the SQL column name, the type, the null rule and the
// default. Defaults are SQL text, so a string carries its own single quotes inside the C++
// literal, and nullptr stands for no default.
#define KELU_RST_STATIONS_COLUMNS(C)                                                  \
    C(id,                "id",                  Integer, NotNull, nullptr,     Plain) \
    C(name,              "name",                Text,    NotNull, "''",        Plain) \
    C(nameEn,            "name_en",             Text,    Null,    nullptr,     Plain) \
    C(nameHe,            "name_he",             Text,    Null,    nullptr,     Plain) \
    C(code,              "code",                Text,    NotNull, "''",        Plain) \
    C(output,            "output",              Text,    NotNull, "'PRINTER'", Plain) \
    C(trackReady,        "track_ready",         Text,    NotNull, "'NONE'",    Plain) \
    C(printerJson,       "printer_json",        Text,    Null,    nullptr,     Plain) \
    C(fallbackStationId, "fallback_station_id", Integer, Null,    nullptr,     Plain) \
    C(active,            "active",              Bool,    NotNull, "1",         Plain)

namespace kelu {

// This table is keyed by id alone, while the two link tables below are keyed by a pair of columns.
// One product can therefore be linked to stations 1 and 2 in two rows, but to station 1 only once.
KELU_DB_TABLE(RstStations, RstStation, "rst_stations", KELU_RST_STATIONS_COLUMNS, "id")

#define KELU_RST_PRODUCT_STATIONS_COLUMNS(C)                                  \
    C(productId, "product_id", Text,    Required, nullptr, Plain)             \
    C(stationId, "station_id", Integer, Required, nullptr, Plain)

KELU_DB_TABLE(RstProductStations, RstProductStation, "rst_product_stations", KELU_RST_PRODUCT_STATIONS_COLUMNS,
              "product_id", "station_id")

#define KELU_RST_GROUP_STATIONS_COLUMNS(C)                                    \
    C(groupId,   "group_id",   Integer, Required, nullptr, Plain)             \
    C(stationId, "station_id", Integer, Required, nullptr, Plain)

KELU_DB_TABLE(RstGroupStations, RstGroupStation, "rst_group_stations", KELU_RST_GROUP_STATIONS_COLUMNS, "group_id",
              "station_id")

}  // namespace kelu
