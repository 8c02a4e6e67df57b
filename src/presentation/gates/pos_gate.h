// PosGate: the page of "/pos". It opens a POS session for the signed-in user on this device
// (registering the device when needed), showing the preparing view meanwhile and the error view
// with a retry when it fails, then hands over to the till. It also decides how the till is
// left: back to the services hub (releasing the POS session) when the account offers more than
// the till, else out of the program.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

namespace kelu {

class AppSession;
class AuthService;
class GateView;
class TaskLauncher;

struct PosGateActions {
    std::function<void(const std::string &location)> go;  // replaces the current location
    std::function<void()> logout;                          // signs out (the router follows)
    std::function<void()> quit;                            // leaves the program
    // The till page shown once the session is open (the gate takes it).
    std::function<QWidget *()> till;
};

class PosGate : public QWidget {
    Q_OBJECT
public:
    PosGate(AuthService &auth, const AppSession *session, PosGateActions actions, QWidget *parent = nullptr);

    // Opens the POS session again (the first time when the gate is made).
    void open();
    // Whether the account offers more than the till: several services, or the restaurant.
    static bool multi(const AppSession *session);
    // multi() of the session the gate was made for.
    bool offersMore() const { return _multi; }
    // Tells the server the till is left (without waiting, errors ignored) and goes to the hub.
    void leaveToHub();
    // What the system back action does at the gate.
    void back();

    GateView *view() const { return _view; }
    // The account's inventory flag as the last successful opening found it.
    bool inventoryEnabled() const { return _inventoryEnabled; }

private:
    AuthService &_auth;
    const bool _multi;
    const bool _inventory;
    PosGateActions _actions;
    GateView *_view;
    TaskLauncher *_launcher;
    bool _inventoryEnabled = false;
};

}  // namespace kelu
