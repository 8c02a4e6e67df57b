/*
 * Walks the blocks of a print definition and writes them as an ESC/POS text job in code page 864.
 * The block type decides which TextJob method runs; printed text has its variables filled in, is
 * converted by arabicToCp864 and goes out through line, which wraps it in commands and undoes them
 * afterwards. Conversion yields one byte per printed character, so padding and column widths are
 * counted in bytes after it.
 */
#include "domain/printing/escpos_text_renderer.h"

#include "domain/printing/cp864.h"
#include "domain/printing/placeholders.h"
#include "domain/printing/table_block.h"
#include "domain/printing/total_rows.h"

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values for ESC a; anything other than "left" or "right" is centred.
int alignOf(const PrintJson &block) {
    const std::string a = printText(printMember(block, "align"));
    if (a == "left") return 0;
    if (a == "right") return 2;
    return 1;
}

// Values for GS !: the high half of the byte doubles the width and the low half the height, so
// 0x11 does both.
int sizeOf(const PrintJson &block) {
    const std::string s = printText(printMember(block, "size"));
    if (s == "wide") return 0x10;
    if (s == "tall") return 0x01;
    if (s == "double") return 0x11;
    return 0;
}

// Holds the definition and the variables by reference, so both must outlive the job.
class TextJob {
public:
    TextJob(const PrintDefinition &def, bool rtl, const PrintJson &vars)
        : _def(def), _rtl(rtl), _vars(vars), _width(def.charsPerLine()) {}

    EscPos &out() { return _out; }

    // Each line turns off what it turned on, so no style leaks into the next. Alignment is set
    // before the text and reset after the line feed because ESC a takes effect only at the start
    // of a line.
    void line(const Bytes &bytes, int align, bool bold, int size) {
        _out.raw({0x1B, 0x61, align});
        if (bold) _out.raw({0x1B, 0x45, 0x01});
        if (size != 0) _out.raw({0x1D, 0x21, size});
        _out.raw(bytes);
        _out.raw({0x0A});
        if (size != 0) _out.raw({0x1D, 0x21, 0x00});
        if (bold) _out.raw({0x1B, 0x45, 0x00});
        _out.raw({0x1B, 0x61, 0x00});
    }

    void textLine(const PrintJson &block, const std::string &text) {
        line(arabicToCp864(text, _rtl), alignOf(block), printIsTrue(printMember(block, "bold")), sizeOf(block));
    }

    // For right-to-left printing the value goes out first, at the left edge, and the label follows
    // the gap. With 48 columns, a 5-byte and a 7-byte text get 36 spaces between them; texts that
    // fill the line still get one.
    void twoCol(const std::string &label, const std::string &value, const PrintJson &block, bool emphasized) {
        const bool bold = printIsTrue(printMember(block, "bold")) || emphasized;
        const int size = emphasized ? 0x11 : 0;
        Bytes first = arabicToCp864(_rtl ? value : label, _rtl);
        const Bytes second = arabicToCp864(_rtl ? label : value, _rtl);
        const int gap = std::max(1, _width - static_cast<int>(first.size()) - static_cast<int>(second.size()));
        first.insert(first.end(), static_cast<std::size_t>(gap), 0x20);
        first.insert(first.end(), second.begin(), second.end());
        line(first, 0, bold, size);
    }

    void totals(const PrintJson &block) {
        for (const TotalRow &row : totalRows(_def, block, _vars, _rtl, false))
            twoCol(row.label, row.value, block, row.emphasized);
    }

    // Cuts or pads to exactly width bytes, which keeps columns aligned from row to row. An empty
    // alignment follows the print direction, and a value other than "center" or "left" pads on the
    // left. Centring puts the odd space on the right: 7 bytes in 10 get 1 before and 2 after.
    Bytes padCell(Bytes bytes, int width, std::string align) const {
        const auto w = static_cast<std::size_t>(width);
        if (bytes.size() > w) {
            bytes.resize(w);
            return bytes;
        }
        const std::size_t pad = w - bytes.size();
        if (align.empty()) align = _rtl ? "right" : "left";
        if (align == "center") {
            Bytes out(pad / 2, 0x20);
            out.insert(out.end(), bytes.begin(), bytes.end());
            out.insert(out.end(), pad - pad / 2, 0x20);
            return out;
        }
        if (align == "left") {
            bytes.insert(bytes.end(), pad, 0x20);
            return bytes;
        }
        Bytes out(pad, 0x20);
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    }

    // Widths take two passes, since the share of an automatic column is known only once the fixed
    // widths are summed. With 48 columns, fixed widths of 8 and 10 and two automatic columns, each
    // of these two gets (48 - 18) / 2 = 15.
    void table(const PrintJson &block) {
        const std::vector<PrintJson> columns = tableColumns(block);
        if (columns.empty()) return;

        std::vector<int> widths(columns.size(), 0);
        std::vector<bool> autoCol(columns.size(), false);
        long fixedSum = 0;
        int autoCount = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (tableColumnIsAuto(columns[i])) {
                autoCol[i] = true;
                ++autoCount;
                continue;
            }
            const PrintJson &w = printMember(columns[i], "width");
            double v = 0;
            if (w.is_number()) v = w.get<double>();
            else if (auto parsed = wholeText(w)) v = *parsed;
            if (!std::isfinite(v)) v = 0;
            // The clamp comes before the cast because converting a double outside int's range is
            // undefined.
            widths[i] = static_cast<int>(std::clamp(std::trunc(v), -1e6, 1e6));
            fixedSum += widths[i];
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (autoCol[i]) widths[i] = static_cast<int>((_width - fixedSum) / autoCount);
            // A width of 0 from an unreadable value, or a negative share left by wide fixed
            // columns, becomes 1. std::clamp needs _width to be at least 1.
            widths[i] = std::clamp(widths[i], 1, _width);
        }

        auto row = [&](const std::vector<std::string> &cells, bool bold) {
            Bytes lineBytes;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                // Right-to-left tables emit the last column first, so the first column ends up
                // rightmost.
                const std::size_t i = _rtl ? columns.size() - 1 - k : k;
                const Bytes cell = padCell(arabicToCp864(cells[i], _rtl), widths[i],
                                           printText(printMember(columns[i], "align")));
                lineBytes.insert(lineBytes.end(), cell.begin(), cell.end());
            }
            line(lineBytes, 0, bold, 0);
        };

        if (!printIsFalse(printMember(block, "show_header"))) {
            std::vector<std::string> headers;
            for (const auto &c : columns) headers.push_back(resolveVars(printText(printMember(c, "header")), _vars));
            row(headers, printIsTrue(printMember(block, "header_bold")));
        }
        const bool beforeDiscount = printIsTrue(printMember(block, "total_before_discount"));
        const PrintJson &items = printMember(_vars, "items");
        if (!items.is_array()) return;
        for (const auto &item : items) {
            if (!item.is_object()) continue;
            row(tableItemCells(columns, item, beforeDiscount), false);
        }
    }

    void divider(const PrintJson &block) {
        const std::string style = printText(printMember(block, "style"));
        const std::uint8_t ch = (style == "solid" || style == "double") ? '=' : '-';
        line(Bytes(static_cast<std::size_t>(_width), ch), 0, false, 0);
    }

private:
    // A text holding a whole number (the text renderer takes whole widths only).
    static std::optional<double> wholeText(const PrintJson &w) {
        // A text "12.5" gives none, so a fixed column with it ends up 1 wide; "+12" gives 12.
        if (!w.is_string()) return std::nullopt;
        const std::string t = printTrim(w.get_ref<const std::string &>());
        if (t.empty()) return std::nullopt;
        std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
        if (i == t.size()) return std::nullopt;
        for (std::size_t k = i; k < t.size(); ++k)
            if (t[k] < '0' || t[k] > '9') return std::nullopt;
        return std::stod(t);
    }

    const PrintDefinition &_def;
    bool _rtl;
    const PrintJson &_vars;
    int _width;
    EscPos _out;
};

}  // namespace

EscPosBytes EscPosTextRenderer::render(const PrintDefinition &definition, bool rtl, const PrintJson &vars) const {
    TextJob job(definition, rtl, vars);
    // The code page comes after ESC @, which resets the printer and would undo the choice.
    job.out().init().raw({0x1B, 0x74, _codePage});
    bool cut = false;
    for (const PrintJson &block : definition.blocks()) {
        if (printIsFalse(printMember(block, "visible"))) continue;
        const std::string type = printText(printMember(block, "type"));
        if (type == "store_header") {
            const PrintJson &lines = printMember(block, "lines");
            if (lines.is_array()) {
                for (const auto &entry : lines) job.textLine(block, resolveVars(printText(entry), vars));
            } else if (!lines.is_null()) {
                job.textLine(block, resolveVars(printText(lines), vars));
            }
        } else if (type == "doc_title" || type == "tax_info" || type == "footer_note") {
            const std::string text = resolveVars(printText(printMember(block, "text")), vars);
            // Blank text prints nothing here, whereas a blank store_header line still takes up a
            // line.
            if (!printIsBlank(text)) job.textLine(block, text);
        } else if (type == "meta") {
            if (const PrintJson &rows = printMember(block, "rows"); rows.is_array())
                for (const auto &row : rows) {
                    if (!row.is_object()) continue;
                    job.twoCol(resolveVars(printText(printMember(row, "label")), vars),
                               resolveVars(printText(printMember(row, "value")), vars), block, false);
                }
        } else if (type == "items_table") {
            job.table(block);
        } else if (type == "totals" || type == "payment") {
            job.totals(block);
        } else if (type == "divider") {
            job.divider(block);
        } else if (type == "spacer") {
            // Whole lines from 1 to 255: 2.9 feeds 2, 0 feeds 1 and 400 feeds 255.
            int n = 1;
            if (auto v = printNumber(printMember(block, "lines")))
                n = static_cast<int>(std::clamp(std::trunc(*v), -1.0, 255.0));
            job.out().raw({0x1B, 0x64, std::max(1, n)});
        } else if (type == "cut") {
            // Only noted here, so that the cut falls after the final feed wherever the block
            // stands.
            cut = true;
        }
    }
    job.out().feed(3);
    if (cut) job.out().cut();
    return job.out().take();
}

}  // namespace kelu
