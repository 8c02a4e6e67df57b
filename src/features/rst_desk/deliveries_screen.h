// DeliveriesScreen: the dispatch board of the open delivery orders, oldest first: the order's
// number in a circle, the customer and mobile, the address (or "no address") and the stage, the
// driver button on the hub only (it says that no drivers can be listed), and "next stage", which
// moves the order one stage on (NEW, CONFIRMED, PREPARING, READY_FOR_DELIVERY, ASSIGNED,
// OUT_FOR_DELIVERY, DELIVERED); an order at the last stage or at an unknown one does not move.
// Every change notice, each move and the failure view's retry read the list again; a failed read
// shows the failure view in place of the list.
#pragma once

#include "features/rst_desk/rst_desk_deps.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace kelu {

class LanStrings;
class TaskLauncher;

// The stage after this one; none for the last stage and for a text that is no stage.
std::optional<QString> deliveryNextStage(const QString &stage);

class DeliveriesScreen : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit DeliveriesScreen(RstDeskDeps deps, QWidget *parent = nullptr);

    const std::vector<Json> &deliveries() const { return _list; }
    bool loading() const { return _loading; }
    int loads() const { return _loads; }
    // The last read's failure text; none after a read that ended well.
    const std::optional<QString> &failure() const { return _failure; }
    QWidget *failureView() const { return _failureView; }
    QLabel *emptyLabel() const { return _empty; }
    std::vector<QWidget *> cards() const { return _cards; }

    void load();
    // The failure view's retry: loading again.
    void retry();
    void advance(const QString &orderUuid);

signals:
    void loaded();
    void acted();

private:
    QCoro::Task<void> _advance(QString orderUuid, QString next);
    void _redraw();
    QWidget *_card(const Json &delivery);

    RstDeskDeps _deps;
    const LanStrings &_strings;
    std::vector<Json> _list;
    bool _loading = true;
    int _loads = 0;
    std::optional<QString> _failure;
    QProgressBar *_progress = nullptr;
    QWidget *_failureView = nullptr;
    QLabel *_failureText = nullptr;
    QLabel *_empty = nullptr;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    std::vector<QWidget *> _cards;
    TaskLauncher *_tasks = nullptr;
};

}  // namespace kelu
