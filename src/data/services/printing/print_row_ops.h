// The horizontal strips a printout is drawn from, painted top to bottom on a canvas as wide as
// the printer's printable width.
#pragma once

#include "data/services/printing/print_text.h"
#include "domain/printing/code128.h"
#include "domain/printing/qr_code.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// Models a printout as strips behind one interface: height() says how much room a strip takes, and
// paint() draws it at the y it is given. height() gets no context, so the figures it needs, such
// as the font size, have to be passed to the constructor, while paint() also receives the page
// geometry. The subclasses hold content that is already prepared, such as text, an image or an
// encoded symbol.
class QPainter;

namespace kelu {

// The page geometry of one render, in printer dots.
struct PrintRenderContext {
    double contentWidth = 1;
    double left = 0;
    double charWidth = 12;
    double fontSize = 24;
    QString family;
    bool rtl = false;
};

class PrintRowOp {
public:
    // Lets a strip be deleted through a PrintRowOp pointer, whatever its real type.
    virtual ~PrintRowOp() = default;
    virtual double height() const = 0;
    // Draws the strip with its top at `y`.
    virtual void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const = 0;
};

// Has an effect only through its height: nothing is drawn, but what follows moves down by that
// many dots.
class PrintSpacerOp final : public PrintRowOp {
public:
    explicit PrintSpacerOp(double height) : _height(height) {}
    double height() const override { return _height; }
    void paint(QPainter &, const PrintRenderContext &, double) const override {}

private:
    double _height;
};

class PrintTextOp final : public PrintRowOp {
public:
    PrintTextOp(PrintText text, double scaleX, double scaleY, double fontSize);
    double height() const override;
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    PrintText _painter;
    double _scaleX, _scaleY, _fontSize;
};

class PrintTwoColOp final : public PrintRowOp {
public:
    PrintTwoColOp(PrintText label, PrintText value, double scale, double w, double fontSize);
    double height() const override;
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    PrintText _label, _value;
    double _scale, _w, _fontSize;
};

class PrintDividerOp final : public PrintRowOp {
public:
    // A bar `thickness` dots thick.
    PrintDividerOp(double thickness, double fontSize);
    // A line of repeated characters.
    PrintDividerOp(PrintText characters, double fontSize);
    double height() const override;
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    double _thickness = 0;
    // Optional because the bar form is built without characters.
    std::optional<PrintText> _painter;
    double _fontSize;
};

class PrintRuleOp final : public PrintRowOp {
public:
    explicit PrintRuleOp(double fontSize) : _fontSize(fontSize) {}
    // Half the font size: at 24 dots the strip takes 12, however thick the line drawn in it is.
    double height() const override { return 0.5 * _fontSize; }
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    double _fontSize;
};

struct PrintTableCell {
    PrintText text;
    double w = 0;
    double x = 0;
};

class PrintTableRowOp final : public PrintRowOp {
public:
    PrintTableRowOp(std::vector<PrintTableCell> cells, double fontSize);
    double height() const override;
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    std::vector<PrintTableCell> _cells;
    double _fontSize;
};

class PrintLogoOp final : public PrintRowOp {
public:
    PrintLogoOp(QImage logo, double w, double h, PrintAlign align, double fontSize);
    // The extra 0.3 of the font size belongs to the strip: a logo 100 dots high at font size 24
    // takes 107.2.
    double height() const override { return _h + 0.3 * _fontSize; }
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    QImage _logo;
    double _w, _h;
    PrintAlign _align;
    double _fontSize;
};

class PrintQrOp final : public PrintRowOp {
public:
    // `code` none: the content could not be encoded; the strip stays blank.
    PrintQrOp(std::optional<QrCode> code, double side, PrintAlign align, double fontSize);
    // Counts the side even when there is no code, so a blank strip takes the same room. A side of
    // 200 at font size 24 gives 209.6 dots.
    double height() const override { return _side + 0.4 * _fontSize; }
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    std::optional<QrCode> _bc;
    double _side;
    PrintAlign _align;
    double _fontSize;
};

class PrintBarcodeOp final : public PrintRowOp {
public:
    PrintBarcodeOp(std::optional<Code128Symbol> symbol, double h, double w, double fontSize);
    double height() const override { return _h + 0.4 * _fontSize; }
    void paint(QPainter &painter, const PrintRenderContext &ctx, double y) const override;

private:
    // May be empty. height() does not look at it, so a missing symbol leaves the strip's height
    // unchanged.
    std::optional<Code128Symbol> _bc;
    double _h, _w, _fontSize;
};

}  // namespace kelu
