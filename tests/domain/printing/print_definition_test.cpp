/*
 * Reads receipt definitions from JSON text and checks the settings derived from them: paper,
 * margins, font, render mode, row labels and total rows. Reading never fails outright in these
 * cases; a bad value falls back to a default on its own, leaving its neighbours in force. The
 * total rows tests combine a definition, one block and a variable tree, with the definition
 * supplying labels that the block does not override.
 */
#include "domain/printing/print_definition.h"
#include "domain/printing/total_rows.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

// Without a lang argument the definition has no language of its own, which matters to rowLabel
// below.
PrintDefinition def(const char *json, std::optional<std::string> lang = std::nullopt) {
    return PrintDefinition::fromJsonString(std::string(json), std::move(lang));
}

TEST(PrintDefinitionTest, UnusableJsonGivesAnEmptyDefinition) {
    // Absent, blank, malformed and non-object texts end alike: an empty object map, the language
    // passed in, and the 80mm width of 576 dots.
    for (const std::optional<std::string> &text :
         std::vector<std::optional<std::string>>{std::nullopt, "", "   \n", "{not json", "[1,2]", "42", "\"x\""}) {
        const auto d = PrintDefinition::fromJsonString(text, "ar");
        EXPECT_TRUE(d.isEmpty());
        EXPECT_TRUE(d.map().is_object());
        EXPECT_EQ(d.lang(), "ar");
        EXPECT_EQ(d.printWidthDots(), 576);
    }
}

TEST(PrintDefinitionTest, BlocksKeepOnlyObjects) {
    const auto d = def(R"({"blocks":[1,"text",{"type":"cut"},null,[]]})");
    ASSERT_EQ(d.blocks().size(), 1u);
    EXPECT_EQ(d.blocks()[0]["type"], "cut");
    // A blocks value that is a map is not treated as a list of one block.
    EXPECT_TRUE(def(R"({"blocks":{"type":"cut"}})").isEmpty());
}

TEST(PrintDefinitionTest, PaperWidthsAndCharactersPerLine) {
    struct Case {
        const char *json;
        int dots;
        int chars;
        std::string size;
    };
    // Characters per line fit dots / (12 * font_scale), rounded down: 384 / 18 = 21.3 gives 21.
    // The scale is held between 0.5 and 3, so 10 gives 576 / 36 = 16 and 0.1 gives 576 / 6 = 96. A
    // numeric string is accepted for the scale but not for print_width_dots, and 500.9 dots is cut
    // to 500. paper.size wins over paper_size, and an unknown size keeps its name but prints at
    // the 80mm width.
    const Case cases[] = {
        {R"({})", 576, 48, "80mm"},
        {R"({"paper":{"size":"58mm"}})", 384, 32, "58mm"},
        {R"({"paper":{"size":"58mm"},"font_scale":1.5})", 384, 21, "58mm"},
        {R"({"font_scale":"abc"})", 576, 48, "80mm"},
        {R"({"font_scale":" 2 "})", 576, 24, "80mm"},
        {R"({"font_scale":10})", 576, 16, "80mm"},
        {R"({"font_scale":0.1})", 576, 96, "80mm"},
        {R"({"paper_size":"58mm"})", 384, 32, "58mm"},
        {R"({"paper_size":"58mm","paper":{"size":"80mm"}})", 576, 48, "80mm"},
        {R"({"paper":{"size":"A4"}})", 576, 48, "A4"},
        {R"({"paper":{"size":"58mm","print_width_dots":500.9}})", 500, 41, "58mm"},
        {R"({"paper":{"print_width_dots":"400"}})", 576, 48, "80mm"},
        // Widths no printer has fall back to the paper's own width.
        {R"({"paper":{"print_width_dots":0}})", 576, 48, "80mm"},
        {R"({"paper":{"print_width_dots":1e12}})", 576, 48, "80mm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto d = def(c.json);
        EXPECT_EQ(d.printWidthDots(), c.dots);
        EXPECT_EQ(d.charsPerLine(), c.chars);
        EXPECT_EQ(d.paperSize(), c.size);
    }
}

TEST(PrintDefinitionTest, MarginsFallBackPerSide) {
    // The string "7" is not read as a number, so top takes the default of 3 while left keeps its
    // 5.
    auto m = def(R"({"paper":{"margins_mm":{"left":5,"top":"7"}}})").marginsMm();
    EXPECT_EQ(m.left, 5);
    EXPECT_EQ(m.top, 3);
    EXPECT_EQ(m.right, 3);
    EXPECT_EQ(m.bottom, 3);
    m = def(R"({"paper":{"margins_mm":"5"}})").marginsMm();
    // Margins that are not a map give four defaults: 4 * 3 = 12.
    EXPECT_EQ(m.left + m.right + m.top + m.bottom, 12);
}

// Font names are trimmed and matched without regard to case, and come back in their canonical
// spelling. An unlisted or missing font gives the default family, while font() reports an empty
// name as no font at all.
TEST(PrintDefinitionTest, FontAndRenderMode) {
    EXPECT_EQ(def(R"({"font":"  cairo "})").fontFamily(), "Cairo");
    EXPECT_EQ(def(R"({"font":"noto naskh arabic"})").fontFamily(), "Noto Naskh Arabic");
    EXPECT_EQ(def(R"({"font":"Comic"})").fontFamily(), "IBM Plex Sans Arabic");
    EXPECT_EQ(def(R"({"font":""})").font(), std::nullopt);
    EXPECT_EQ(def(R"({})").fontFamily(), "IBM Plex Sans Arabic");
    EXPECT_EQ(def(R"({"render_mode":"  TEXT "})").renderMode(), "text");
    EXPECT_EQ(def(R"({})").renderMode(), "image");
}

TEST(PrintDefinitionTest, RowLabels) {
    const PrintJson none = PrintJson::object();
    EXPECT_EQ(def("{}", "he").rowLabel(none, "grand_total", true), "סה\"כ");
    // With no language in the definition, the last argument decides between Arabic (true) and
    // English (false).
    EXPECT_EQ(def("{}").rowLabel(none, "grand_total", false), "Total");
    EXPECT_EQ(def("{}").rowLabel(none, "grand_total", true), "الإجمالي");
    // A language that is set but has no labels of its own gives Arabic, even though the flag here
    // is false.
    EXPECT_EQ(def("{}", "fr").rowLabel(none, "change", false), "الباقي");
    // A key with no known label prints as the key itself.
    EXPECT_EQ(def("{}", "en").rowLabel(none, "loyalty_points", false), "loyalty_points");
    // A blank override is ignored; a non-blank one is used exactly as written, outer spaces
    // included.
    EXPECT_EQ(def("{}", "en").rowLabel(PrintJson{{"grand_total", "   "}}, "grand_total", false), "Total");
    EXPECT_EQ(def("{}", "en").rowLabel(PrintJson{{"grand_total", " Due "}}, "grand_total", false), " Due ");
}

TEST(PrintDefinitionTest, TotalRowsSkipMissingVariablesAndEmphasise) {
    const auto d = def("{}", "en");
    // A row may be a plain key or a map with a key. Of the five entries, the empty one and the one
    // without a variable are dropped, leaving three.
    const PrintJson block = PrintJson::parse(
        R"({"rows":["subtotal",{"key":"tax_amount"},"","missing","grand_total"],
            "labels":{"subtotal":"Sum {{doc.currency}}"},"emphasize":true})");
    const PrintJson vars = PrintJson::parse(
        R"({"subtotal":"10.00","tax_amount":"1.50","grand_total":"11.50","doc":{"currency":"ILS"}})");
    auto rows = totalRows(d, block, vars, false, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "Sum ILS");
    EXPECT_EQ(rows[1].label, "VAT");
    EXPECT_EQ(rows[1].value, "1.50");
    // A plain true for emphasize marks grand_total only, not every row.
    EXPECT_FALSE(rows[1].emphasized);
    EXPECT_TRUE(rows[2].emphasized);
    // The text renderer prints labels unfilled.
    EXPECT_EQ(totalRows(d, block, vars, false, false)[0].label, "Sum {{doc.currency}}");
    // An emphasised key other than grand_total.
    const PrintJson byKey = PrintJson::parse(R"({"rows":["subtotal","grand_total"],"emphasize":"subtotal"})");
    // Naming a key replaces the default choice, so grand_total loses its emphasis here.
    rows = totalRows(d, byKey, vars, false, true);
    EXPECT_TRUE(rows[0].emphasized);
    EXPECT_FALSE(rows[1].emphasized);
}

}  // namespace
}  // namespace kelu
