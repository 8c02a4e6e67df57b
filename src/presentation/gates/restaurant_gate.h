// RestaurantGate and DeviceGate: the pages of "/restaurant" (this till as the restaurant hub)
// and "/device" (a restaurant LAN terminal). Until this program carries the restaurant's
// screens they show the gates' error view saying so, with a retry and, at the restaurant gate
// of an account that offers more than the restaurant, the way home. A LAN terminal's gate offers
// its reset: the enrolment is forgotten, the terminal mode ends and the session starts again.
#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <string>

namespace kelu {

class AppSession;
class GateView;

struct RestaurantGateActions {
    std::function<void(const std::string &location)> go;
    std::function<void()> quit;  // leaves the program
};

class RestaurantGate : public QWidget {
    Q_OBJECT
public:
    RestaurantGate(const AppSession *session, RestaurantGateActions actions, QWidget *parent = nullptr);

    void open();
    // The restaurant is the whole program for this user: the session opens the restaurant and
    // has exactly one service.
    static bool isHome(const AppSession *session);
    // The system back action: out of the program for a restaurant-only user, else home.
    void back();
    GateView *view() const { return _view; }

private:
    const bool _home;
    RestaurantGateActions _actions;
    GateView *_view;
};

struct DeviceGateActions {
    // Forgets the LAN enrolment of this computer.
    std::function<QCoro::Task<void>()> forget;
    // Ends the terminal mode and starts the session again (the router follows).
    std::function<void()> leaveTerminal;
};

class TaskLauncher;

class DeviceGate : public QWidget {
    Q_OBJECT
public:
    explicit DeviceGate(DeviceGateActions actions = {}, QWidget *parent = nullptr);
    void open();
    // Forgets the enrolment, then, while the gate is still shown, leaves the terminal mode.
    void reset();
    GateView *view() const { return _view; }

private:
    DeviceGateActions _actions;
    GateView *_view;
    TaskLauncher *_launcher;
};

}  // namespace kelu
