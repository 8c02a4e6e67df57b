// What the floor and session screens are given: the device's restaurant parts, the acting staff
// member and the ways out of the restaurant. The shell fills it from its restaurant services; a
// part a LAN terminal has no use for is null there (the engine's settings and restore, the LAN
// hub's device count).
#pragma once

#include "data/network/api_response.h"
#include "restaurant/domain/rst_actor.h"
#include "restaurant/shift/rst_shift_state.h"

#include "core/utils/observable.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kelu {

class AppDatabase;
class ApprovingGateway;
class LanHubRuntime;
class RstConfigRepository;
class RstEngine;
class RstOutboxSender;
class RstPrintQueue;

struct RstFloorDeps {
    ApprovingGateway *gateway = nullptr;
    RstConfigRepository *config = nullptr;
    // The cash shift as the strip shows it, and its refresh.
    const Observable<RstShiftState> *shiftState = nullptr;
    std::function<void()> refreshShift;
    // The hub's shift flow a tap on the strip runs over the given screen (open a shift, or show
    // the open one and close it there); none on a LAN terminal, whose shift is the hub's.
    std::function<QCoro::Task<void>(QWidget *context)> openShift;
    // The hub's own parts; null on a LAN terminal.
    RstEngine *engine = nullptr;
    LanHubRuntime *hubRuntime = nullptr;
    // The device's outbox and kitchen print queue, for the sync and printer indicators.
    RstOutboxSender *outbox = nullptr;
    RstPrintQueue *printQueue = nullptr;
    AppDatabase *db = nullptr;
    std::function<QCoro::Task<nlohmann::ordered_json>(QString ticketUuid)> tickets;
    // Whether this device is a LAN terminal (the hub is elsewhere).
    bool remote = false;
    // The acting staff member, asked at every use.
    std::function<RstActor()> actor;
    // The configuration pull the floor asks for when it starts (none: no pull).
    std::function<QCoro::Task<void>()> refreshConfig;
    // The cloud's open state ("/hub/open-state"); none when the device has no account.
    std::function<QCoro::Task<std::optional<ApiResponse>>()> fetchOpenState;
    // The store's currency symbol, the company and the signed-in cashier's name.
    std::function<QString()> currency;
    // Tells when the store's configuration (its currency) changed; none: it never does.
    const ObservableSignals *storeChanged = nullptr;
    std::function<QString()> company;
    std::function<QString()> user;

    // Ways out: sign-out (hub only), the retail till, the POS settings and back to the services
    // hub; an absent one is not offered.
    std::function<void()> onLogout;
    std::function<void()> onRetail;
    std::function<void()> onSettings;
    std::function<void()> onHub;
    // Switches the app's language (the app builds its screens again).
    std::function<void(const QString &code)> setLanguage;
    // The restaurant's screens that other folders build, by name: "incoming" (the QR inbox),
    // "reservations", "deliveries", "kitchen" (the kitchen display), "devices" (the hub's LAN
    // devices), "map" (the floor-map editor), "reports", "live" (the live monitor),
    // "rst_settings", a bill's "checkout?..." and a new order's "composer?...". Each comes with
    // its back control. A name without a screen (none given) opens nothing.
    std::function<QWidget *(const QString &name)> page;
};

}  // namespace kelu
