// DeliveriesPage: the dispatch board of the open delivery orders, oldest first: the order's
// number in a circle, the customer and mobile, the address (or "no address") and the stage, the
// driver button on the hub only (it says that no drivers can be listed), and "next stage", which
// moves the order one stage on (NEW, CONFIRMED, PREPARING, READY_FOR_DELIVERY, ASSIGNED,
// OUT_FOR_DELIVERY, DELIVERED); an order at the last stage or at an unknown one does not move.
// Every change notice, each move and the failure view's retry read the list again (the first read
// and the retry show the running bar, the others keep the list until their answer); a failed read
// shows the failure view in place of the list.
#pragma once

#include "features/rst_desk/desk_page.h"
#include "features/rst_desk/rst_desk_deps.h"
#include "restaurant/rst_call_results.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelu {

class LanStrings;

// The stage after this one; none for the last stage and for a text that is no stage.
std::optional<QString> deliveryNextStage(const QString &stage);

class DeliveriesPage : public DeskPage {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit DeliveriesPage(RstDeskDeps deps, QWidget *parent = nullptr);

    const std::vector<RstOpenDelivery> &deliveries() const { return _list; }
    // The last read's failure text; none after a read that ended well.
    std::optional<QString> failure() const;
    std::vector<QWidget *> cards() const { return _cards; }

    // Reads the list again; what shows stays until the answer.
    void load();
    // The failure view's retry: loading again.
    void retry();
    void advance(const QString &orderUuid);

signals:
    void acted();

private:
    QCoro::Task<void> _advance(QString orderUuid, RstDeliveryStage next);
    bool _show(const Json &answer);
    void _redraw();
    QWidget *_card(const RstOpenDelivery &delivery);

    RstDeskDeps _deps;
    const LanStrings &_strings;
    std::vector<RstOpenDelivery> _list;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    std::vector<QWidget *> _cards;
};

}  // namespace kelu
