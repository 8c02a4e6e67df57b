// The floor plan: areas ("rst_areas"), the dining tables placed on each area's map
// ("rst_tables") and their seats ("rst_table_seats"). The back office owns them; on linked
// devices the configuration copy carries their raw rows, so column names and stored values are
// a wire format. References between them are plain values: nothing cascades.
#pragma once

#include "data/db/table_declaration.h"

// An area defaults to INDOOR on floor 0, active, with sort_order 0. layout_json defaults to {}, an
// empty JSON object, so it can be parsed even when no layout has been drawn, and layout_version
// then stands at 0. The id is Plain rather than AutoIncrement, and area_id in the tables below
// holds the same number, so an area's id must stay as it was when rows are copied to another
// device.
#define KELU_RST_AREAS_COLUMNS(C)                                                 \
    C(id,            "id",             Integer, NotNull, nullptr,  Plain)         \
    C(name,          "name",           Text,    NotNull, "''",     Plain)         \
    C(nameEn,        "name_en",        Text,    Null,    nullptr,  Plain)         \
    C(nameHe,        "name_he",        Text,    Null,    nullptr,  Plain)         \
    C(kind,          "kind",           Text,    NotNull, "'INDOOR'", Plain)       \
    C(floor,         "floor",          Integer, NotNull, "0",      Plain)         \
    C(sortOrder,     "sort_order",     Integer, NotNull, "0",      Plain)         \
    C(layoutJson,    "layout_json",    Text,    NotNull, "'{}'",   Plain)         \
    C(layoutVersion, "layout_version", Integer, NotNull, "0",      Plain)         \
    C(active,        "active",         Bool,    NotNull, "1",      Plain)

namespace kelu {

// A table's number is text, so a label such as "12A" fits, and sorting by it gives 10 before 2.
// With the defaults a table is a RECT for two guests, 90.0 by 60.0, at position 0.0, 0.0 and
// without rotation. active and out_of_service are separate flags with opposite defaults, so a
// check for a usable table has to look at both. cleaning_since is a time instead of a flag: null
// means no cleaning is recorded. A seat has an id of its own; table_id and seat_no are required
// but are not its key.
KELU_DB_TABLE(RstAreas, RstArea, "rst_areas", KELU_RST_AREAS_COLUMNS, "id")

#define KELU_RST_TABLES_COLUMNS(C)                                                \
    C(id,            "id",             Integer,  NotNull,  nullptr,  Plain)       \
    C(areaId,        "area_id",        Integer,  Required, nullptr,  Plain)       \
    C(number,        "number",         Text,     Required, nullptr,  Plain)       \
    C(capacity,      "capacity",       Integer,  NotNull,  "2",      Plain)       \
    C(shape,         "shape",          Text,     NotNull,  "'RECT'", Plain)       \
    C(x,             "x",              Real,     NotNull,  "0.0",    Plain)       \
    C(y,             "y",              Real,     NotNull,  "0.0",    Plain)       \
    C(w,             "w",              Real,     NotNull,  "90.0",   Plain)       \
    C(h,             "h",              Real,     NotNull,  "60.0",   Plain)       \
    C(rotation,      "rotation",       Real,     NotNull,  "0.0",    Plain)       \
    C(outOfService,  "out_of_service", Bool,     NotNull,  "0",      Plain)       \
    C(active,        "active",         Bool,     NotNull,  "1",      Plain)       \
    C(cleaningSince, "cleaning_since", DateTime, Null,     nullptr,  Plain)

KELU_DB_TABLE(RstTables, RstDiningTable, "rst_tables", KELU_RST_TABLES_COLUMNS, "id")

#define KELU_RST_TABLE_SEATS_COLUMNS(C)                                           \
    C(id,      "id",       Integer, NotNull,  nullptr, Plain)                     \
    C(tableId, "table_id", Integer, Required, nullptr, Plain)                     \
    C(seatNo,  "seat_no",  Integer, Required, nullptr, Plain)                     \
    C(x,       "x",        Real,    NotNull,  "0.0",   Plain)                     \
    C(y,       "y",        Real,    NotNull,  "0.0",   Plain)                     \
    C(active,  "active",   Bool,    NotNull,  "1",     Plain)

KELU_DB_TABLE(RstTableSeats, RstTableSeat, "rst_table_seats", KELU_RST_TABLE_SEATS_COLUMNS, "id")

}  // namespace kelu
