// The rows of a printout's items table, handed out one at a time: a list held whole, or rows made
// only when they are asked for, so that the rows of a long receipt are never all in memory at once.
#pragma once

#include "domain/printing/print_value.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace kelu {

class PrintItemRows {
public:
    using Make = std::function<PrintJson(std::size_t index)>;

    // No rows.
    PrintItemRows();
    // The entries of `list` (a value that is no list has none); value() gives `list` back as it is.
    static PrintItemRows held(PrintJson list);
    // `count` rows, row `index` made by `make(index)` each time it is asked for. At least
    // `objects` of them are objects (the rest are skipped by a table).
    static PrintItemRows made(std::size_t count, std::size_t objects, Make make);

    std::size_t size() const;
    // How many rows are objects at the least: a table prints at least that many lines.
    std::size_t objectCount() const;
    // Row `index` (< size()).
    PrintJson at(std::size_t index) const;
    // The rows as the "items" value of a variables tree: the held value, or the made rows as a list.
    PrintJson value() const;
    // The same rows with their decimal texts and numbers as printed (trimDecimalZeros).
    PrintItemRows trimmed(int moneyDecimals) const;

private:
    struct State;
    explicit PrintItemRows(std::shared_ptr<const State> state);
    std::shared_ptr<const State> _s;
};

}  // namespace kelu
