// The checkout as a cashier meets it: the program at the hub till of the demo restaurant, a table
// with an order, its session screen and from there the checkout, over the hub's real engine, with
// the raw printer stand-in as the till's receipt printer.
#pragma once

#include "../rst_floor/rst_floor_fixture.h"

#include "../../presentation/kit/shown_top_level.h"

#include "support/raw_printer_stand_in.h"

#include "features/rst_checkout/rst_checkout_pages.h"
#include "features/rst_checkout/rst_checkout_page.h"
#include "features/rst_checkout/rst_checkout_tiles.h"
#include "rst_kit/rst_big_button.h"

#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "presentation/kit/snackbar.h"
#include "restaurant/data/rst_json.h"

#include <QAbstractButton>
#include <QLabel>

namespace kelu {

class RstCheckoutTest : public RstFloorTest {
protected:
    using Json = nlohmann::ordered_json;

    testing::RawPrinterStandIn printer;

    // The floor with the stand-in as the receipt printer.
    RstFloorPage *openTill() {
        RstFloorPage *floor = openFloor();
        finish(shell->services().storage->savePrinter(printer.address(), QStringLiteral("Counter"), QStringLiteral("network")));
        waitForMenu();
        return floor;
    }
    // A table session with the items given as {product id, seat} pairs, sent to the kitchen.
    QString seatTable(std::int64_t tableId, const std::vector<std::pair<const char *, int>> &items, int guests = 2) {
        const Json session = send("OPEN_SESSION", Json{{"table_id", tableId}, {"guest_count", guests}});
        const QString uuid = QString::fromStdString(session["uuid"].get<std::string>());
        Json lines = Json::array();
        for (const auto &[product, seat] : items) {
            Json line = {{"product_id", product}, {"qty", 1}};
            if (seat > 0) line["seat_no"] = seat;
            lines.push_back(line);
        }
        send("CREATE_ORDER", Json{{"session_uuid", uuid.toStdString()}, {"send", true}, {"items", lines}});
        return uuid;
    }
    // From the floor: the table's session screen, then its checkout once it has read the bill.
    RstCheckoutPage *checkoutOf(const QString &tableNumber) {
        tapTable(tableNumber);
        RstSessionPage *session = sessionShown();
        if (!session) return nullptr;
        EXPECT_TRUE(eventually([&] { return session->action(QStringLiteral("checkout")) != nullptr; }));
        click(session->action(QStringLiteral("checkout")));
        RstCheckoutPage *screen = nullptr;
        EXPECT_TRUE(eventually([&] {
            screen = top<RstCheckoutPage>();
            return screen && screen->detail() && screen->part(QStringLiteral("rstPay"));
        }));
        // Once the checkout has started and the screen has read the bill it answered.
        EXPECT_TRUE(eventually([&] {
            return screen->detail()->session.state() == RstSessionState::checkout &&
                   screen->reloadsStarted() >= 2;
        }));
        return screen;
    }
    // A checkout of the session's bill of its own, over another gateway, pushed over the floor.
    RstCheckoutPage *pushCheckout(ApprovingGateway &over, const QString &session, const QString &title = {}) {
        RstCheckoutDeps deps;
        deps.gateway = &over;
        RestaurantServices *services = &hub();
        deps.actor = [services] { return services->currentActor(); };
        RstCheckoutTarget target;
        target.sessionUuid = session;
        target.title = title;
        auto *screen = qobject_cast<RstCheckoutPage *>(features::rst_checkout::checkoutScreen(deps, target));
        EXPECT_NE(screen, nullptr);
        if (screen) stack()->push(screen);
        return screen;
    }
    static void click(QWidget *widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Keys typed on the screen as a cashier types them.
    static void type(RstCheckoutPage *screen, const QString &keys) {
        for (const QChar c : keys) QTest::keyClick(screen, c.toLatin1());
    }
    static void enter(RstCheckoutPage *screen) { QTest::keyClick(screen, Qt::Key_Return); }
    // The message showing at the bottom of the window ("" when none).
    QString snack() const {
        Snackbar *bar = Snackbar::showingOn(&shell->window());
        return bar ? bar->message() : QString();
    }
    // One value of the till's database, as text.
    QString sql(const QString &query) {
        auto read = [query](DbConnection &c) {
            const db::SqlValue value = c.queryValue(query);
            if (const auto *text = std::get_if<QString>(&value)) return *text;
            if (const auto *whole = std::get_if<std::int64_t>(&value)) return QString::number(*whole);
            if (const auto *real = std::get_if<double>(&value)) return QString::number(*real);
            return QString();
        };
        return valueOf(shell->services().database->run(std::move(read)));
    }
};

}  // namespace kelu
