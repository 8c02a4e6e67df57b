/*
 * Checks how HTML templates are filled from JSON variables: placeholders, sections that repeat
 * over lists or act as conditions, and qr elements that become inline SVG. Most tests compare the
 * output for the shared variables in kVars through fill(), which drops the status; tests on limits
 * and hostile-looking values call fillHtmlTemplate() directly to see it. The cases also fix what
 * happens to malformed sections, which stay in the output as text, and to oversized results, which
 * come back empty with a status.
 */
#include "domain/printing/html_template.h"

#include "domain/printing/qr_code.h"

#include <gtest/gtest.h>

#include <regex>

namespace kelu {
namespace {

const PrintJson kVars = PrintJson::parse(R"({
  "store": {"name": "Kelu & Sons"},
  "name": "outer",
  "items": [{"name": "Tea", "qty": "2"}, {"name": "<b>Cake</b>", "qty": "1"}],
  "tags": ["a", "b", "c"],
  "zero": 0, "zero_text": "0", "empty": "", "no": false, "yes": true, "half": 0.5, "text": "x",
  "doc": {"number": "S-1"}
})");

std::string fill(const std::string &html) { return fillHtmlTemplate(html, kVars).html; }

TEST(HtmlTemplateTest, ListSectionsRepeatWithTheOuterScopeVisible) {
    // Each item hides the outer "name" while its body is filled, and store.name is still found
    // outside the item. After the closing tag "name" is the outer one again.
    EXPECT_EQ(fill("{{#items}}[{{name}} x{{qty}} @ {{store.name}}]{{/items}} {{name}}"),
              "[Tea x2 @ Kelu &amp; Sons][&lt;b&gt;Cake&lt;/b&gt; x1 @ Kelu &amp; Sons] outer");
    // The elements of "tags" are plain strings and bring no keys, so the body repeats three times
    // and "name" resolves to the outer value.
    EXPECT_EQ(fill("{{#tags}}<{{name}}>{{/tags}}"), "<outer><outer><outer>");
    EXPECT_EQ(fill("{{# items }}-{{/ items }}"), "--");
}

TEST(HtmlTemplateTest, ConditionSections) {
    struct Case {
        const char *path;
        bool shown;
    };
    // The text "0" counts as false just like the number, and a path that does not exist hides the
    // section without an error. Any other value here shows the body once, including 0.5 and a map.
    const Case cases[] = {{"zero", false}, {"zero_text", false}, {"empty", false}, {"no", false},
                          {"missing.path", false}, {"half", true}, {"yes", true}, {"text", true}, {"doc", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const std::string t = std::string("a{{#") + c.path + "}}B{{/" + c.path + "}}c";
        EXPECT_EQ(fill(t), c.shown ? "aBc" : "ac");
    }
    // A map does not become a scope: its keys still need the full path.
    EXPECT_EQ(fill("{{#doc}}[{{number}}|{{doc.number}}]{{/doc}}"), "[|S-1]");
}

TEST(HtmlTemplateTest, MalformedSectionsStayAsWritten) {
    // An opening tag without a partner is kept as text, but the placeholders after it are still
    // filled.
    EXPECT_EQ(fill("{{#items}}open {{name}}"), "{{#items}}open outer");
    EXPECT_EQ(fill("stray {{/items}}"), "stray {{/items}}");
    // A section ends at the first closing tag with its path. The outer body is therefore
    // "1{{#yes}}2", whose inner tag has no partner left and stays, and the last closing tag stays
    // as a stray one.
    EXPECT_EQ(fill("{{#yes}}1{{#yes}}2{{/yes}}3{{/yes}}"), "1{{#yes}}23{{/yes}}");
    // Nesting through different paths.
    EXPECT_EQ(fill("{{#yes}}{{#items}}{{qty}}{{/items}}{{/yes}}"), "21");
    // Section condition is the raw value, placeholders the escaped one.
    EXPECT_EQ(fill("{{#items}}{{#name}}{{name}};{{/name}}{{/items}}"), "Tea;&lt;b&gt;Cake&lt;/b&gt;;");
}

TEST(HtmlTemplateTest, EveryMergedValueIsEscaped) {
    const PrintJson vars = {{"v", "<script>alert(\"x\" & 'y')</script>"}};
    // The same escaping serves attribute values and element text, which is why both quote
    // characters are replaced as well.
    EXPECT_EQ(fillHtmlTemplate("<p title=\"{{v}}\">{{v}}</p>", vars).html,
              "<p title=\"&lt;script&gt;alert(&quot;x&quot; &amp; &#39;y&#39;)&lt;/script&gt;\">"
              "&lt;script&gt;alert(&quot;x&quot; &amp; &#39;y&#39;)&lt;/script&gt;</p>");
}

// Returns the side length of the first SVG in the text, or -1 when there is none, so a missing
// code fails the comparison in the caller.
int viewBox(const std::string &html) {
    std::smatch m;
    if (!std::regex_search(html, m, std::regex("viewBox=\"0 0 (\\d+) (\\d+)\""))) return -1;
    EXPECT_EQ(m[1], m[2]);
    return std::stoi(m[1]);
}

TEST(HtmlTemplateTest, QrElements) {
    const std::string out = fill("<p>x</p><qr size=\"200\">{{store.name}}</qr><p>y</p>");
    EXPECT_EQ(viewBox(out), 200);
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // "starts with".
    EXPECT_EQ(out.rfind("<p>x</p><div style=\"display:flex;justify-content:center;margin:6px 0;\"><svg", 0), 0u);
    EXPECT_NE(out.find("</svg></div><p>y</p>"), std::string::npos);
    // The code carries the ampersand itself, not its entity: same symbol as the raw text.
    const auto direct = QrCode::encode("Kelu & Sons");
    // Stops the test here on failure, because the result is dereferenced next.
    ASSERT_TRUE(direct);
    const std::string svg = direct->toSvg(200);
    EXPECT_NE(out.find(svg), std::string::npos);

    // The size may be bare or in double quotes, with any letter case and spaces around the equals
    // sign. In single quotes it is not recognised and the default of 120 applies, as it does
    // without a size.
    EXPECT_EQ(viewBox(fill("<qr size=200>x</qr>")), 200);
    EXPECT_EQ(viewBox(fill("<QR SIZE = \"64\">x</QR>")), 64);
    EXPECT_EQ(viewBox(fill("<qr size='200'>x</qr>")), 120);
    EXPECT_EQ(viewBox(fill("<qr>x</qr>")), 120);
    // Content that is blank, as written or after filling, removes the element together with its
    // wrapper.
    EXPECT_EQ(fill("a<qr size=\"50\">  </qr>b"), "ab");
    EXPECT_EQ(fill("a<qr>{{missing}}</qr>b"), "ab");
    // Too long for any QR symbol: the element vanishes.
    EXPECT_EQ(fill("a<qr>" + std::string(8000, '9') + "</qr>b"), "ab");
}

// Values merged into the document are never read again as template text, at any depth.
TEST(HtmlTemplateTest, MergedValuesAreNeverTemplateText) {
    // The values are themselves valid template text. A second pass over merged output would print
    // the secret or expand the list again, so the expected results keep the braces exactly as they
    // are in the data.
    const PrintJson vars = PrintJson::parse(R"({
      "secret": "TOPSECRET", "store": {"name": "{{secret}}"},
      "items": [{"name": "{{secret}}"}, {"name": "{{#items}}x{{/items}}"}, {"name": "{{store.name}}"}]
    })");
    struct Case {
        const char *html;
        const char *want;
    };
    const Case cases[] = {
        {"{{#items}}[{{name}}]{{/items}}", "[{{secret}}][{{#items}}x{{/items}}][{{store.name}}]"},
        {"{{store.name}}", "{{secret}}"},
        {"{{#store}}{{store.name}}{{/store}}", "{{secret}}"},
        {"{{#items}}{{#name}}({{name}}){{/name}}{{/items}}", "({{secret}})({{#items}}x{{/items}})({{store.name}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        const HtmlFillResult out = fillHtmlTemplate(c.html, vars);
        EXPECT_EQ(out.status, HtmlFillResult::ok);
        EXPECT_EQ(out.html, c.want);
        EXPECT_EQ(out.html.find("TOPSECRET"), std::string::npos);
    }
}

PrintJson numberedItems(std::size_t count) {
    PrintJson items = PrintJson::array();
    for (std::size_t i = 0; i < count; ++i) items.push_back({{"name", "item " + std::to_string(i)}, {"qty", "1"}});
    return items;
}

// Large inputs fill in time proportional to what they write; sections over different lists nest,
// inner items hiding outer keys only inside their own body.
TEST(HtmlTemplateTest, LargeAndNestedInputs) {
    for (const std::size_t count : {std::size_t{1000}, std::size_t{16000}}) {
        SCOPED_TRACE(count);
        const PrintJson vars = {{"store", {{"name", "S"}}}, {"items", numberedItems(count)}};
        const HtmlFillResult out = fillHtmlTemplate("{{#items}}<tr><td>{{name}}</td><td>{{qty}}</td><td>"
                                                    "{{store.name}}</td></tr>{{/items}}",
                                                    vars);
        ASSERT_EQ(out.status, HtmlFillResult::ok);
        EXPECT_EQ(out.html.rfind("<tr><td>item 0</td><td>1</td><td>S</td></tr>", 0), 0u);
        // The last item is numbered count - 1; finding it shows that the list was not cut short.
        EXPECT_NE(out.html.find("<td>item " + std::to_string(count - 1) + "</td>"), std::string::npos);
    }

    const PrintJson vars = PrintJson::parse(R"({
      "name": "top", "rows": [{"name": "r1", "cells": [{"v": "a"}, {"v": "b", "name": "cell"}]},
                              {"name": "r2", "cells": [{"v": "c"}]}],
      "tags": ["x", "y"]
    })");
    // In row r1 the first cell has no name, so the row's name shows through: "a", "r1", then one
    // dot per tag. The second cell has its own name and gives "bcell..". After the rows, "name" is
    // "top" again.
    EXPECT_EQ(fillHtmlTemplate("{{#rows}}{{name}}:{{#cells}}{{v}}{{name}}{{#tags}}.{{/tags}}{{/cells}};{{/rows}}{{name}}",
                               vars)
                  .html,
              "r1:ar1..bcell..;r2:cr2..;top");

    // Many unclosed opening tags: each stays as written, in time linear in the template.
    std::string unclosed;
    // The remainder cycles through 100 paths, so each unclosed path occurs 200 times.
    for (int i = 0; i < 20000; ++i) unclosed += "{{#p" + std::to_string(i % 100) + "}}{{name}}";
    const HtmlFillResult open = fillHtmlTemplate(unclosed, vars);
    ASSERT_EQ(open.status, HtmlFillResult::ok);
    // Each {{name}} shrinks from 8 characters to the 3 of "top", and the opening tags keep their
    // length, so the output is 5 characters shorter per round.
    EXPECT_EQ(open.html.size(), unclosed.size() + 20000 * (3 - 8));
}

// A document that would grow past the limit fails as a whole instead of being cut.
TEST(HtmlTemplateTest, OutputIsCapped) {
    // The list starts with 0, a value that would hide a condition section. List elements are not
    // tested that way, so all 40 give a body.
    PrintJson list = PrintJson::array();
    for (int i = 0; i < 40; ++i) list.push_back(i);
    const PrintJson vars = {{"a", list}, {"b", list}, {"c", list}, {"d", list}, {"e", list}};
    struct Case {
        std::string html;
        std::size_t limit;
        HtmlFillResult::Status want;
    };
    // The last two cases share one template that writes 40 * 40 * 10 = 16000 bytes, and their
    // limits lie on either side of that size.
    const Case cases[] = {
        // 40^5 bodies of 10 bytes: about 1 GB of output.
        {"{{#a}}{{#b}}{{#c}}{{#d}}{{#e}}0123456789{{/e}}{{/d}}{{/c}}{{/b}}{{/a}}", kMaxFilledHtmlBytes,
         HtmlFillResult::tooLarge},
        // 40^5 visits of a body that writes nothing is bounded too.
        {"{{#a}}{{#b}}{{#c}}{{#d}}{{#e}}{{missing}}{{/e}}{{/d}}{{/c}}{{/b}}{{/a}}", kMaxFilledHtmlBytes,
         HtmlFillResult::tooLarge},
        {"{{#a}}{{#b}}0123456789{{/b}}{{/a}}", 100000, HtmlFillResult::ok},
        {"{{#a}}{{#b}}0123456789{{/b}}{{/a}}", 10000, HtmlFillResult::tooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        const HtmlFillResult out = fillHtmlTemplate(c.html, vars, c.limit);
        EXPECT_EQ(out.status, c.want);
        if (c.want == HtmlFillResult::tooLarge) EXPECT_TRUE(out.html.empty());
        else EXPECT_EQ(out.html.size(), 16000u);
    }
}

}  // namespace
}  // namespace kelu
