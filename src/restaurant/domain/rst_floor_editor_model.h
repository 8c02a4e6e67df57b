// The floor-map editor's model: one area's tables as the editor moves, numbers, adds and deletes
// them, and the PUT /rst/areas/<id>/layout body. Qt-free.
//
// Loading reads the area's "layout_version" (1 when missing) and "layout_json" (an object, or its
// JSON text; the canvas is its "width" and "height", 1200 x 800 when missing, at least 300 each;
// a layout that is no object keeps the canvas as it was). Tables standing at (0, 0) are placed
// eight to a row: the k-th of them at (40 + 130 (k mod 8), 40 + 110 (k div 8)). A drag keeps
// the table's centre on the canvas; the release snaps it to the grid of 10 (halves away from
// zero). A new table is numbered "T" + k, the first free k from the number of tables plus one,
// and placed from (40, 40) on by steps of (40, 40) while a table stands less than 20 from the
// place in both directions. A busy table (a status other than AVAILABLE, CLEANING,
// OUT_OF_SERVICE and RESERVED) has a live session and cannot be deleted.
#pragma once

#include "restaurant/domain/rst_table_shape.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct RstEditTable {
    std::optional<std::int64_t> id;  // none for a table added in the editor
    std::string number;
    std::int64_t capacity = 4;
    // How it is drawn, and its shape as the hub wrote it (written back as it came until an edit
    // sets the shape).
    RstTableShape shape = RstTableShape::rect;
    std::string shapeText = "RECT";
    double x = 0;
    double y = 0;
    double w = 100;
    double h = 70;
    double rotation = 0;
    bool busy = false;
};

class RstFloorEditorModel {
public:
    using Json = nlohmann::ordered_json;

    static constexpr double kGrid = 10;
    static constexpr std::int64_t kMaxSeats = 100;

    // Replaces the tables, empties the deleted ids and clears the unsaved-changes flag.
    void load(const Json &area, const Json &tables);

    const std::vector<RstEditTable> &tables() const { return _tables; }
    double width() const { return _width; }
    double height() const { return _height; }
    std::int64_t version() const { return _version; }
    bool dirty() const { return _dirty; }
    const std::vector<std::int64_t> &deletedIds() const { return _deleted; }

    // One drag update by the pointer's movement, clamped so the centre stays on the canvas.
    void drag(std::size_t index, double dx, double dy);
    // The release: snapped to the grid.
    void release(std::size_t index);
    // Appends a new table; gives its index.
    std::size_t addTable();
    // The table dialog's save: the trimmed number unless empty, the seats, the shape (a round
    // table's height becomes its width).
    void applyEdit(std::size_t index, const std::string &number, std::int64_t capacity, bool round);
    // False (and nothing changes) for a busy table.
    bool remove(std::size_t index);
    // Two tables with the same number (the texts compared exactly).
    bool hasDuplicateNumbers() const;
    Json body() const;

    static std::int64_t seatsUp(std::int64_t seats);
    static std::int64_t seatsDown(std::int64_t seats);
    static double snap(double value);
    static bool busyStatus(const Json &status);

private:
    std::vector<RstEditTable> _tables;
    std::vector<std::int64_t> _deleted;
    double _width = 1200;
    double _height = 800;
    std::int64_t _version = 1;
    bool _dirty = false;
};

}  // namespace kelu
