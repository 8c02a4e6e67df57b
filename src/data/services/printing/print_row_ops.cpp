/*
 * Measures and paints the strips of a printout. An op holds content prepared beforehand; height()
 * tells how much room the strip takes and paint() draws it with its top at the given y, within the
 * left edge and content width of the context. Painting reports no position back, so whoever stacks
 * strips must advance y by height(). Painting changes nothing in the op, so a strip can be painted
 * again at another y. Painter transforms and hints are set between save and restore, which keeps
 * them from reaching the next strip.
 */
#include "data/services/printing/print_row_ops.h"

#include <QPainter>

#include <algorithm>

namespace kelu {

namespace {

// Centres the bar vertically in its strip: a strip 14 high with a bar 2 thick gets it 6 below y.
void fillBar(QPainter &painter, const PrintRenderContext &ctx, double y, double stripHeight, double thickness) {
    painter.fillRect(QRectF(ctx.left, y + (stripHeight - thickness) / 2, ctx.contentWidth, thickness), Qt::black);
}

// With left 10, content width 500 and w 100, x is 10, 410 or 210 for left, right and centre.
double alignedX(const PrintRenderContext &ctx, PrintAlign align, double w) {
    switch (align) {
    case PrintAlign::left: return ctx.left;
    case PrintAlign::right: return ctx.left + ctx.contentWidth - w;
    case PrintAlign::center: break;
    }
    return ctx.left + (ctx.contentWidth - w) / 2;
}

}  // namespace

PrintTextOp::PrintTextOp(PrintText text, double scaleX, double scaleY, double fontSize)
    : _painter(std::move(text)), _scaleX(scaleX), _scaleY(scaleY), _fontSize(fontSize) {}

// Only the text is scaled, not the gap below it: text 30 high at scale 2 with font size 24 takes
// 60 + 6 = 66.
double PrintTextOp::height() const { return _painter.height() * _scaleY + 0.25 * _fontSize; }

void PrintTextOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    painter.save();
    painter.translate(ctx.left, y);
    // Scaling must follow the translation, or left and y would be scaled as well: a left of 10
    // would land at 20 under scale 2.
    painter.scale(_scaleX, _scaleY);
    _painter.draw(painter, QPointF(0, 0));
    painter.restore();
}

PrintTwoColOp::PrintTwoColOp(PrintText label, PrintText value, double scale, double w, double fontSize)
    : _label(std::move(label)), _value(std::move(value)), _scale(scale), _w(w), _fontSize(fontSize) {}

double PrintTwoColOp::height() const {
    return std::max(_label.height(), _value.height()) * _scale + 0.25 * _fontSize;
}

void PrintTwoColOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    // Both texts are laid out across the full shared width; their alignment puts the label at the
    // start edge and the value at the end edge.
    painter.save();
    painter.translate(ctx.left, y);
    painter.scale(_scale, _scale);
    _label.draw(painter, QPointF(0, 0));
    _value.draw(painter, QPointF(0, 0));
    painter.restore();
}

PrintDividerOp::PrintDividerOp(double thickness, double fontSize) : _thickness(thickness), _fontSize(fontSize) {}

// Setting _painter is what makes this a divider of characters; the other constructor leaves it
// empty and a bar is drawn.
PrintDividerOp::PrintDividerOp(PrintText characters, double fontSize)
    : _painter(std::move(characters)), _fontSize(fontSize) {}

double PrintDividerOp::height() const {
    if (_painter) return _painter->height() + 0.2 * _fontSize;
    // Keeps at least 4 free around a thick bar: font size 10 and thickness 8 give max(6, 12) = 12,
    // so 2 above and 2 below.
    return std::max(0.6 * _fontSize, _thickness + 4);
}

void PrintDividerOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    if (_painter) _painter->draw(painter, QPointF(ctx.left, y));
    else fillBar(painter, ctx, y, height(), _thickness);
}

void PrintRuleOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    fillBar(painter, ctx, y, height(), 2);
}

PrintTableRowOp::PrintTableRowOp(std::vector<PrintTableCell> cells, double fontSize)
    : _cells(std::move(cells)), _fontSize(fontSize) {}

// The tallest cell sets the height of the row; a row without cells is just the gap.
double PrintTableRowOp::height() const {
    double tallest = 0;
    for (const auto &cell : _cells) tallest = std::max(tallest, cell.text.height());
    return tallest + 0.25 * _fontSize;
}

void PrintTableRowOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    for (const auto &cell : _cells) cell.text.draw(painter, QPointF(ctx.left + cell.x, y));
}

PrintLogoOp::PrintLogoOp(QImage logo, double w, double h, PrintAlign align, double fontSize)
    : _logo(std::move(logo)), _w(w), _h(h), _align(align), _fontSize(fontSize) {}

void PrintLogoOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(alignedX(ctx, _align, _w), y, _w, _h), _logo);
    painter.restore();
}

PrintQrOp::PrintQrOp(std::optional<QrCode> code, double side, PrintAlign align, double fontSize)
    : _bc(std::move(code)), _side(side), _align(align), _fontSize(fontSize) {}

void PrintQrOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    // Without a code the strip stays blank; the size check also protects the division below.
    if (!_bc || _bc->size() <= 0) return;
    const double x0 = _align == PrintAlign::left ? ctx.left : ctx.left + (ctx.contentWidth - _side) / 2;
    const double module = _side / _bc->size();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int my = 0; my < _bc->size(); ++my) {
        // The loop header has no step: a light module advances mx by one, a dark run by its whole
        // length.
        for (int mx = 0; mx < _bc->size();) {
            if (!_bc->dark(mx, my)) { ++mx; continue; }
            int run = 1;
            while (mx + run < _bc->size() && _bc->dark(mx + run, my)) ++run;
            // One rectangle per run of dark modules, edges on whole dots so that modules keep
            // equal sizes.
            const QPointF a(std::round(x0 + mx * module), std::round(y + my * module));
            // These edges use the same formula as the start of the next module, so neighbours meet
            // without a gap: with module 2.5 and y 0, row 0 ends at 3 and row 1 starts at 3.
            const QPointF b(std::round(x0 + (mx + run) * module), std::round(y + (my + 1) * module));
            painter.fillRect(QRectF(a, b), Qt::black);
            mx += run;
        }
    }
    painter.restore();
}

PrintBarcodeOp::PrintBarcodeOp(std::optional<Code128Symbol> symbol, double h, double w, double fontSize)
    : _bc(std::move(symbol)), _h(h), _w(w), _fontSize(fontSize) {}

void PrintBarcodeOp::paint(QPainter &painter, const PrintRenderContext &ctx, double y) const {
    if (!_bc) return;
    // Bars are given in modules; 300 dots over 120 modules make a unit of 2.5.
    const double unit = _w / _bc->widthModules;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const BarcodeBar &bar : _bc->bars) {
        const double x1 = std::round(ctx.left + bar.x * unit);
        const double x2 = std::round(ctx.left + (bar.x + bar.width) * unit);
        // A bar whose two edges round to the same dot would vanish, so it gets at least one: at
        // unit 0.4, a bar at 0 of width 1 has both edges at left 0.
        painter.fillRect(QRectF(x1, y, std::max(1.0, x2 - x1), _h), Qt::black);
    }
    painter.restore();
}

}  // namespace kelu
