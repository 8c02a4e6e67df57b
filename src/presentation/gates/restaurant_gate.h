// RestaurantGate: the page of "/restaurant" (this till as the restaurant hub, or the device
// shell of a LAN terminal it finds enrolled).
//
// The restaurant gate shows its preparing view while its opening runs (the shell's: the POS
// session, the configuration pull, the enrolment question, the start of the restaurant
// services), then the page the opening leads to: the hub's page, the LAN terminal's page, or the
// error view with a retry and, for an account that offers more than the restaurant, the way home.
// Without an opening (a program built without the restaurant) it shows the error view.
#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <string>

namespace kelu {

class AppSession;
class GateView;

// What the restaurant's opening led to.
struct RestaurantOpening {
    enum class Kind {
        hub,        // the restaurant hub runs on this till
        terminal,   // this computer is a LAN terminal: its link runs
        deviceMode, // the cloud made this computer a LAN terminal just now (the router moves on)
        error,
    };
    Kind kind = Kind::hub;
    QString error;
    QString detail;
};

struct RestaurantGateActions {
    std::function<void(const std::string &location)> go;
    std::function<void()> quit;  // leaves the program
    // The opening; a failure it throws shows as the error view with the error's text.
    std::function<QCoro::Task<RestaurantOpening>()> open;
    // The page once open, by what the opening led to (the view takes it).
    std::function<QWidget *(RestaurantOpening::Kind kind)> page;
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
    void showOpening(const RestaurantOpening &opening);

    const bool _home;
    RestaurantGateActions _actions;
    GateView *_view;
    class TaskLauncher *_launcher;
};

}  // namespace kelu
