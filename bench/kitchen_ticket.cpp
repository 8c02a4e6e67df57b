// Kitchen tickets of ten items rendered to ESC/POS bytes: the code-page text form and the
// 576-dot picture (drawn, converted to one bit per dot and wrapped in raster bands). Reports
// tickets per second.
#include "support/wait_outcome.h"

#include "restaurant/print/kitchen_ticket_image_renderer.h"
#include "restaurant/print/kitchen_ticket_renderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QGuiApplication &app() {
    static int argc = 1;
    static char name[] = "bench_kitchen_ticket";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static application would end after Qt's own thread storage, at exit.
    static QGuiApplication *instance = new QGuiApplication(argc, argv);
    return *instance;
}

Json tenItemTicket() {
    Json items = Json::array();
    for (int i = 0; i < 10; ++i) {
        items.push_back({{"name", "برجر لحم مشوي " + std::to_string(i + 1)},
                         {"name_en", "Grilled burger " + std::to_string(i + 1)},
                         {"qty", 1 + i % 3},
                         {"takeaway", i % 4 == 0},
                         {"note", i % 3 == 0 ? "بدون بصل" : ""},
                         {"options", Json::array({{{"value_label", "كبير"}}, {{"value_label", "حار"}}})}});
    }
    return Json{{"kind", "NEW"}, {"ticket_no", 41}, {"display_number", 112}, {"table_numbers", {"7"}},
                {"order_note", "بسرعة"}, {"items", items}};
}

void BM_KitchenTicketText(benchmark::State &state) {
    const Json ticket = tenItemTicket();
    const KitchenTicketRenderer renderer(22, 42);
    for (auto _ : state) {
        auto bytes = renderer.render(ticket, "ar", false, "المطبخ", std::nullopt, "12:30");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["tickets_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KitchenTicketText);

void BM_KitchenTicketImage576(benchmark::State &state) {
    app();
    const Json ticket = tenItemTicket();
    const KitchenTicketImageRenderer renderer(576, QStringLiteral("IBM Plex Sans Arabic"));
    for (auto _ : state) {
        auto bytes = await(renderer.render(ticket, "ar", false, "المطبخ", std::nullopt, "12:30"));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["tickets_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KitchenTicketImage576)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace kelu
