/*
 * Lays a print definition out as strips stacked from top to bottom and paints any horizontal band
 * of them. compose() copies its input and makes every strip once, just to add up the heights and
 * refuse a printout that is too tall. band() makes the strips again from the same copy and keeps
 * those that may still reach a later band. Both walks use StripMaker, so measured and painted
 * positions agree. Bands are best asked for from top to bottom, since one higher up than the last
 * starts the walk again. band() is const but moves that kept walk on, so calls on one layout must
 * not overlap.
 */
#include "data/services/printing/print_layout.h"

#include "data/services/printing/print_fonts.h"
#include "domain/printing/placeholders.h"
#include "domain/printing/printout_too_long.h"
#include "domain/printing/table_block.h"
#include "domain/printing/total_rows.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace kelu {

namespace {

// The settings that blocks of several types read in the same way. Each scale is 1 or 2.
struct Common {
    PrintAlign align = PrintAlign::left;
    double scaleX = 1;
    double scaleY = 1;
    bool bold = false;
};

// Text other than the three names falls to the side where reading starts: right for a
// right-to-left printout, left otherwise.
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
    // "double" meets both tests and so doubles width and height, while "wide" and "tall" double
    // one of them.
    if (size == "wide" || size == "double") c.scaleX = 2;
    if (size == "tall" || size == "double") c.scaleY = 2;
    c.bold = printIsTrue(printMember(block, "bold"));
    return c;
}

QString q(const std::string &text) { return QString::fromStdString(text); }

[[noreturn]] void refuseTooLong() { throw PrintoutTooLong(PrintLayout::kMaxRows); }

using Strip = std::unique_ptr<PrintRowOp>;

}  // namespace

// What the strips are made from, kept as long as the layout.
struct PrintLayout::Source {
    // Held by value, so that band() can make the strips again after the arguments of compose() are
    // gone.
    PrintDefinition definition;
    std::vector<PrintJson> blocks;
    bool rtl = false;
    PrintJson vars;
    std::optional<PrintItemRows> rows;  // none: the "items" list of `vars`
    // Stays a null image when no logo was given; the logo block then prints nothing.
    QImage logo;
};

namespace {

// The blank paper above and below the printout, in dots.
struct StripMargins {
    double top = 0;
    double bottom = 0;
};

// The strips of one printout, top to bottom, each laid out when it is reached: the blocks are
// taken one at a time, an items table one row at a time.
class StripMaker {
public:
    StripMaker(const PrintLayout::Source &source, const PrintRenderContext &ctx, StripMargins margins)
        : _in(source), _ctx(ctx), _margins(margins) {}

    // The next strip, or null after the last.
    Strip next() {
        while (_ready.empty() && !_done) fill();
        // The queue is empty here only after the bottom margin has been handed out.
        if (_ready.empty()) return nullptr;
        Strip strip = std::move(_ready.front());
        _ready.pop_front();
        return strip;
    }

    // Height still to come from the items table being made, at the least: one line for each row
    // that is sure to be an object.
    double heightAhead() const {
        // With 10 objects, 3 rows made and a lowest row of 30 dots this gives 7 x 30 = 210. Rows
        // that are not objects also count as made, so the figure can be too low but not too high.
        // The comparison comes first because the unsigned subtraction would wrap below zero.
        if (!_table) return 0;
        const std::size_t made = _table->next;
        return _table->objects > made ? double(_table->objects - made) * _table->minRowHeight : 0;
    }

    // Complete only once next() has returned null, as a "cut" block may be the last one.
    bool cut() const { return _cut; }

private:
    // One table's columns and its place among its rows.
    struct Table {
        // The vectors here run in parallel, one entry for each column; widths are in dots.
        std::vector<double> widths;
        std::vector<bool> autoCol;
        std::vector<bool> bold;
        std::vector<PrintAlign> align;
        std::vector<PrintJson> columns;
        bool beforeDiscount = false;
        bool itemLines = true;
        bool divider = false;
        const PrintJson *list = nullptr;  // the rows of `vars`, when no rows were handed over
        // Counts rows of every kind, while `objects` counts those that will print and serves the
        // estimate in heightAhead().
        std::size_t count = 0;
        std::size_t objects = 0;
        // Index of the row to make next, moved on before that row's strips are made.
        std::size_t next = 0;
        double minRowHeight = 0;
    };

    void add(Strip strip) { _ready.push_back(std::move(strip)); }

    // Without `rtl` the text follows the printout's direction; the character divider passes its
    // own.
    PrintText makeText(const QString &s, double width, PrintAlign align, bool bold, int maxLines = 0,
                       bool elide = false, std::optional<bool> rtl = std::nullopt) const {
        PrintTextStyle style;
        style.font = PrintFonts::font(_ctx.family, _ctx.fontSize, bold);
        style.width = width;
        style.align = align;
        style.rtl = rtl.value_or(_in.rtl);
        style.maxLines = maxLines;
        style.singleLineElided = elide;
        return PrintText(s, style);
    }

    // Takes one step: a row of the open table, the top margin, a block or the bottom margin. A
    // step may add no strip, for a hidden block or a row that is not an object, so next() repeats
    // it until something is ready or the end is reached.
    void fill() {
        // An open table goes first, so that all its rows come out before the following block.
        if (_table) {
            tableRow();
            return;
        }
        if (!_started) {
            _started = true;
            add(std::make_unique<PrintSpacerOp>(_margins.top));
            return;
        }
        if (_block < _in.blocks.size()) {
            block(_in.blocks[_block++]);
            return;
        }
        add(std::make_unique<PrintSpacerOp>(_margins.bottom));
        _done = true;
    }

    // The line width is divided by the scale the strip is given: at 576 dots a "wide" text is laid
    // out in 288, which doubled fills the 576 again. Four is the limit of lines.
    void textOp(const std::string &s, const Common &c) {
        add(std::make_unique<PrintTextOp>(makeText(q(s), _ctx.contentWidth / c.scaleX, c.align, c.bold, 4), c.scaleX,
                                          c.scaleY, _ctx.fontSize));
    }

    // Both texts get the full line width and are set against opposite edges, with the label where
    // reading starts. An emphasized row is bold whatever `bold` says and is laid out at half width
    // for a scale of 2.
    void twoCol(const std::string &label, const std::string &value, bool bold, bool emphasized) {
        const double scale = emphasized ? 2 : 1;
        const double w = _ctx.contentWidth / scale;
        const bool b = emphasized || bold;
        const PrintAlign start = _in.rtl ? PrintAlign::right : PrintAlign::left;
        const PrintAlign end = _in.rtl ? PrintAlign::left : PrintAlign::right;
        add(std::make_unique<PrintTwoColOp>(makeText(q(label), w, start, b), makeText(q(value), w, end, b), scale, w,
                                            _ctx.fontSize));
    }

    // `cells` must not be longer than the table's columns, whose vectors are indexed alongside.
    // With 576 dots and columns of 376 and 200, the cells start at 0 and 376, or at 200 and 0 from
    // right to left, where the first column stands rightmost.
    Strip tableRowOp(const Table &t, const std::vector<std::string> &cells, bool bold) const {
        std::vector<PrintTableCell> laid;
        laid.reserve(cells.size());
        double x = _in.rtl ? _ctx.contentWidth : 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The text gets at least one dot to be laid out in, but x moves by the column's own
            // width, so a column of width 0 takes no room in the row.
            const double w = std::max(1.0, t.widths[i]);
            const bool cellBold = bold || t.bold[i];
            // Columns of fixed width are held to one elided line; auto columns are not.
            PrintTableCell cell{makeText(q(cells[i]), w, t.align[i], cellBold, 0, !t.autoCol[i]), w, 0};
            if (_in.rtl) {
                x -= t.widths[i];
                cell.x = x;
            } else {
                cell.x = x;
                x += t.widths[i];
            }
            laid.push_back(std::move(cell));
        }
        return std::make_unique<PrintTableRowOp>(std::move(laid), _ctx.fontSize);
    }

    // Works out the columns, adds the heading and leaves the rows to tableRow() by setting _table.
    // A table without rows still prints its heading, one without columns prints nothing.
    void table(const PrintJson &block) {
        Table t;
        t.columns = tableColumns(block);
        if (t.columns.empty()) return;
        const std::size_t n = t.columns.size();
        t.widths.assign(n, 0);
        t.autoCol.assign(n, false);
        double fixed = 0;
        int autos = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (tableColumnIsAuto(t.columns[i])) {
                t.autoCol[i] = true;
                ++autos;
                continue;
            }
            // Widths are given in characters: 8 characters of 12 dots make 96. A missing or
            // non-finite width counts as 0.
            const double chars = printNumberOrText(printMember(t.columns[i], "width")).value_or(0);
            t.widths[i] = std::isfinite(chars) ? chars * _ctx.charWidth : 0;
            fixed += t.widths[i];
        }
        if (autos > 0) {
            // The auto columns share what the fixed ones leave: (576 - 216) / 2 = 180 dots each.
            // When the fixed ones already fill the line the share is 0 rather than negative.
            const double share = std::clamp((_ctx.contentWidth - fixed) / autos, 0.0, _ctx.contentWidth);
            for (std::size_t i = 0; i < n; ++i)
                if (t.autoCol[i]) t.widths[i] = share;
        }
        for (const PrintJson &column : t.columns) {
            t.bold.push_back(printIsTrue(printMember(column, "bold")));
            t.align.push_back(alignOf(printMember(column, "align"), _in.rtl));
        }
        if (!printIsFalse(printMember(block, "show_header"))) {
            std::vector<std::string> headers;
            for (const auto &c : t.columns)
                headers.push_back(resolveVars(printText(printMember(c, "header")), _in.vars));
            add(tableRowOp(t, headers, printIsTrue(printMember(block, "header_bold"))));
        }
        t.beforeDiscount = printIsTrue(printMember(block, "total_before_discount"));
        t.itemLines = !printIsFalse(printMember(block, "show_item_lines"));
        t.divider = printIsTrue(printMember(block, "row_divider"));
        // Rows that were handed over win over the "items" of the variables, even when there are
        // none in them.
        if (_in.rows) {
            t.count = _in.rows->size();
            t.objects = _in.rows->objectCount();
        } else {
            const PrintJson &items = printMember(_in.vars, "items");
            if (!items.is_array()) return;
            // Points into the source's own variables, which must stay unchanged while the table is
            // open.
            t.list = &items;
            t.count = items.size();
            t.objects = std::size_t(
                std::count_if(items.begin(), items.end(), [](const PrintJson &i) { return i.is_object(); }));
        }
        // _table stays unset for an empty list, because tableRow() reads a row before it looks at
        // the count.
        if (t.count == 0) return;
        // Every text is at least one line high: a row of empty cells is the lowest a row can be.
        t.minRowHeight = tableRowOp(t, std::vector<std::string>(n), false)->height();
        // From here each fill() makes one row, so a long table is never laid out whole.
        _table = std::move(t);
    }

    // The strips of the table's next row; the table ends after its last.
    void tableRow() {
        Table &t = *_table;
        const std::size_t index = t.next++;
        // Settled now, since the table is closed only after this row's strips are added.
        const bool last = t.next >= t.count;
        PrintJson made;
        const PrintJson *item = nullptr;
        if (t.list) {
            item = &(*t.list)[index];
        } else {
            // `made` keeps the fetched row alive for as long as `item` points to it.
            made = _in.rows->at(index);
            item = &made;
        }
        // A row that is not an object is passed over without a trace, its divider included.
        if (item->is_object()) {
            add(tableRowOp(t, tableItemCells(t.columns, *item, t.beforeDiscount), false));
            if (t.itemLines) {
                if (const PrintJson &lines = printMember(*item, "lines"); lines.is_array()) {
                    // An empty block yields the defaults: normal size, not bold, set at the side
                    // where reading starts.
                    const Common plain = commonOf(PrintJson::object(), _in.rtl);
                    for (const auto &entry : lines) {
                        const std::string text = printText(entry);
                        if (!text.empty()) textOp("    " + text, plain);
                    }
                }
            }
            if (t.divider) add(std::make_unique<PrintRuleOp>(_ctx.fontSize));
        }
        // `t` refers into _table and is dead after this, so the reset has to stay last.
        if (last) _table.reset();
    }

    // "char" is looked at before "style", and "=" stands in for both. The names and "=" or "-" end
    // as drawn bars; other text is repeated across the line.
    void divider(const PrintJson &block) {
        std::string ch;
        if (const PrintJson &c = printMember(block, "char"); !c.is_null()) ch = printText(c);
        else if (const PrintJson &s = printMember(block, "style"); !s.is_null()) ch = printText(s);
        else ch = "=";
        if (ch == "solid" || ch == "double") ch = "=";
        else if (ch == "dashed") ch = "-";
        const auto bar = [this](double thickness) { add(std::make_unique<PrintDividerOp>(thickness, _ctx.fontSize)); };
        if (ch == "line") {
            const double t = printNumberOrText(printMember(block, "thickness")).value_or(2);
            // The thickness is rounded and kept within 1 to 12 dots: 2.6 gives 3, 40 gives 12, and
            // a value that is not finite gives 2.
            bar(std::clamp(std::isfinite(t) ? std::round(t) : 2.0, 1.0, 12.0));
        } else if (ch == "=") {
            bar(3.0);
        } else if (ch == "-") {
            bar(1.5);
        } else {
            // One repeat for each character width that fits: 576 / 12 = 48, and at least one on
            // very narrow paper.
            const int count = std::max(1, static_cast<int>(std::floor(_ctx.contentWidth / _ctx.charWidth)));
            QString line;
            const QString unit = q(ch);
            line.reserve(unit.size() * count);
            for (int i = 0; i < count; ++i) line += unit;
            // Laid out from left to right even in a right-to-left printout, starting at the left
            // edge.
            PrintText characters = makeText(line, _ctx.contentWidth, PrintAlign::left, false, 0, false, false);
            add(std::make_unique<PrintDividerOp>(std::move(characters), _ctx.fontSize));
        }
    }

    void logo(const PrintJson &block) {
        const QImage &image = _in.logo;
        // The width is a divisor below, so an image without one has to stop here.
        if (image.isNull() || image.width() <= 0) return;
        // Without a usable "width_dots" the logo takes half the content width.
        double w = printNumber(printMember(block, "width_dots")).value_or(_ctx.contentWidth / 2);
        if (!std::isfinite(w)) w = _ctx.contentWidth / 2;
        w = std::clamp(w, 1.0, _ctx.contentWidth);
        // Keeps the proportions: a 400 x 200 image drawn 288 dots wide becomes 144 high.
        const double h = image.height() * w / image.width();
        add(std::make_unique<PrintLogoOp>(image, w, h, commonOf(block, _in.rtl).align, _ctx.fontSize));
    }

    void qr(const PrintJson &block) {
        std::string content = resolveVars(printText(printMember(block, "content")), _in.vars);
        // A block whose content resolves to nothing falls back to this variable, and prints
        // nothing if that is empty too.
        if (content.empty()) content = printText(lookupVar(_in.vars, "qr.zatca"));
        if (content.empty()) return;
        double size = printNumber(printMember(block, "size")).value_or(8);
        if (!std::isfinite(size)) size = 8;
        // Size 8 at 12 dots a character asks for 192 dots, which on a 576-dot line is raised to
        // the lower limit of 201.6; size 20 gives 480.
        const double side = std::clamp(2 * size * _ctx.charWidth, 0.35 * _ctx.contentWidth, _ctx.contentWidth);
        PrintAlign align = commonOf(block, _in.rtl).align;
        // Right is also the default of a right-to-left printout, so a code without "align" is
        // centred there.
        if (align == PrintAlign::right) align = PrintAlign::center;
        add(std::make_unique<PrintQrOp>(QrCode::encode(content), side, align, _ctx.fontSize));
    }

    void barcode(const PrintJson &block) {
        const std::string content = resolveVars(printText(printMember(block, "content")), _in.vars);
        if (content.empty()) return;
        double h = printNumber(printMember(block, "height")).value_or(60);
        // A negative or non-finite height falls back to 60 dots, while 0 is kept.
        if (!std::isfinite(h) || h < 0) h = 60;
        h = std::min(h, static_cast<double>(PrintLayout::kMaxRows));
        add(std::make_unique<PrintBarcodeOp>(encodeCode128(content), h, _ctx.contentWidth, _ctx.fontSize));
    }

    // Turns one block into its strips, or opens a table. A hidden block is left out before its
    // type is read, so a hidden "cut" does not cut, and a type not listed here adds nothing.
    void block(const PrintJson &block) {
        if (printIsFalse(printMember(block, "visible"))) return;
        const PrintJson &vars = _in.vars;
        const bool rtl = _in.rtl;
        const std::string type = printText(printMember(block, "type"));
        if (type == "logo") {
            logo(block);
        } else if (type == "store_header") {
            const Common c = commonOf(block, rtl);
            const PrintJson &lines = printMember(block, "lines");
            if (lines.is_array()) {
                // Empty lines are laid out as well and keep their place, unlike the blank texts
                // skipped for "doc_title" and its kind.
                for (const auto &entry : lines) textOp(resolveVars(printText(entry), vars), c);
            } else if (!lines.is_null()) {
                textOp(resolveVars(printText(lines), vars), c);
            }
        } else if (type == "doc_title" || type == "tax_info" || type == "footer_note") {
            const std::string t = resolveVars(printText(printMember(block, "text")), vars);
            if (!printIsBlank(t)) textOp(t, commonOf(block, rtl));
        } else if (type == "meta") {
            if (const PrintJson &rows = printMember(block, "rows"); rows.is_array())
                for (const auto &row : rows) {
                    if (!row.is_object()) continue;
                    // Bold is read from the block and so holds for all of its rows.
                    twoCol(resolveVars(printText(printMember(row, "label")), vars),
                           resolveVars(printText(printMember(row, "value")), vars),
                           printIsTrue(printMember(block, "bold")), false);
                }
        } else if (type == "items_table") {
            table(block);
        } else if (type == "totals" || type == "payment") {
            const bool bold = printIsTrue(printMember(block, "bold"));
            for (const TotalRow &row : totalRows(_in.definition, block, vars, rtl, true))
                twoCol(row.label, row.value, bold, row.emphasized);
        } else if (type == "divider") {
            divider(block);
        } else if (type == "spacer") {
            double lines = 1;
            // Fractions are dropped: 2.7 lines count as 2, which at a font size of 24 is 24 x 1.5
            // x 2 = 72 dots. A negative count becomes 0 and adds no strip.
            if (auto v = printNumber(printMember(block, "lines"))) lines = std::trunc(*v);
            if (!std::isfinite(lines)) lines = 1;
            const double h = _ctx.fontSize * 1.5 * std::clamp(lines, 0.0, 1.0 * PrintLayout::kMaxRows);
            if (h > 0) add(std::make_unique<PrintSpacerOp>(h));
        } else if (type == "qr") {
            qr(block);
        } else if (type == "barcode") {
            barcode(block);
        } else if (type == "cut") {
            // Only a mark for the whole printout: no strip is added, and where the block stands
            // makes no difference.
            _cut = true;
        }
    }

    // References, not copies: the source and the context must outlive the maker and stay at their
    // addresses.
    const PrintLayout::Source &_in;
    const PrintRenderContext &_ctx;
    StripMargins _margins;
    std::deque<Strip> _ready;
    std::optional<Table> _table;
    std::size_t _block = 0;
    bool _started = false;
    bool _done = false;
    bool _cut = false;
};

}  // namespace

// One walk down the strips for drawing: the strips that may still reach into a band at or below
// the last one drawn, with their tops.
struct PrintLayout::Walk {
    struct Laid {
        double top;
        double bottom;
        Strip strip;
    };
    // The maker is given the walk's own `ctx`, not the argument, so a moved layout does not leave
    // it with a stale reference. `ctx` must therefore be declared before `maker`, and a walk must
    // not be copied or moved.
    Walk(const Source &source, const PrintRenderContext &context, StripMargins margins)
        : ctx(context), maker(source, ctx, margins) {}
    PrintRenderContext ctx;
    StripMaker maker;
    // In order from top to bottom; strips leave at the front and arrive at the back.
    std::deque<Laid> window;
    // Sum of the heights of all strips taken so far, which is where the next one begins.
    double nextTop = 0;
    int lastBandTop = 0;
    bool ended = false;
};

// These are defined here because Source and Walk are complete types only in this file.
PrintLayout::PrintLayout() = default;
PrintLayout::PrintLayout(PrintLayout &&) noexcept = default;
PrintLayout &PrintLayout::operator=(PrintLayout &&) noexcept = default;
PrintLayout::~PrintLayout() = default;

namespace {
StripMargins marginsOf(const PrintDefinition &def) {
    const MarginsMm m = def.marginsMm();
    // Dots per millimetre: 576 dots on 80 mm paper give 7.2, so a margin of 5 mm is 36 dots. The
    // clamp turns negative margins into none.
    const double g = def.printWidthDots() / def.paperWidthMm();
    const double most = PrintLayout::kMaxRows;
    return {std::clamp(m.top * g, 0.0, most), std::clamp(m.bottom * g, 0.0, most)};
}
}  // namespace

PrintLayout PrintLayout::compose(const PrintDefinition &def, bool rtl, const PrintJson &vars, const QImage *logo,
                                 std::optional<PrintItemRows> rows) {
    PrintLayout layout;
    const double w = def.printWidthDots();
    const int chars = def.charsPerLine();
    const double paperMm = def.paperWidthMm();
    const MarginsMm m = def.marginsMm();
    const double g = w / paperMm;
    PrintRenderContext &ctx = layout._ctx;
    // With 3 mm on each side at 7.2 dots per mm, 576 - 21.6 - 21.6 leaves 532.8. Margins wider
    // than the paper still leave one dot, so later steps have a positive width to work with.
    ctx.contentWidth = std::clamp(w - m.left * g - m.right * g, 1.0, w);
    ctx.left = m.left * g;
    // 576 dots at 48 characters a line give a character width of 12 and, on the next line, a font
    // size of 24.
    ctx.charWidth = w / chars;
    ctx.fontSize = 2 * w / chars;
    ctx.family = QString::fromStdString(def.fontFamily());
    ctx.rtl = rtl;
    layout._width = static_cast<int>(w);

    // Kept on the heap so that its address survives a move of the layout; the walk's maker refers
    // to it.
    auto source = std::make_shared<Source>();
    source->definition = def;
    source->blocks = def.blocks();
    source->rtl = rtl;
    source->vars = vars;
    source->rows = std::move(rows);
    if (logo) source->logo = *logo;
    layout._source = source;

    // The measuring walk: each strip laid out for its height and dropped.
    StripMaker maker(*source, ctx, marginsOf(def));
    while (Strip strip = maker.next()) {
        layout._total += strip->height();
        ++layout._strips;
        // The small allowance keeps rounding errors in the sum from costing a row: 1000.0000000001
        // counts as 1000. height() rounds in the same way, so the two must change together.
        if (std::ceil(layout._total - 1e-9) > kMaxRows) refuseTooLong();
        // A table whose rows cannot fit is refused before they are made (a dot of slack for the
        // rounding of the sum).
        if (layout._total + maker.heightAhead() > kMaxRows + 1.0) refuseTooLong();
    }
    // Read after the loop, when every block has been seen.
    layout._cut = maker.cut();
    return layout;
}

// At least 1, so that even a printout without any height gives a valid picture.
int PrintLayout::height() const {
    const double rows = std::ceil(_total - 1e-9);
    return static_cast<int>(std::clamp(rows, 1.0, static_cast<double>(kMaxRows)));
}

QImage PrintLayout::band(int top, int rows) const {
    // A picture needs a row, so a request for none or fewer still gets one.
    QImage image(_width, std::max(1, rows), QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) throw std::runtime_error("could not make a print picture of " + std::to_string(_width) +
                                                 " x " + std::to_string(rows) + " dots");
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    // Strips are painted at their place in the whole printout; for a band starting at 1024, y =
    // 1030 lands on row 6.
    painter.translate(0, -top);
    const double bandBottom = top + rows;
    // Glyphs may reach a little past their strip; strips near the band are painted and clipped.
    const double slack = _ctx.fontSize;
    // Strips dropped so far end above the last band drawn: a band higher up walks from the top.
    if (!_walk || top < _walk->lastBandTop)
        _walk = std::make_unique<Walk>(*_source, _ctx, marginsOf(_source->definition));
    Walk &walk = *_walk;
    // Remembered for the next call, which may go on from here only if its band does not start
    // higher.
    walk.lastBandTop = top;
    while (!walk.window.empty() && walk.window.front().bottom + slack <= top) walk.window.pop_front();
    // Lays out strips until the last one starts a full slack below the band: with a font size of
    // 24, a band ending at 1024 needs them up to a top of 1048 or more. What is laid out too early
    // waits in the window for the next band.
    while (!walk.ended && (walk.window.empty() || walk.window.back().top - slack < bandBottom)) {
        Strip strip = walk.maker.next();
        if (!strip) {
            walk.ended = true;
            break;
        }
        const double y = walk.nextTop;
        walk.nextTop += strip->height();
        walk.window.push_back({y, walk.nextTop, std::move(strip)});
    }
    for (const Walk::Laid &laid : walk.window) {
        // Tops only grow along the window, so nothing after this strip can reach the band either.
        if (laid.top - slack >= bandBottom) break;
        // When a band skips ahead, strips passed on the way are laid out for their height and may
        // lie wholly above it.
        if (laid.bottom + slack <= top) continue;
        // Painting leaves the strip in the window: one that straddles two bands is painted in
        // both, at the same top, and each shows its own part.
        laid.strip->paint(painter, _ctx, laid.top);
    }
    // The painter has to let go of the image before it is handed to the caller.
    painter.end();
    return image;
}

// Holds every row in memory at once; long printouts are better drawn in bands.
QImage PrintLayout::picture() const { return band(0, height()); }

}  // namespace kelu
