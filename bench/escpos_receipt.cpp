// Rendering an 80 mm receipt of 40 sold lines to ESC/POS raster bytes (aim: under 50 ms), and a
// 3,000-line one with the peak memory its rendering takes.
#include "data/services/printing/escpos_renderer.h"
#include "support/resident_memory.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <QCoro/QCoroTask>

#include <string>

namespace kelu {

namespace {

// Measures how long a JSON print definition and JSON variables take to become printer bytes, and
// how far peak memory rises for a long receipt. Both benchmarks create the GUI application, parse
// the definition and build the variables before the timed loop, then block on the renderer's
// coroutine in each iteration. The application's argument variables are static because Qt keeps
// referring to them, and the platform variable has to be set before construction, when Qt picks
// its platform plugin.
QGuiApplication &app() {
    static int argc = 1;
    static char name[] = "bench_escpos_receipt";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static application would end after Qt's own thread storage, at exit.
    static QGuiApplication *instance = new QGuiApplication(argc, argv);
    return *instance;
}

kelu::PrintJson receiptVars(int lines = 40) {
    kelu::PrintJson items = kelu::PrintJson::array();
    // Names alternate between Arabic and Latin text. Index 7 gives quantity 7 % 5 + 1 = 3 and
    // total "17.50"; the subtotal, tax and grand total below are fixed text and do not follow the
    // line count.
    for (int i = 0; i < lines; ++i)
        items.push_back({{"name", i % 2 ? "حليب طازج كامل الدسم " + std::to_string(i) : "Arabic coffee " + std::to_string(i)},
                         {"qty", std::to_string(i % 5 + 1)},
                         {"total", std::to_string(10 + i) + ".50"}});
    return {{"store", {{"name", "سوبرماركت كيلو"}, {"phone", "0599 123 456"}}},
            {"doc", {{"title", "فاتورة مبيعات"}, {"number", "S-1A2B-0042"}}},
            {"items", items},
            {"subtotal", "1180.00"},
            {"tax_amount", "177.00"},
            {"grand_total", "1357.00"},
            {"qr", {{"zatca", "AQ1LZWx1IE1hcmtldAIPMzAwMDAwMDAwMDAwMDAz"}}}};
}

// The column keys match the fields of each item in receiptVars and the totals rows its top-level
// keys, so a rename has to be made in both places.
const char *kDefinition = R"({"paper":{"size":"80mm"},"blocks":[
  {"type":"store_header","lines":["{{store.name}}","{{store.phone}}"],"align":"center","bold":true},
  {"type":"doc_title","text":"{{doc.title}}","size":"double","align":"center"},
  {"type":"meta","rows":[{"label":"رقم الفاتورة","value":"{{doc.number}}"}]},
  {"type":"divider"},
  {"type":"items_table","columns":[{"key":"name","header":"الصنف"},{"key":"qty","header":"الكمية","width":6},
                                   {"key":"total","header":"المجموع","width":9}]},
  {"type":"divider"},
  {"type":"totals","rows":["subtotal","tax_amount","grand_total"],"emphasize":true},
  {"type":"qr"},
  {"type":"cut"}]})";

void BM_EscPosReceipt80mm(benchmark::State &state) {
    app();
    const auto definition = kelu::PrintDefinition::fromJsonString(std::string(kDefinition), "ar");
    const kelu::PrintJson vars = receiptVars();
    const kelu::EscPosRenderer renderer;
    for (auto _ : state) {
        auto bytes = QCoro::waitFor(renderer.render(definition, true, vars));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EscPosReceipt80mm)->Unit(benchmark::kMillisecond);

// A receipt far taller than one drawing band: memory should grow with the band, not the page.
void BM_EscPosLongReceipt(benchmark::State &state) {
    app();
    const auto definition = kelu::PrintDefinition::fromJsonString(std::string(kDefinition), "ar");
    const kelu::PrintJson vars = receiptVars(int(state.range(0)));
    const kelu::EscPosRenderer renderer;
    long peakGrowthKb = 0;
    size_t bytesOut = 0;
    for (auto _ : state) {
        // Reset first, then read the baseline: a higher peak left by setup or an earlier iteration
        // would otherwise hide this one's growth. The output is still alive at the second reading,
        // so it counts too.
        resetPeakResident();
        const long before = residentKb("VmHWM");
        auto bytes = QCoro::waitFor(renderer.render(definition, true, vars));
        bytesOut = bytes.size();
        peakGrowthKb = std::max(peakGrowthKb, residentKb("VmHWM") - before);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["peak_growth_MB"] = double(peakGrowthKb) / 1024.0;
    state.counters["job_MB"] = double(bytesOut) / (1024.0 * 1024.0);
}
BENCHMARK(BM_EscPosLongReceipt)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kelu
