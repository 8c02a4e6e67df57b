/*
 * Holds one area's tables while they are being edited: load turns the area and table JSON into
 * rows, the edit methods change those rows in place, and body writes them out again. Callers
 * address a table by its position in _tables, so an index from before a remove may point at
 * another row afterwards. A pointer move goes through drag as often as needed and then release
 * once. Removed ids gather in _deleted and edits raise _dirty; only load resets the two.
 */
#include "restaurant/domain/rst_floor_editor_model.h"

#include "base/json/json_utils.h"
#include "base/text/trimmed.h"
#include "restaurant/domain/rst_json_readers.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

// A layout value as an object: the object itself, else its text decoded; none when it is no
// object.
std::optional<Json> layoutObject(const Json &value) {
    // Null and blank text count as an empty object, so numberOr then gives the canvas its default
    // size; only a value of another kind or unreadable text yields none.
    if (value.is_object()) return value;
    std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (value.is_null() || trimmed(text).empty()) text = "{}";
    // Numbers, arrays and booleans also had their text set to "{}" above, so this test has to
    // refuse them before the parse.
    if (!value.is_string() && !value.is_null()) return std::nullopt;
    const Json decoded = Json::parse(text, nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object()) return std::nullopt;
    return decoded;
}

// The finite test matters because an infinite value would pass straight through the std::max
// floors used in load.
double numberOr(const Json &table, const char *key, double fallback) {
    const std::optional<double> value = J::doubleOrNull(jsonField(table, key));
    return value && std::isfinite(*value) ? *value : fallback;
}

}  // namespace

// The set lists the free states, so a status it does not know counts as busy and remove refuses
// the table. The comparison is exact, letter case included.
bool RstFloorEditorModel::busyStatus(const Json &status) {
    const std::string text = J::string(status, "AVAILABLE");
    static const std::set<std::string> free{"AVAILABLE", "CLEANING", "OUT_OF_SERVICE", "RESERVED"};
    return !free.contains(text);
}

void RstFloorEditorModel::load(const Json &area, const Json &tableList) {
    _version = J::intOrNull(jsonField(area, "layout_version")).value_or(1);
    if (const std::optional<Json> layout = layoutObject(jsonField(area, "layout_json"))) {
        _width = std::max(300.0, numberOr(*layout, "width", 1200));
        _height = std::max(300.0, numberOr(*layout, "height", 800));
    }
    // Rows are built aside and moved in at the end, so the earlier list stays whole until every
    // new row has been read.
    std::vector<RstEditTable> tables;
    int automatic = 0;
    for (const Json &map : J::mapList(tableList)) {
        RstEditTable t;
        t.id = J::intOrNull(jsonField(map, "id"));
        t.number = J::string(jsonField(map, "number"));
        t.capacity = J::intOrNull(jsonField(map, "capacity")).value_or(4);
        t.shapeText = J::string(jsonField(map, "shape"), "RECT");
        t.shape = rstTableShapeOf(t.shapeText);
        t.w = std::max(40.0, numberOr(map, "w", 100));
        t.h = std::max(40.0, numberOr(map, "h", 70));
        t.rotation = numberOr(map, "rotation", 0);
        t.busy = busyStatus(jsonField(map, "status"));
        const double x = numberOr(map, "x", 0);
        const double y = numberOr(map, "y", 0);
        // Only an exact (0, 0) counts as unplaced; a table at (0, 50) stays there. The counter
        // advances for unplaced tables alone, so the tenth of them (automatic = 9) lands at x = 40
        // + 130 * 1 = 170, y = 40 + 110 * 1 = 150.
        if (x == 0 && y == 0) {
            t.x = 40 + 130 * (automatic % 8);
            t.y = 40 + 110 * (automatic / 8);
            ++automatic;
        } else {
            t.x = x;
            t.y = y;
        }
        tables.push_back(std::move(t));
    }
    _tables = std::move(tables);
    _deleted.clear();
    // Automatic placement is not an unsaved change; the computed positions go out with whatever
    // body is built next.
    _dirty = false;
}

// The position is not snapped here: with a grid of 10, pointer steps under 5 would be rounded away
// and the table would never move.
void RstFloorEditorModel::drag(std::size_t index, double dx, double dy) {
    if (index >= _tables.size()) return;
    RstEditTable &t = _tables[index];
    // x and y are the top-left corner, so a centre range of 0 to the canvas width is shifted by
    // half the table: w 100 on a 1200 canvas lets x run from -50 to 1150. load's floor of 300
    // keeps the bounds in the order std::clamp requires.
    t.x = std::clamp(t.x + dx, -t.w / 2, _width - t.w / 2);
    t.y = std::clamp(t.y + dy, -t.h / 2, _height - t.h / 2);
    _dirty = true;
}

double RstFloorEditorModel::snap(double value) { return kGrid * std::round(value / kGrid); }

// Snaps the corner, not the centre: x 47 becomes 50 and x 43 becomes 40.
void RstFloorEditorModel::release(std::size_t index) {
    if (index >= _tables.size()) return;
    RstEditTable &t = _tables[index];
    t.x = snap(t.x);
    t.y = snap(t.y);
}

std::size_t RstFloorEditorModel::addTable() {
    std::set<std::string> numbers;
    for (const RstEditTable &t : _tables) numbers.insert(t.number);
    // Starting above the table count means gaps are not refilled: with T1, T2 and T4, k starts at
    // 4, is taken, and the new table is T5.
    std::size_t k = _tables.size() + 1;
    while (numbers.contains("T" + std::to_string(k))) ++k;
    double px = 40;
    double py = 40;
    // px and py are captured by reference, so each call tests the place the loop has just stepped
    // to. The loop ends because a finite list cannot cover the whole diagonal.
    const auto taken = [&] {
        return std::any_of(_tables.begin(), _tables.end(),
                           [&](const RstEditTable &t) { return std::fabs(t.x - px) < 20 && std::fabs(t.y - py) < 20; });
    };
    while (taken()) {
        px += 40;
        py += 40;
    }
    // The id stays empty, so body sends null for it and remove has no id to record.
    RstEditTable t;
    t.number = "T" + std::to_string(k);
    t.x = px;
    t.y = py;
    _tables.push_back(std::move(t));
    _dirty = true;
    return _tables.size() - 1;
}

void RstFloorEditorModel::applyEdit(std::size_t index, const std::string &number, std::int64_t capacity, bool round) {
    if (index >= _tables.size()) return;
    RstEditTable &t = _tables[index];
    const std::string clean = trimmed(number);
    // A blank entry keeps the old number. A number already used elsewhere is accepted here;
    // hasDuplicateNumbers is what reports it.
    if (!clean.empty()) t.number = clean;
    t.capacity = capacity;
    t.shape = round ? RstTableShape::round : RstTableShape::rect;
    // body writes shapeText, not the enum, so the two must change together.
    t.shapeText = std::string(rstTableShapeText(t.shape));
    if (round) t.h = t.w;
    _dirty = true;
}

bool RstFloorEditorModel::remove(std::size_t index) {
    if (index >= _tables.size() || _tables[index].busy) return false;
    // The id has to be saved before the erase destroys the row. Tables without an id simply
    // disappear.
    if (_tables[index].id) _deleted.push_back(*_tables[index].id);
    _tables.erase(_tables.begin() + std::ptrdiff_t(index));
    _dirty = true;
    return true;
}

bool RstFloorEditorModel::hasDuplicateNumbers() const {
    std::set<std::string> seen;
    for (const RstEditTable &t : _tables)
        if (!seen.insert(t.number).second) return true;
    return false;
}

// Changes nothing in the model: the deleted ids and the dirty flag survive, so the same body can
// be built again. The version goes out as it was loaded.
Json RstFloorEditorModel::body() const {
    Json tables = Json::array();
    for (const RstEditTable &t : _tables) {
        tables.push_back(Json{{"id", t.id ? Json(*t.id) : Json()},
                              {"number", t.number},
                              {"capacity", t.capacity},
                              {"shape", t.shapeText},
                              {"x", t.x},
                              {"y", t.y},
                              {"w", t.w},
                              {"h", t.h},
                              {"rotation", t.rotation}});
    }
    return Json{{"layout_version", _version},
                {"layout_json", {{"width", _width}, {"height", _height}, {"background", nullptr}}},
                {"deleted_table_ids", _deleted},
                {"tables", std::move(tables)}};
}

// The limit also pulls in larger values: 250 seats give min(100, 251) = 100.
std::int64_t RstFloorEditorModel::seatsUp(std::int64_t seats) { return std::min(kMaxSeats, seats + 1); }

std::int64_t RstFloorEditorModel::seatsDown(std::int64_t seats) { return std::max<std::int64_t>(1, seats - 1); }

}  // namespace kelu
