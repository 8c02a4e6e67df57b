// The floor map keeps each card in view drawn and draws a card again only when its look changed.
// After every change a person can cause (a table seated, its bill growing, a reservation falling
// due, the theme turning dark, a scroll away and back, a zoom in layout mode) the kept map must
// show exactly what a map drawn afresh from the same tables shows: never a stale card.
#include "features/rst_floor/rst_floor_map.h"

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kelu {

namespace {

const RstStrings &english() { return RstStrings::of(QStringLiteral("en")); }
const QString currency = QStringLiteral("₪");

std::vector<RstFloorTable> tables(int count, bool placed) {
    std::vector<RstFloorTable> out;
    for (int n = 1; n <= count; ++n) {
        RstFloorTable t;
        t.id = n;
        t.number = QString::number(n);
        t.capacity = 2 + n % 4;
        t.status = RstTableStatus::available;
        t.shape = n % 3 == 0 ? RstTableShape::round : RstTableShape::rect;
        if (placed) {
            t.x = 20 + 130 * ((n - 1) % 6);
            t.y = 20 + 110 * ((n - 1) / 6);
            t.w = 110;
            t.h = 90;
            t.rotation = n == 5 ? 30 : 0;
        }
        out.push_back(t);
    }
    return out;
}

// A map in a themed window of its own.
struct ShownMap {
    QWidget host;
    RstFloorMap *map = new RstFloorMap({});

    explicit ShownMap(bool dark) {
        theme(dark);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(map);
        host.resize(900, 600);
        host.show();
    }
    void theme(bool dark) {
        const AppLanguage language(AppLanguage::en);
        (dark ? AppTheme::dark(language) : AppTheme::light(language)).applyTo(&host);
    }
    void show(const std::vector<RstFloorTable> &list) { map->setTables(list, QString(), currency, english()); }
    QImage picture() const { return map->grab().toImage(); }
};

void wheel(RstFloorMap *map, int delta) {
    const QPointF at(300, 200);
    QWheelEvent event(at, map->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &event);
}

struct Step {
    const char *what;
    std::function<void(std::vector<RstFloorTable> &)> change; // to the tables
    bool dark = false;
    std::function<void(RstFloorMap *)> move;                  // to the view, on both maps
};

void expectNoStaleCard(bool placed, const std::vector<Step> &steps) {
    std::vector<RstFloorTable> list = tables(40, placed);
    ShownMap kept(false);
    kept.show(list);
    ASSERT_EQ(kept.map->layoutMode(), placed);
    kept.picture();
    std::vector<std::function<void(RstFloorMap *)>> moves;
    bool dark = false;
    for (const Step &step : steps) {
        if (step.change) step.change(list);
        if (step.dark != dark) kept.theme(dark = step.dark);
        kept.show(list);
        if (step.move) {
            step.move(kept.map);
            moves.push_back(step.move);
        }
        const QImage shown = kept.picture();
        ShownMap fresh(step.dark);
        fresh.show(list);
        for (const auto &move : moves) move(fresh.map);
        EXPECT_TRUE(shown == fresh.picture()) << step.what;
    }
}

void seat(RstFloorTable &t, double total) {
    t.status = RstTableStatus::occupied;
    t.sessionUuid = QStringLiteral("s%1").arg(t.id);
    t.guestCount = 3;
    t.total = total;
}

}  // namespace

TEST(RstFloorMapDrawing, AKeptGridShowsWhatAFreshOneShowsAfterEveryChange) {
    expectNoStaleCard(false, {
        {"a table is seated", [](auto &list) { seat(list[1], 80.5); }},
        {"its bill grows and a dish is ready", [](auto &list) { list[1].total = 95; list[1].hasReady = true; }},
        {"a reservation falls due", [](auto &list) {
             list[3].status = RstTableStatus::reserved;
             list[3].reservationUuid = QStringLiteral("r4");
             list[3].reservationName = QStringLiteral("Noor");
             list[3].reservedAt = QStringLiteral("2026-12-16T19:05:00");
         }},
        {"the theme turns dark", {}, true},
        {"scrolled to the end", {}, true, [](RstFloorMap *map) { wheel(map, -2400); }},
        {"and back to the top", {}, true, [](RstFloorMap *map) { wheel(map, 2400); }},
        {"a table is freed in the dark", [](auto &list) { list[1] = tables(2, false)[1]; }, true},
    });
}

TEST(RstFloorMapDrawing, AKeptLayoutShowsWhatAFreshOneShowsAfterZoomAndChanges) {
    expectNoStaleCard(true, {
        {"zoomed in", {}, false, [](RstFloorMap *map) { wheel(map, 240); }},
        {"a table and the turned one are seated", [](auto &list) { seat(list[0], 12); seat(list[4], 30); }},
        {"zoomed out again", {}, false, [](RstFloorMap *map) { wheel(map, -360); }},
    });
}

}  // namespace kelu
