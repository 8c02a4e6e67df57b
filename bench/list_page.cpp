// A back-office list page, offscreen: one reply of 30 documents (the envelope's bytes as they
// arrive) until its rows are painted: parsed, read into rows, shown by the paged list and
// painted by the card row (aim: under 16 ms, one frame, at the median); and scrolling a list of
// 10,000 loaded rows by one wheel step until it is painted again (aim: under one frame a step).
// Each step draws the list's viewport into an image, the way the window's backing store gets
// it, so the delegate's painting of every visible row is in the figure.
#include "support/latency_percentiles.h"

#include "base/json/json_utils.h"
#include "base/money/money_format.h"
#include "core/utils/paginated.h"
#include "presentation/kit/list_page.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace kelu {

namespace {

QApplication &application() {
    static int argc = 1;
    static char name[] = "bench_list_page";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

struct DocRow {
    std::string number;
    std::string customer;
    std::string status;
    double total = 0;
    static DocRow fromJson(const Json &json) {
        return DocRow{asString(jsonField(json, "number")), asString(jsonField(json, "customer_name")),
                      asString(jsonField(json, "status")), asDouble(jsonField(json, "grand_total"))};
    }
};

QVariant present(const DocRow &row, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return QString::fromStdString(row.number);
    case ListRole::subtitle:
        return QString::fromStdString(row.customer) + QStringLiteral(" • ") + QString::fromStdString(MoneyFormat::format(row.total));
    case ListRole::chip: return row.status == "draft" ? QStringLiteral("مسودة") : QString();
    default: return {};
    }
}

QByteArray envelope(int rows, int page) {
    Json data = Json::array();
    for (int i = 0; i < rows; ++i) {
        data.push_back(Json{{"id", page * 1000 + i}, {"number", "INV-" + std::to_string(10000 + i)},
                            {"status", i % 5 == 0 ? "draft" : "posted"}, {"document_date", "2026-03-15"},
                            {"customer_name", "زبون رقم " + std::to_string(i)}, {"reference", "PO-77"},
                            {"grand_total", 120.5 + i}, {"settled_amount", 40.0}});
    }
    const Json body{{"success", true}, {"data", data},
                    {"pagination", {{"current_page", page}, {"per_page", rows}, {"total", rows * 40}, {"last_page", 40}}}};
    return QByteArray::fromStdString(body.dump());
}

QCoro::Task<Paginated<DocRow>> fromBytes(QByteArray bytes) {
    const Json body = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    co_return Paginated<DocRow>::fromBody(body, &DocRow::fromJson);
}

// Draws the viewport with every visible row into the canvas (sized as the viewport): the
// offscreen platform shows nothing, so a repaint alone may paint nothing at all.
void paint(QListView *view, QImage &canvas) {
    canvas.fill(Qt::white);
    view->viewport()->render(&canvas);
}

QImage canvasFor(QListView *view) {
    QImage canvas(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    return canvas;
}

// The rows the viewport shows, and whether the drawing holds anything but the background.
int visibleRows(QListView *view) {
    int rows = 0;
    for (int y = 0; y < view->viewport()->height(); y += 4) {
        const QModelIndex index = view->indexAt(QPoint(view->viewport()->width() / 2, y));
        if (index.isValid() && (rows == 0 || view->indexAt(QPoint(view->viewport()->width() / 2, y - 4)) != index)) ++rows;
    }
    return rows;
}

bool drewSomething(const QImage &canvas) {
    const QRgb background = canvas.pixel(0, 0);
    for (int y = 0; y < canvas.height(); y += 3) {
        for (int x = 0; x < canvas.width(); x += 3) {
            if (canvas.pixel(x, y) != background) return true;
        }
    }
    return false;
}

void BM_ReplyToPaintedRows(benchmark::State &state) {
    application();
    auto reply = std::make_shared<QByteArray>(envelope(30, 1));
    ListPageDecl decl;
    decl.page.title = QStringLiteral("الفواتير");
    decl.pageSize = 30;
    decl.load = ListRows::pages<DocRow>([reply](int, ListQuery) { return fromBytes(*reply); });
    decl.rows = ListRows::roles<DocRow>(&present);
    ListPage page(std::move(decl), std::nullopt, {});
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    QImage canvas = canvasFor(page.list()->list());
    std::vector<double> latencies;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        page.refresh();
        while (page.list()->model()->dataRows() < 30) QCoreApplication::processEvents();
        paint(page.list()->list(), canvas);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    if (!drewSomething(canvas)) state.SkipWithError("the rows were not painted");
    state.counters["rows_painted"] = visibleRows(page.list()->list());
    reportLatencyPercentiles(state, latencies);
}
BENCHMARK(BM_ReplyToPaintedRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ScrollTenThousandRows(benchmark::State &state) {
    application();
    ListPageDecl decl;
    decl.page.title = QStringLiteral("الفواتير");
    decl.load = ListRows::whole<DocRow>([]() -> QCoro::Task<std::vector<DocRow>> {
        const QByteArray bytes = envelope(10'000, 1);
        Paginated<DocRow> page = co_await fromBytes(bytes);
        co_return std::move(page.data);
    });
    decl.rows = ListRows::roles<DocRow>(&present);
    ListPage page(std::move(decl), std::nullopt, {});
    page.resize(1100, 900);
    page.show();
    while (page.list()->model()->dataRows() < 10'000) QCoreApplication::processEvents();
    QListView *view = page.list()->list();
    QScrollBar *bar = view->verticalScrollBar();
    QImage canvas = canvasFor(view);
    paint(view, canvas);
    if (!drewSomething(canvas)) state.SkipWithError("the rows were not painted");
    const int rows = visibleRows(view);
    std::vector<double> latencies;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int next = bar->value() + bar->singleStep() * 3;
        bar->setValue(next > bar->maximum() ? 0 : next);
        paint(view, canvas);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rows_painted"] = rows;
    reportLatencyPercentiles(state, latencies);
}
BENCHMARK(BM_ScrollTenThousandRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

}  // namespace kelu
