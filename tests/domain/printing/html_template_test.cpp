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

std::string fill(const std::string &html) { return fillHtmlTemplate(html, kVars); }

TEST(HtmlTemplateTest, ListSectionsRepeatWithTheOuterScopeVisible) {
    EXPECT_EQ(fill("{{#items}}[{{name}} x{{qty}} @ {{store.name}}]{{/items}} {{name}}"),
              "[Tea x2 @ Kelu &amp; Sons][&lt;b&gt;Cake&lt;/b&gt; x1 @ Kelu &amp; Sons] outer");
    EXPECT_EQ(fill("{{#tags}}<{{name}}>{{/tags}}"), "<outer><outer><outer>");
    EXPECT_EQ(fill("{{# items }}-{{/ items }}"), "--");
}

TEST(HtmlTemplateTest, ConditionSections) {
    struct Case {
        const char *path;
        bool shown;
    };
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
    EXPECT_EQ(fill("{{#items}}open {{name}}"), "{{#items}}open outer");
    EXPECT_EQ(fill("stray {{/items}}"), "stray {{/items}}");
    EXPECT_EQ(fill("{{#yes}}1{{#yes}}2{{/yes}}3{{/yes}}"), "1{{#yes}}23{{/yes}}");
    // Nesting through different paths.
    EXPECT_EQ(fill("{{#yes}}{{#items}}{{qty}}{{/items}}{{/yes}}"), "21");
    // Section condition is the raw value, placeholders the escaped one.
    EXPECT_EQ(fill("{{#items}}{{#name}}{{name}};{{/name}}{{/items}}"), "Tea;&lt;b&gt;Cake&lt;/b&gt;;");
}

TEST(HtmlTemplateTest, EveryMergedValueIsEscaped) {
    const PrintJson vars = {{"v", "<script>alert(\"x\" & 'y')</script>"}};
    EXPECT_EQ(fillHtmlTemplate("<p title=\"{{v}}\">{{v}}</p>", vars),
              "<p title=\"&lt;script&gt;alert(&quot;x&quot; &amp; &#39;y&#39;)&lt;/script&gt;\">"
              "&lt;script&gt;alert(&quot;x&quot; &amp; &#39;y&#39;)&lt;/script&gt;</p>");
}

int viewBox(const std::string &html) {
    std::smatch m;
    if (!std::regex_search(html, m, std::regex("viewBox=\"0 0 (\\d+) (\\d+)\""))) return -1;
    EXPECT_EQ(m[1], m[2]);
    return std::stoi(m[1]);
}

TEST(HtmlTemplateTest, QrElements) {
    const std::string out = fill("<p>x</p><qr size=\"200\">{{store.name}}</qr><p>y</p>");
    EXPECT_EQ(viewBox(out), 200);
    EXPECT_EQ(out.rfind("<p>x</p><div style=\"display:flex;justify-content:center;margin:6px 0;\"><svg", 0), 0u);
    EXPECT_NE(out.find("</svg></div><p>y</p>"), std::string::npos);
    // The code carries the ampersand itself, not its entity: same symbol as the raw text.
    const auto direct = QrCode::encode("Kelu & Sons");
    ASSERT_TRUE(direct);
    const std::string svg = direct->toSvg(200);
    EXPECT_NE(out.find(svg), std::string::npos);

    EXPECT_EQ(viewBox(fill("<qr size=200>x</qr>")), 200);
    EXPECT_EQ(viewBox(fill("<QR SIZE = \"64\">x</QR>")), 64);
    EXPECT_EQ(viewBox(fill("<qr size='200'>x</qr>")), 120);
    EXPECT_EQ(viewBox(fill("<qr>x</qr>")), 120);
    EXPECT_EQ(fill("a<qr size=\"50\">  </qr>b"), "ab");
    EXPECT_EQ(fill("a<qr>{{missing}}</qr>b"), "ab");
    // Too long for any QR symbol: the element vanishes.
    EXPECT_EQ(fillHtmlTemplate("a<qr>" + std::string(8000, '9') + "</qr>b", kVars), "ab");
}

}  // namespace
}  // namespace kelu
