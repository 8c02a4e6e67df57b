/*
 * Serves table rows from an immutable state that copies share, in one of two forms: a list held
 * whole, or a function that makes a row on request. Whether `make` is set tells the forms apart.
 * Trimming a held list builds a new list at once, while made rows are wrapped in a further
 * function that trims each row when it is asked for.
 */
#include "domain/printing/print_item_rows.h"

#include "domain/printing/print_variable_merge.h"

#include <algorithm>

namespace kelu {

struct PrintItemRows::State {
    PrintJson list;  // held rows
    std::size_t count = 0;
    std::size_t objects = 0;
    Make make;  // made rows: set
};

namespace {

std::size_t objectsIn(const PrintJson &list) {
    if (!list.is_array()) return 0;
    return std::size_t(std::count_if(list.begin(), list.end(), [](const PrintJson &row) { return row.is_object(); }));
}

}  // namespace

PrintItemRows::PrintItemRows() : PrintItemRows(std::make_shared<const State>()) {}

PrintItemRows::PrintItemRows(std::shared_ptr<const State> state) : _s(std::move(state)) {}

PrintItemRows PrintItemRows::held(PrintJson list) {
    auto state = std::make_shared<State>();
    state->count = list.is_array() ? list.size() : 0;
    state->objects = objectsIn(list);
    // The move comes last because both counts are read from `list`.
    state->list = std::move(list);
    return PrintItemRows(std::move(state));
}

PrintItemRows PrintItemRows::made(std::size_t count, std::size_t objects, Make make) {
    auto state = std::make_shared<State>();
    state->count = make ? count : 0;
    // Keeps `objects` within the count: 5 objects claimed for 3 rows become 3, and 0 without a
    // `make`.
    state->objects = std::min(objects, state->count);
    state->make = std::move(make);
    return PrintItemRows(std::move(state));
}

std::size_t PrintItemRows::size() const { return _s->count; }

std::size_t PrintItemRows::objectCount() const { return _s->objects; }

PrintJson PrintItemRows::at(std::size_t index) const {
    if (index >= _s->count) return PrintJson();
    if (_s->make) return _s->make(index);
    return _s->list[index];
}

PrintJson PrintItemRows::value() const {
    if (!_s->make) return _s->list;
    PrintJson list = PrintJson::array();
    for (std::size_t i = 0; i < _s->count; ++i) list.push_back(_s->make(i));
    return list;
}

PrintItemRows PrintItemRows::trimmed(int moneyDecimals) const {
    if (!_s->make) return held(trimDecimalZeros(_s->list, moneyDecimals));
    // The captured copy shares the state, so the source rows live as long as the trimmed ones.
    return made(_s->count, _s->objects, [rows = *this, moneyDecimals](std::size_t index) {
        return trimDecimalZeros(rows.at(index), moneyDecimals);
    });
}

}  // namespace kelu
