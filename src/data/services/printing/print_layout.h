// A print definition laid out as strips on a canvas exactly as wide as the printer's printable
// width: the picture of the printout, drawn whole or in bands.
#pragma once

#include "data/services/printing/print_row_ops.h"
#include "domain/printing/print_definition.h"

#include <QImage>

#include <memory>
#include <vector>

namespace kelu {

class PrintLayout {
public:
    // The tallest picture drawn: about four metres of paper at 8 dots per millimetre. A longer
    // printout is cut off there (and the loss logged) instead of asking for gigabytes of canvas.
    static constexpr int kMaxRows = 32768;

    // Lays the visible blocks out; `logo` may be null.
    static PrintLayout compose(const PrintDefinition &definition, bool rtl, const PrintJson &vars, const QImage *logo);

    PrintLayout(PrintLayout &&) noexcept;
    PrintLayout &operator=(PrintLayout &&) noexcept;
    ~PrintLayout();

    const PrintRenderContext &context() const { return _ctx; }
    int width() const { return _width; }
    // The picture's rows: the strips' total height rounded up, clamped to 1 .. kMaxRows.
    int height() const;
    // The layout's own height, before the clamp.
    double contentHeight() const { return _total; }
    bool cut() const { return _cut; }
    std::size_t stripCount() const { return _ops.size(); }

    // The whole picture, white with the printout in black (RGBA, premultiplied).
    QImage picture() const;
    // Rows [top, top + rows) of the picture.
    QImage band(int top, int rows) const;

private:
    PrintLayout() = default;
    void add(std::unique_ptr<PrintRowOp> op);

    PrintRenderContext _ctx;
    int _width = 1;
    std::vector<std::unique_ptr<PrintRowOp>> _ops;
    std::vector<double> _tops;
    double _total = 0;
    bool _cut = false;

    friend class PrintLayoutBuilder;
};

}  // namespace kelu
