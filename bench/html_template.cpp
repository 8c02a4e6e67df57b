// Filling an HTML receipt template of 1,000 sold lines (aim: under 10 ms).
#include "domain/printing/html_template.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelu {

namespace {

// Times the filling of one HTML receipt template from JSON variables. The variables are built once
// before the loop, so an iteration covers the fill and the release of its result, not the making
// of the data. The template and the variables are tied only by key names, which have to change
// together.
kelu::PrintJson receiptVars(int lines) {
    kelu::PrintJson items = kelu::PrintJson::array();
    // Index 4 gives quantity "5", price "7.5", total "14.5" and discount "0"; every third line
    // from index 0 has discount "1.5" instead. The ampersand in the even lines' names is a
    // character HTML text has to escape.
    for (int i = 0; i < lines; ++i)
        items.push_back({{"name", i % 2 ? "حليب طازج كامل الدسم " + std::to_string(i) : "Arabic coffee & tea " + std::to_string(i)},
                         {"qty", std::to_string(i % 5 + 1)},
                         {"price", std::to_string(3 + i % 7) + ".5"},
                         {"total", std::to_string(10 + i) + ".5"},
                         {"discount", i % 3 ? "0" : "1.5"}});
    return {{"store", {{"name", "سوبرماركت كيلو"}, {"phone", "0599 123 456"}, {"vat_number", "300000000000003"}}},
            {"doc", {{"title", "فاتورة مبيعات"}, {"number", "S-1A2B-0042"}, {"date", "2026-05-06 10:42"}}},
            {"items", items},
            {"payments", kelu::PrintJson::array({{{"method", "cash"}, {"amount", "1000"}}})},
            {"subtotal", "11180"},
            {"tax_amount", "1677"},
            {"grand_total", "12857"}};
}

// Inside the items and payments sections the names are fields of the current entry; discount is
// both a section and the value printed within it.
const char *kTemplate = R"(<html><body dir="rtl"><h1>{{store.name}}</h1><p>{{store.phone}} · {{store.vat_number}}</p>
<h2>{{doc.title}} {{doc.number}}</h2><p>{{doc.date}}</p><table>
{{#items}}<tr><td>{{name}}</td><td>{{qty}} × {{price}}</td><td>{{total}}</td>{{#discount}}<td>-{{discount}}</td>{{/discount}}</tr>
{{/items}}</table>
{{#payments}}<p>{{method}}: {{amount}}</p>{{/payments}}
<p>{{subtotal}}</p><p>{{tax_amount}}</p><p><b>{{grand_total}}</b></p>
<qr size="160">{{store.vat_number}}|{{doc.number}}|{{grand_total}}</qr></body></html>)";

void BM_FillReceipt1000Lines(benchmark::State &state) {
    const kelu::PrintJson vars = receiptVars(1000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const kelu::HtmlFillResult out = kelu::fillHtmlTemplate(kTemplate, vars);
        // The input is the same each time, so the last size kept stands for one receipt, not a
        // sum.
        bytes = out.html.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_FillReceipt1000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kelu
