// A print definition laid out as strips on a canvas exactly as wide as the printer's printable
// width: the picture of the printout, drawn whole or in bands.
//
// A strip is laid out when it is drawn, not kept: the layout holds, per strip, what it needs to
// be laid out again (its texts and settings) and where it starts. Composing lays each strip out
// once to learn its height and drops it, so a long receipt's memory is that of its texts, and a
// printout over the cap is refused as soon as its strips pass it.
#pragma once

#include "data/services/printing/print_row_ops.h"
#include "domain/printing/print_definition.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace kelu {

class PrintLayout {
public:
    // The tallest printout: about 130 metres of paper at 8 dots per millimetre. It is drawn in
    // bands, never as one canvas.
    static constexpr int kMaxRows = 1048576;

    // Lays the visible blocks out; `logo` may be null. Throws std::runtime_error as soon as the
    // printout is taller than kMaxRows: a receipt is printed whole or not at all.
    static PrintLayout compose(const PrintDefinition &definition, bool rtl, const PrintJson &vars, const QImage *logo);

    PrintLayout(PrintLayout &&) noexcept;
    PrintLayout &operator=(PrintLayout &&) noexcept;
    ~PrintLayout();

    const PrintRenderContext &context() const { return _ctx; }
    int width() const { return _width; }
    // The picture's rows: the strips' total height rounded up, at least 1.
    int height() const;
    double contentHeight() const { return _total; }
    bool cut() const { return _cut; }
    std::size_t stripCount() const { return _strips.size(); }

    // The whole picture, white with the printout in black (RGBA, premultiplied).
    QImage picture() const;
    // Rows [top, top + rows) of the picture.
    QImage band(int top, int rows) const;

    // Makes one strip, laid out.
    using Strip = std::function<std::unique_ptr<PrintRowOp>()>;

private:
    PrintLayout() = default;
    void add(Strip strip);

    PrintRenderContext _ctx;
    int _width = 1;
    std::vector<Strip> _strips;
    std::vector<double> _tops;
    double _total = 0;
    bool _cut = false;

    friend class PrintLayoutBuilder;
};

}  // namespace kelu
