/*
 * Checks the complete byte stream that the text renderer produces for a receipt definition given
 * as JSON. Each test passes a block list through render(), which wraps it into a definition, and
 * most then strip the fixed start and end of the job with body(). What remains is compared with
 * lines built by plainLine(), concat(), spaces() and ascii(). Unless a definition sets a paper
 * size, the expected lines are 48 characters wide, and the padding sums in the tests rest on that
 * width.
 */
#include "domain/printing/escpos_text_renderer.h"

#include "domain/printing/cp864.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelu {
namespace {

using B = EscPosBytes;

// Printer reset followed by the code page selection; the last byte is the default page, 22. body()
// relies on this being five bytes long.
const B kStart = {0x1B, 0x40, 0x1B, 0x74, 0x16};
const B kEnd = {0x1B, 0x64, 0x03};

// The extra text is pasted in front of the "blocks" key, so it must be a run of complete JSON
// members ending with a comma.
B render(const std::string &blocksJson, bool rtl, const PrintJson &vars = PrintJson::object(),
         const std::string &extra = "") {
    const auto def = PrintDefinition::fromJsonString("{" + extra + "\"blocks\":" + blocksJson + "}", std::nullopt);
    return EscPosTextRenderer().render(def, rtl, vars);
}

// The bytes between the job's start and its final feed.
B body(const B &job) {
    EXPECT_GE(job.size(), kStart.size() + kEnd.size());
    EXPECT_TRUE(std::equal(kStart.begin(), kStart.end(), job.begin()));
    auto end = job.end();
    // A cut comes after the final feed, so it has to be dropped first; otherwise the feed would
    // not be the last three bytes in the check below.
    if (job.size() >= 3 && B(job.end() - 3, job.end()) == B{0x1D, 0x56, 0x01}) end -= 3;
    EXPECT_TRUE(std::equal(kEnd.begin(), kEnd.end(), end - 3));
    return B(job.begin() + 5, end - 3);
}

B concat(std::initializer_list<B> parts) {
    B out;
    for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

B spaces(int n) { return B(static_cast<std::size_t>(n), 0x20); }
B ascii(const std::string &s) { return B(s.begin(), s.end()); }
// An unstyled line sets left alignment, prints its bytes and a line feed, then sets left alignment
// again. The second command is sent even though nothing changed.
B plainLine(const B &bytes) { return concat({{0x1B, 0x61, 0x00}, bytes, {0x0A, 0x1B, 0x61, 0x00}}); }

TEST(EscPosTextRendererTest, EmptyDefinition) {
    const auto def = PrintDefinition::fromJsonString("{}", std::nullopt);
    EXPECT_EQ(EscPosTextRenderer().render(def, true, {}), concat({kStart, kEnd}));
    // The constructor argument takes the place of the code page number, which is byte 4 of the
    // job.
    EXPECT_EQ(EscPosTextRenderer(17).render(def, true, {})[4], 17);
}

TEST(EscPosTextRendererTest, TitleAlignmentAndFraming) {
    const B title = arabicToCp864("Receipt", true);
    EXPECT_EQ(body(render(R"([{"type":"doc_title","text":"Receipt"}])", true)),
              concat({{0x1B, 0x61, 0x01}, title, {0x0A, 0x1B, 0x61, 0x00}}));
    // Index 2 of the body is the operand of the first alignment command: 0 left, 1 centre, 2
    // right. Without "align" a title is centred in both directions.
    EXPECT_EQ(body(render(R"([{"type":"doc_title","text":"Receipt"}])", false))[2], 0x01);
    EXPECT_EQ(body(render(R"([{"type":"doc_title","text":"Receipt","align":"right"}])", false))[2], 0x02);
    EXPECT_EQ(body(render(R"([{"type":"doc_title","text":"Receipt","align":"left"}])", false))[2], 0x00);
    // A title that fills to blank prints nothing; a header line that fills to empty prints a line.
    EXPECT_TRUE(body(render(R"([{"type":"doc_title","text":"{{missing}}"}])", true)).empty());
    EXPECT_EQ(body(render(R"([{"type":"store_header","lines":["{{missing}}"]}])", true)),
              (B{0x1B, 0x61, 0x01, 0x0A, 0x1B, 0x61, 0x00}));
}

TEST(EscPosTextRendererTest, BoldDoubleHeaderLines) {
    const PrintJson vars = {{"store", {{"name", "Kelu"}}}};
    // Styles are switched on in the order alignment, bold, size and off in the reverse order. Each
    // header line carries the full set, so no style leaks from one line into the next.
    EXPECT_EQ(body(render(R"([{"type":"store_header","lines":["{{store.name}}","Hi"],"size":"double","bold":true,"align":"center"}])",
                          false, vars)),
              concat({{0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11}, ascii("Kelu"),
                      {0x0A, 0x1D, 0x21, 0x00, 0x1B, 0x45, 0x00, 0x1B, 0x61, 0x00},
                      {0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11}, ascii("Hi"),
                      {0x0A, 0x1D, 0x21, 0x00, 0x1B, 0x45, 0x00, 0x1B, 0x61, 0x00}}));
    // A plain string in "lines" counts as a single line. Without bold, the size command directly
    // follows the three alignment bytes, so its operand is at index 5: 0x10 doubles the width,
    // 0x01 the height, and 0x11 above is both.
    EXPECT_EQ(body(render(R"([{"type":"store_header","lines":"One","size":"wide"}])", false))[5], 0x10);
    EXPECT_EQ(body(render(R"([{"type":"store_header","lines":"One","size":"tall"}])", false))[5], 0x01);
    // Hidden only by the boolean false.
    EXPECT_TRUE(body(render(R"([{"type":"store_header","lines":"One","visible":false}])", false)).empty());
    EXPECT_FALSE(body(render(R"([{"type":"store_header","lines":"One","visible":"false"}])", false)).empty());
}

TEST(EscPosTextRendererTest, TwoColumnRows) {
    // The bare 5 is not a label and value pair and must be skipped without printing a line.
    const char *meta = R"([{"type":"meta","rows":[{"label":"Label","value":"Value6"}, 5]}])";
    // The gap fills the line: 48 - 5 - 6 = 37 spaces. Right-to-left printing swaps the two ends.
    EXPECT_EQ(body(render(meta, false)), plainLine(concat({ascii("Label"), spaces(37), ascii("Value6")})));
    EXPECT_EQ(body(render(meta, true)), plainLine(concat({ascii("Value6"), spaces(37), ascii("Label")})));
    const std::string thirty(30, 'x');
    const PrintJson vars = {{"a", thirty}};
    // Two texts of 30 characters do not fit in 48, so the gap falls to its minimum of one space
    // and neither text is cut.
    EXPECT_EQ(body(render(R"([{"type":"meta","rows":[{"label":"{{a}}","value":"{{a}}"}]}])", false, vars)),
              plainLine(concat({ascii(thirty), spaces(1), ascii(thirty)})));
    // Arabic label at the right end in right-to-left printing.
    EXPECT_EQ(body(render(R"([{"type":"meta","rows":[{"label":"الباقي","value":"5"}]}])", true)),
              plainLine(concat({ascii("5"), spaces(41), {0xF6, 0xE2, 0xA8, 0xC8, 0xE4, 0xC7}})));
}

TEST(EscPosTextRendererTest, EmphasisedGrandTotal) {
    const PrintJson vars = {{"subtotal", "9.00"}, {"grand_total", "10.00"}};
    // "tip" has no value in the variables, so its row is left out. "emphasize" affects the grand
    // total and leaves the subtotal plain.
    const B out = body(render(R"([{"type":"totals","rows":["subtotal","grand_total","tip"],"emphasize":true,
                                   "labels":{"subtotal":"Sub {{x}}"}}])",
                              false, vars, "\"paper\":{\"size\":\"58mm\"},"));
    // 58mm paper gives 32 characters per line, so the gap is 32 - 9 - 4 = 19. The custom label is
    // printed literally: its {{x}} is not filled in.
    const B sub = concat({ascii("Sub {{x}}"), spaces(32 - 9 - 4), ascii("9.00")});
    const B total = concat({ascii("Total"), spaces(32 - 5 - 5), ascii("10.00")});
    EXPECT_EQ(out, concat({plainLine(sub), {0x1B, 0x61, 0x00, 0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11}, total,
                           {0x0A, 0x1D, 0x21, 0x00, 0x1B, 0x45, 0x00, 0x1B, 0x61, 0x00}}));
}

// The cell widths of one printed table row, found from a header of distinct letters.
std::vector<int> headerWidths(const std::string &widthsJson) {
    // Widths are measured rather than read: each header is one left-aligned letter, so a letter
    // marks the start of its cell and the distance to the next letter is the cell width. The
    // letters limit this helper to five columns, and printing must be left-to-right for them to
    // appear in order.
    std::string cols;
    const char letters[] = "ABCDE";
    PrintJson widths = PrintJson::parse(widthsJson);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        PrintJson col = {{"header", std::string(1, letters[i])}, {"align", "left"}};
        // A null entry leaves the "width" key out altogether, which tests a column that names no
        // width.
        if (!widths[i].is_null()) col["width"] = widths[i];
        cols += (i ? "," : "") + col.dump();
    }
    const B out = body(render("[{\"type\":\"items_table\",\"columns\":[" + cols + "]}]", false));
    // Removes the framing of a plain line: three alignment bytes in front, the line feed and three
    // alignment bytes behind. The padding of the last cell stays, so its width can be measured up
    // to the end.
    const B line(out.begin() + 3, out.end() - 4);
    std::vector<int> result;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto start = std::find(line.begin(), line.end(), letters[i]);
        auto next = i + 1 < widths.size() ? std::find(line.begin(), line.end(), letters[i + 1]) : line.end();
        result.push_back(static_cast<int>(next - start));
    }
    return result;
}

TEST(EscPosTextRendererTest, ColumnWidths) {
    // An "auto" column takes what the fixed ones leave: 48 - 4 - 8 = 36. In the next case 18
    // characters remain, shared equally between "auto" and the column without a width.
    EXPECT_EQ(headerWidths(R"([4,"auto",8])"), (std::vector<int>{4, 36, 8}));
    EXPECT_EQ(headerWidths(R"([30,"auto",null])"), (std::vector<int>{30, 9, 9}));
    // A single column is capped at the line width, and a text that is not a number gives width 1
    // instead of acting like "auto". Numeric text is accepted, and 5.9 is cut down to 5.
    EXPECT_EQ(headerWidths(R"([50])"), (std::vector<int>{48}));
    EXPECT_EQ(headerWidths(R"(["wide", 5])"), (std::vector<int>{1, 5}));
    EXPECT_EQ(headerWidths(R"(["7", 5.9])"), (std::vector<int>{7, 5}));
    // The fixed widths already add up to 60, so nothing is left to share, yet the "auto" column
    // still gets one character.
    EXPECT_EQ(headerWidths(R"([40,20,"auto"])"), (std::vector<int>{40, 20, 1}));
}

TEST(EscPosTextRendererTest, TableRowsRightToLeft) {
    // Tea has a total before discount, so 10.00 is expected in place of 8.00; the coffee lacks one
    // and falls back to its total. The bare 7 is not an item and prints no row.
    const PrintJson vars = PrintJson::parse(R"({"items":[
        {"name":"Tea","qty":"2","total":"8.00","total_before_discount":"10.00"},
        {"name":"Coffee beans","qty":"1","total":"5.00"}, 7]})");
    const char *table = R"([{"type":"items_table","show_header":false,"total_before_discount":true,
        "columns":[{"key":"name","width":6},{"key":"qty","width":3,"align":"center"},{"key":"total","width":7}]}])";
    // Conversion comes before cutting: right-to-left order turns "Coffee beans" into "beans
    // Coffee", and the first six bytes of that are "beans " with its space.
    const B out = body(render(table, true, vars));
    // Last column first; cells without "align" padded on the left; a long name keeps its
    // first six printed bytes.
    EXPECT_EQ(out, concat({plainLine(concat({spaces(2), ascii("10.00"), ascii(" 2 "), spaces(3), ascii("Tea")})),
                           plainLine(concat({spaces(3), ascii("5.00"), ascii(" 1 "), ascii("beans ")}))}));
    // A cut Arabic cell keeps its first printed bytes: the end of the text in reading order.
    const PrintJson arabic = {{"items", {{{"name", "الباقي الباقي"}}}}};
    const B cut = body(render(R"([{"type":"items_table","show_header":false,"columns":[{"key":"name","width":6}]}])",
                              true, arabic));
    const B full = arabicToCp864("الباقي الباقي", true);
    EXPECT_EQ(cut, plainLine(B(full.begin(), full.begin() + 6)));
}

TEST(EscPosTextRendererTest, CenteredCellAndBoldHeader) {
    const PrintJson vars = {{"items", {{{"q", "ab"}}}}, {"h", "Q"}};
    const B out = body(render(R"([{"type":"items_table","header_bold":true,
        "columns":[{"key":"q","width":7,"align":"center","header":"{{h}}"}]}])", false, vars));
    // Centring "ab" in 7 leaves 5 spaces, and the odd one goes to the right: 2 before, 3 after.
    // The header text is itself a template, filled from "h".
    EXPECT_EQ(out, concat({{0x1B, 0x61, 0x00, 0x1B, 0x45, 0x01}, ascii("   Q   "), {0x0A, 0x1B, 0x45, 0x00, 0x1B, 0x61, 0x00},
                           plainLine(ascii("  ab   "))}));
}

TEST(EscPosTextRendererTest, SpacersDividersCutsAndImageOnlyBlocks) {
    // Counts of zero or less, and a missing count, are raised to one line.
    EXPECT_EQ(body(render(R"([{"type":"spacer","lines":0},{"type":"spacer","lines":-1},{"type":"spacer","lines":3},{"type":"spacer"}])", false)),
              (B{0x1B, 0x64, 1, 0x1B, 0x64, 1, 0x1B, 0x64, 3, 0x1B, 0x64, 1}));
    // "char" has no effect on the divider; "style" selects between the dash and the equals sign.
    EXPECT_EQ(body(render(R"([{"type":"divider","char":"*"}])", false)), plainLine(B(48, '-')));
    EXPECT_EQ(body(render(R"([{"type":"divider","style":"double"}])", false)), plainLine(B(48, '=')));
    EXPECT_TRUE(body(render(R"([{"type":"logo"},{"type":"qr","content":"x"},{"type":"barcode","content":"1"},{"type":"nope"},{}])", false)).empty());
    // Cut blocks do not cut where they stand. However many there are, the job ends with one cut
    // after the final feed.
    const B job = render(R"([{"type":"cut"},{"type":"doc_title","text":"x"},{"type":"cut"}])", false);
    EXPECT_EQ(B(job.end() - 6, job.end()), (B{0x1B, 0x64, 0x03, 0x1D, 0x56, 0x01}));
    // Searches everything before the last three bytes for a copy of them; a result of end - 3
    // means that no earlier cut was found.
    EXPECT_EQ(std::search(job.begin(), job.end() - 3, job.end() - 3, job.end()), job.end() - 3);
}

}  // namespace
}  // namespace kelu
