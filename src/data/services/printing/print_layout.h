// A print definition laid out as strips on a canvas exactly as wide as the printer's printable
// width: the picture of the printout, drawn whole or in bands.
//
// Strips are laid out as they are drawn, not kept. Composing walks the printout once, laying
// each strip out for its height and dropping it, and refuses a printout over the cap as soon as
// that is known (an items table's rows are at least one line each: a table that cannot fit is
// refused before its first row is made). Drawing walks it again from the top, holding only the
// strips that reach into the band being drawn, and reads the items table's rows one at a time.
// So the memory of a long receipt is that of its variables and one band, not of its length.
#pragma once

#include "data/services/printing/print_row_ops.h"
#include "domain/printing/print_definition.h"
#include "domain/printing/print_item_rows.h"

#include <QImage>

#include <memory>
#include <optional>

namespace kelu {

class PrintLayout {
public:
    // The tallest printout: about 130 metres of paper at 8 dots per millimetre. It is drawn in
    // bands, never as one canvas.
    static constexpr int kMaxRows = 1048576;

    // Lays the visible blocks out; `logo` may be null. The items table prints `rows`, or without
    // them the "items" list of `vars`. Throws PrintoutTooLong as soon as the printout is known
    // to be taller than kMaxRows: a receipt is printed whole or not at all. The layout keeps its
    // own copies of what it draws from.
    static PrintLayout compose(const PrintDefinition &definition, bool rtl, const PrintJson &vars, const QImage *logo,
                               std::optional<PrintItemRows> rows = std::nullopt);

    PrintLayout(PrintLayout &&) noexcept;
    PrintLayout &operator=(PrintLayout &&) noexcept;
    ~PrintLayout();

    const PrintRenderContext &context() const { return _ctx; }
    int width() const { return _width; }
    // The picture's rows: the strips' total height rounded up, at least 1.
    int height() const;
    double contentHeight() const { return _total; }
    bool cut() const { return _cut; }
    std::size_t stripCount() const { return _strips; }

    // The whole picture, white with the printout in black (RGBA, premultiplied).
    QImage picture() const;
    // Rows [top, top + rows) of the picture. Bands asked for top to bottom are drawn in one walk
    // of the strips; a band above the last one starts the walk again.
    QImage band(int top, int rows) const;

    struct Source;
    struct Walk;

private:
    PrintLayout();

    PrintRenderContext _ctx;
    int _width = 1;
    double _total = 0;
    std::size_t _strips = 0;
    bool _cut = false;
    std::shared_ptr<const Source> _source;
    // Where drawing has got to: it does not change the picture of any band.
    mutable std::unique_ptr<Walk> _walk;
};

}  // namespace kelu
