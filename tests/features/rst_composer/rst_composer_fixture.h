// The composer as a waiter meets it at the hub till of the demo restaurant (the floor's fixture),
// with the parts to drive it: a tap on a tile, the option picker and the dialogs it opens, and a
// gateway between the composer and the hub that can lose a command's answer after the hub ran it
// or refuse a command once before it gets there.
#pragma once

#include "../rst_floor/rst_floor_fixture.h"
#include "../../presentation/kit/shown_top_level.h"
#include "rst_composer_steps.h"

#include "features/rst_composer/order_composer.h"
#include "features/rst_composer/rst_menu_grid.h"
#include "features/rst_composer/rst_menu_model.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/domain/rst_exception.h"
#include "shell/restaurant/restaurant_services.h"
#include "support/raw_printer_stand_in.h"

#include "features/rst_composer/rst_choice_chip.h"

#include <QLineEdit>
#include <QListView>

namespace kelu {

// Passes everything to the hub's gateway; records each command that reached the hub with its key.
class FlakyGateway : public RstGateway {
public:
    explicit FlakyGateway(RstGateway &inner) : _inner(inner) {
        connect(&inner, &RstGateway::changes, this, &RstGateway::changes);
    }
    std::vector<std::pair<QString, QString>> reached;
    // The next command of this name runs on the hub, but its answer is lost on the way back.
    QString loseAnswerOf;
    // The next command of this name is refused before it reaches the hub.
    QString refuseOnce;

    QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> version,
                           std::optional<QString> key) override {
        if (command == refuseOnce) {
            refuseOnce.clear();
            throw RstException(RstError::notAuthorized, std::string("manage_delivery"));
        }
        QCoro::Task<Json> sending = _inner.send(command, std::move(payload), version, key);
        Json result = co_await std::move(sending);
        reached.emplace_back(command, key.value_or(QString()));
        if (command == loseAnswerOf) {
            loseAnswerOf.clear();
            throw RstException(RstError::hubUnavailable, std::string("answer lost"));
        }
        co_return result;
    }
    QCoro::Task<Json> floor() override { return _inner.floor(); }
    QCoro::Task<std::optional<Json>> sessionDetail(QString s) override { return _inner.sessionDetail(std::move(s)); }
    QCoro::Task<std::optional<Json>> orderDetail(QString o) override { return _inner.orderDetail(std::move(o)); }
    QCoro::Task<Json> openCounterOrders() override { return _inner.openCounterOrders(); }
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> station) override { return _inner.openTickets(station); }
    QCoro::Task<Json> readyQueueNumbers() override { return _inner.readyQueueNumbers(); }
    QCoro::Task<Json> pendingQrRequests() override { return _inner.pendingQrRequests(); }
    QCoro::Task<Json> reservationsOn(QDateTime day) override { return _inner.reservationsOn(std::move(day)); }
    QCoro::Task<Json> openDeliveries() override { return _inner.openDeliveries(); }
    QCoro::Task<Json> staffWithPin() override { return _inner.staffWithPin(); }
    QCoro::Task<QString> pinChallenge() override { return _inner.pinChallenge(); }

    int count(const QString &command) const {
        return int(std::count_if(reached.begin(), reached.end(), [&](const auto &c) { return c.first == command; }));
    }

private:
    RstGateway &_inner;
};

class RstComposerTest : public RstFloorTest {
protected:
    static void press(QWidget *button) { ASSERT_TRUE(pressEnabled(button)); }
    // The composer's parts as the shell gives them, over another gateway when one is given.
    RstComposerDeps composerDeps(ApprovingGateway *over = nullptr) {
        RstComposerDeps deps;
        deps.gateway = over ? over : &gateway();
        deps.config = &hub().configRepository();
        deps.products = shell->services().productRepository.get();
        RestaurantServices *rst = &hub();
        deps.actor = [rst] { return rst->currentActor(); };
        deps.currency = [] { return QStringLiteral("₪"); };
        return deps;
    }
    // A composer of its own over the floor, once it has read the menu.
    OrderComposer *pushComposer(RstComposerOrder order, ApprovingGateway *over = nullptr) {
        auto *composer = new OrderComposer(composerDeps(over), std::move(order));
        stack()->push(composer);
        EXPECT_TRUE(eventually([&] { return composer->loaded() && composer->productLoads() > 0; }));
        return composer;
    }
    OrderComposer *composerShown() {
        EXPECT_TRUE(eventually([&] { return top<OrderComposer>() && top<OrderComposer>()->productLoads() > 0; }));
        return top<OrderComposer>();
    }
    // A tap on the tile of the product, once the group of the chip is shown.
    void tapTile(OrderComposer *composer, std::int64_t groupId, const QString &productId) {
        tapMenuTile(composer, groupId, productId);
    }
    template <typename T>
    T *dialogShown() {
        T *shown = nullptr;
        EXPECT_TRUE(eventually([&] { return (shown = shownTopLevel<T>()) != nullptr; }));
        return shown;
    }
    // Each station prints to a raw printer stand-in of its own.
    void printStationsTo(const testing::RawPrinterStandIn &kitchen, const testing::RawPrinterStandIn &bar) {
        const auto printer = [](const testing::RawPrinterStandIn &p) {
            return Json{{"type", "network"}, {"host", "127.0.0.1"}, {"port", p.port()}};
        };
        finish(hub().configRepository().applyStations(Json::array(
            {{{"id", 1}, {"name", "المطبخ"}, {"name_en", "Kitchen"}, {"output", "PRINTER"}, {"printer_json", printer(kitchen)}},
             {{"id", 2}, {"name", "البار"}, {"name_en", "Bar"}, {"output", "PRINTER"}, {"printer_json", printer(bar)},
              {"fallback_station_id", 1}}})));
    }
};

}  // namespace kelu
