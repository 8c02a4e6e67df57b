#include "data/services/printing/print_layout.h"

#include "data/services/printing/print_fonts.h"
#include "domain/printing/placeholders.h"
#include "domain/printing/table_block.h"
#include "domain/printing/total_rows.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelu {

namespace {

struct Common {
    PrintAlign align = PrintAlign::left;
    double scaleX = 1;
    double scaleY = 1;
    bool bold = false;
};

PrintAlign alignOf(const PrintJson &value, bool rtl) {
    const std::string a = printText(value);
    if (a == "center") return PrintAlign::center;
    if (a == "left") return PrintAlign::left;
    if (a == "right") return PrintAlign::right;
    return rtl ? PrintAlign::right : PrintAlign::left;
}

Common commonOf(const PrintJson &block, bool rtl) {
    Common c;
    c.align = alignOf(printMember(block, "align"), rtl);
    const std::string size = printText(printMember(block, "size"));
    if (size == "wide" || size == "double") c.scaleX = 2;
    if (size == "tall" || size == "double") c.scaleY = 2;
    c.bold = printIsTrue(printMember(block, "bold"));
    return c;
}

QString q(const std::string &text) { return QString::fromStdString(text); }

// What every strip of one printout is laid out with, shared by the strips' makers.
struct Geometry {
    PrintRenderContext ctx;
    bool rtl = false;
};
using SharedGeometry = std::shared_ptr<const Geometry>;

PrintText makeText(const Geometry &g, const QString &s, double width, PrintAlign align, bool bold, int maxLines = 0,
                   bool elide = false, std::optional<bool> rtl = std::nullopt) {
    PrintTextStyle style;
    style.font = PrintFonts::font(g.ctx.family, g.ctx.fontSize, bold);
    style.width = width;
    style.align = align;
    style.rtl = rtl.value_or(g.rtl);
    style.maxLines = maxLines;
    style.singleLineElided = elide;
    return PrintText(s, style);
}

// The columns of one table, shared by its rows' makers.
struct TableColumns {
    std::vector<double> widths;
    std::vector<bool> autoCol;
    std::vector<bool> bold;
    std::vector<PrintAlign> align;
};

}  // namespace

class PrintLayoutBuilder {
public:
    PrintLayoutBuilder(PrintLayout &layout, const PrintDefinition &def, bool rtl, const PrintJson &vars)
        : _l(layout), _def(def), _rtl(rtl), _vars(vars), _ctx(layout._ctx),
          _g(std::make_shared<const Geometry>(Geometry{layout._ctx, rtl})) {}

    void textOp(const std::string &s, const Common &c) {
        _l.add([g = _g, t = q(s), c] {
            return std::make_unique<PrintTextOp>(makeText(*g, t, g->ctx.contentWidth / c.scaleX, c.align, c.bold, 4),
                                                 c.scaleX, c.scaleY, g->ctx.fontSize);
        });
    }

    void twoCol(const std::string &label, const std::string &value, bool bold, bool emphasized) {
        const double scale = emphasized ? 2 : 1;
        const double w = _ctx.contentWidth / scale;
        const bool b = emphasized || bold;
        const PrintAlign start = _rtl ? PrintAlign::right : PrintAlign::left;
        const PrintAlign end = _rtl ? PrintAlign::left : PrintAlign::right;
        _l.add([g = _g, l = q(label), v = q(value), scale, w, b, start, end] {
            return std::make_unique<PrintTwoColOp>(makeText(*g, l, w, start, b), makeText(*g, v, w, end, b), scale, w,
                                                   g->ctx.fontSize);
        });
    }

    void table(const PrintJson &block) {
        const std::vector<PrintJson> columns = tableColumns(block);
        if (columns.empty()) return;
        std::vector<double> widths(columns.size(), 0);
        std::vector<bool> autoCol(columns.size(), false);
        double fixed = 0;
        int autos = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (tableColumnIsAuto(columns[i])) {
                autoCol[i] = true;
                ++autos;
                continue;
            }
            const double chars = printNumberOrText(printMember(columns[i], "width")).value_or(0);
            widths[i] = std::isfinite(chars) ? chars * _ctx.charWidth : 0;
            fixed += widths[i];
        }
        if (autos > 0) {
            const double share = std::clamp((_ctx.contentWidth - fixed) / autos, 0.0, _ctx.contentWidth);
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (autoCol[i]) widths[i] = share;
        }
        auto setup = std::make_shared<TableColumns>();
        setup->widths = widths;
        setup->autoCol = autoCol;
        for (const PrintJson &column : columns) {
            setup->bold.push_back(printIsTrue(printMember(column, "bold")));
            setup->align.push_back(alignOf(printMember(column, "align"), _rtl));
        }
        std::shared_ptr<const TableColumns> shared = std::move(setup);
        auto row = [&](const std::vector<std::string> &cells, bool bold) {
            std::vector<QString> texts;
            texts.reserve(cells.size());
            for (const std::string &cell : cells) texts.push_back(q(cell));
            _l.add([g = _g, columns = shared, texts = std::move(texts), bold] {
                std::vector<PrintTableCell> laid;
                double x = g->rtl ? g->ctx.contentWidth : 0;
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    const double w = std::max(1.0, columns->widths[i]);
                    const bool cellBold = bold || columns->bold[i];
                    PrintTableCell cell{makeText(*g, texts[i], w, columns->align[i], cellBold, 0, !columns->autoCol[i]), w, 0};
                    if (g->rtl) {
                        x -= columns->widths[i];
                        cell.x = x;
                    } else {
                        cell.x = x;
                        x += columns->widths[i];
                    }
                    laid.push_back(std::move(cell));
                }
                return std::make_unique<PrintTableRowOp>(std::move(laid), g->ctx.fontSize);
            });
        };
        if (!printIsFalse(printMember(block, "show_header"))) {
            std::vector<std::string> headers;
            for (const auto &c : columns) headers.push_back(resolveVars(printText(printMember(c, "header")), _vars));
            row(headers, printIsTrue(printMember(block, "header_bold")));
        }
        const bool beforeDiscount = printIsTrue(printMember(block, "total_before_discount"));
        const bool itemLines = !printIsFalse(printMember(block, "show_item_lines"));
        const bool divider = printIsTrue(printMember(block, "row_divider"));
        const PrintJson &items = printMember(_vars, "items");
        if (!items.is_array()) return;
        const Common plain = commonOf(PrintJson::object(), _rtl);
        for (const auto &item : items) {
            if (!item.is_object()) continue;
            row(tableItemCells(columns, item, beforeDiscount), false);
            if (itemLines) {
                if (const PrintJson &lines = printMember(item, "lines"); lines.is_array())
                    for (const auto &entry : lines) {
                        const std::string t = printText(entry);
                        if (!t.empty()) textOp("    " + t, plain);
                    }
            }
            if (divider) _l.add([size = _ctx.fontSize] { return std::make_unique<PrintRuleOp>(size); });
        }
    }

    void divider(const PrintJson &block) {
        std::string ch;
        if (const PrintJson &c = printMember(block, "char"); !c.is_null()) ch = printText(c);
        else if (const PrintJson &s = printMember(block, "style"); !s.is_null()) ch = printText(s);
        else ch = "=";
        if (ch == "solid" || ch == "double") ch = "=";
        else if (ch == "dashed") ch = "-";
        const auto bar = [this](double thickness) {
            _l.add([thickness, size = _ctx.fontSize] { return std::make_unique<PrintDividerOp>(thickness, size); });
        };
        if (ch == "line") {
            const double t = printNumberOrText(printMember(block, "thickness")).value_or(2);
            bar(std::clamp(std::isfinite(t) ? std::round(t) : 2.0, 1.0, 12.0));
        } else if (ch == "=") {
            bar(3.0);
        } else if (ch == "-") {
            bar(1.5);
        } else {
            const int count = std::max(1, static_cast<int>(std::floor(_ctx.contentWidth / _ctx.charWidth)));
            QString line;
            const QString unit = q(ch);
            line.reserve(unit.size() * count);
            for (int i = 0; i < count; ++i) line += unit;
            _l.add([g = _g, line] {
                return std::make_unique<PrintDividerOp>(
                    makeText(*g, line, g->ctx.contentWidth, PrintAlign::left, false, 0, false, false), g->ctx.fontSize);
            });
        }
    }

    void logo(const PrintJson &block, const QImage *image) {
        if (!image || image->isNull() || image->width() <= 0) return;
        double w = printNumber(printMember(block, "width_dots")).value_or(_ctx.contentWidth / 2);
        if (!std::isfinite(w)) w = _ctx.contentWidth / 2;
        w = std::clamp(w, 1.0, _ctx.contentWidth);
        const double h = image->height() * w / image->width();
        _l.add([logo = *image, w, h, align = commonOf(block, _rtl).align, size = _ctx.fontSize] {
            return std::make_unique<PrintLogoOp>(logo, w, h, align, size);
        });
    }

    void qr(const PrintJson &block) {
        std::string content = resolveVars(printText(printMember(block, "content")), _vars);
        if (content.empty()) content = printText(lookupVar(_vars, "qr.zatca"));
        if (content.empty()) return;
        double size = printNumber(printMember(block, "size")).value_or(8);
        if (!std::isfinite(size)) size = 8;
        const double side =
            std::clamp(2 * size * _ctx.charWidth, 0.35 * _ctx.contentWidth, _ctx.contentWidth);
        PrintAlign align = commonOf(block, _rtl).align;
        if (align == PrintAlign::right) align = PrintAlign::center;
        _l.add([code = QrCode::encode(content), side, align, size = _ctx.fontSize] {
            return std::make_unique<PrintQrOp>(code, side, align, size);
        });
    }

    void barcode(const PrintJson &block) {
        const std::string content = resolveVars(printText(printMember(block, "content")), _vars);
        if (content.empty()) return;
        double h = printNumber(printMember(block, "height")).value_or(60);
        if (!std::isfinite(h) || h < 0) h = 60;
        h = std::min(h, static_cast<double>(PrintLayout::kMaxRows));
        _l.add([symbol = encodeCode128(content), h, w = _ctx.contentWidth, size = _ctx.fontSize] {
            return std::make_unique<PrintBarcodeOp>(symbol, h, w, size);
        });
    }

    void blocks(const QImage *logoImage) {
        for (const PrintJson &block : _def.blocks()) {
            if (printIsFalse(printMember(block, "visible"))) continue;
            const std::string type = printText(printMember(block, "type"));
            if (type == "logo") {
                logo(block, logoImage);
            } else if (type == "store_header") {
                const Common c = commonOf(block, _rtl);
                const PrintJson &lines = printMember(block, "lines");
                if (lines.is_array()) {
                    for (const auto &entry : lines) textOp(resolveVars(printText(entry), _vars), c);
                } else if (!lines.is_null()) {
                    textOp(resolveVars(printText(lines), _vars), c);
                }
            } else if (type == "doc_title" || type == "tax_info" || type == "footer_note") {
                const std::string t = resolveVars(printText(printMember(block, "text")), _vars);
                if (!printIsBlank(t)) textOp(t, commonOf(block, _rtl));
            } else if (type == "meta") {
                if (const PrintJson &rows = printMember(block, "rows"); rows.is_array())
                    for (const auto &row : rows) {
                        if (!row.is_object()) continue;
                        twoCol(resolveVars(printText(printMember(row, "label")), _vars),
                               resolveVars(printText(printMember(row, "value")), _vars),
                               printIsTrue(printMember(block, "bold")), false);
                    }
            } else if (type == "items_table") {
                table(block);
            } else if (type == "totals" || type == "payment") {
                const bool bold = printIsTrue(printMember(block, "bold"));
                for (const TotalRow &row : totalRows(_def, block, _vars, _rtl, true))
                    twoCol(row.label, row.value, bold, row.emphasized);
            } else if (type == "divider") {
                divider(block);
            } else if (type == "spacer") {
                double lines = 1;
                if (auto v = printNumber(printMember(block, "lines"))) lines = std::trunc(*v);
                if (!std::isfinite(lines)) lines = 1;
                const double h = _ctx.fontSize * 1.5 * std::clamp(lines, 0.0, 1.0 * PrintLayout::kMaxRows);
                if (h > 0) _l.add([h] { return std::make_unique<PrintSpacerOp>(h); });
            } else if (type == "qr") {
                qr(block);
            } else if (type == "barcode") {
                barcode(block);
            } else if (type == "cut") {
                _l._cut = true;
            }
        }
    }

private:
    PrintLayout &_l;
    const PrintDefinition &_def;
    bool _rtl;
    const PrintJson &_vars;
    const PrintRenderContext &_ctx;
    SharedGeometry _g;
};

PrintLayout::PrintLayout(PrintLayout &&) noexcept = default;
PrintLayout &PrintLayout::operator=(PrintLayout &&) noexcept = default;
PrintLayout::~PrintLayout() = default;

void PrintLayout::add(Strip strip) {
    // Laid out once for its height, then dropped: it is laid out again when it is drawn.
    const double height = strip()->height();
    _tops.push_back(_total);
    _total += height;
    _strips.push_back(std::move(strip));
    if (std::ceil(_total - 1e-9) > kMaxRows)
        throw std::runtime_error("the printout is longer than the " + std::to_string(kMaxRows) +
                                 " dots a receipt may have");
}

PrintLayout PrintLayout::compose(const PrintDefinition &def, bool rtl, const PrintJson &vars, const QImage *logo) {
    PrintLayout layout;
    const double w = def.printWidthDots();
    const int chars = def.charsPerLine();
    const double paperMm = def.paperWidthMm();
    const MarginsMm m = def.marginsMm();
    const double g = w / paperMm;
    PrintRenderContext &ctx = layout._ctx;
    ctx.contentWidth = std::clamp(w - m.left * g - m.right * g, 1.0, w);
    ctx.left = m.left * g;
    ctx.charWidth = w / chars;
    ctx.fontSize = 2 * w / chars;
    ctx.family = QString::fromStdString(def.fontFamily());
    ctx.rtl = rtl;
    layout._width = static_cast<int>(w);

    PrintLayoutBuilder builder(layout, def, rtl, vars);
    const double top = std::clamp(m.top * g, 0.0, 1.0 * kMaxRows);
    const double bottom = std::clamp(m.bottom * g, 0.0, 1.0 * kMaxRows);
    layout.add([top] { return std::make_unique<PrintSpacerOp>(top); });
    builder.blocks(logo);
    layout.add([bottom] { return std::make_unique<PrintSpacerOp>(bottom); });
    return layout;
}

int PrintLayout::height() const {
    const double rows = std::ceil(_total - 1e-9);
    return static_cast<int>(std::clamp(rows, 1.0, static_cast<double>(kMaxRows)));
}

QImage PrintLayout::band(int top, int rows) const {
    QImage image(_width, std::max(1, rows), QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) throw std::runtime_error("could not make a print picture of " + std::to_string(_width) +
                                                 " x " + std::to_string(rows) + " dots");
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    painter.translate(0, -top);
    const double bandBottom = top + rows;
    // Glyphs may reach a little past their strip; strips near the band are painted and clipped.
    const double slack = _ctx.fontSize;
    // The first strip that may reach into the band: the last one starting at or above its top.
    auto first = std::upper_bound(_tops.begin(), _tops.end(), top - slack);
    std::size_t i = first == _tops.begin() ? 0 : std::size_t(first - _tops.begin()) - 1;
    for (; i < _strips.size(); ++i) {
        const double y = _tops[i];
        if (y - slack >= bandBottom) break;
        const double bottom = i + 1 < _tops.size() ? _tops[i + 1] : _total;
        if (bottom + slack <= top) continue;
        _strips[i]()->paint(painter, _ctx, y);
    }
    painter.end();
    return image;
}

QImage PrintLayout::picture() const { return band(0, height()); }

}  // namespace kelu
