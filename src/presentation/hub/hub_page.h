// HubPage: the home of an account with more than one place to work: a greeting header, the
// POS section, the most used back-office entries and the full menu in a drawer.
#pragma once

#include "presentation/hub/hub_content.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <string>
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace kelu {

class AppDrawer;
class BackOfficeRows;
class BusySpinner;
class TaskLauncher;

struct HubActions {
    std::function<void(const std::string &route)> replace;  // the gates
    std::function<void(const std::string &route)> push;     // everything else
    std::function<void()> logout;
    // Reads the session again (F5 and pulling the page down).
    std::function<QCoro::Task<void>()> refresh;
};

class HubPage : public QWidget {
    Q_OBJECT
public:
    // The shortcuts, the drawer and the app settings entry follow the back office's menu in
    // `rows`, which the screen keeps for its rebuilds.
    HubPage(const AppSession *session, std::shared_ptr<const BackOfficeRows> rows, std::string accountHost,
              HubActions actions, QWidget *parent = nullptr);

    const HubContent &content() const { return _content; }
    QLabel *subtitle() const { return _subtitle; }
    QPushButton *fullMenuButton() const { return _fullMenu; }  // null when not shown
    QToolButton *menuButton() const { return _menuButton; }    // null without a menu
    QPushButton *logoutButton() const { return _logout; }
    QToolButton *appSettingsButton() const { return _appSettings; }
    AppDrawer *drawer() const { return _drawer; }
    // The tile buttons of a route.
    QList<QToolButton *> tilesFor(const std::string &route) const;
    void openDrawer();
    // Builds the page again for a changed session.
    void rebuild(const AppSession *session);
    // Reads the session again; the page follows when it has changed.
    void refresh();
    bool refreshing() const { return _refreshing; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Enter presses the focused tile or button, as Space does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _focusFirstTile();
    void _build(const AppSession *session);
    void _open(const std::string &route);
    HubContent _content;
    std::shared_ptr<const BackOfficeRows> _rows;
    std::string _accountHost;
    HubActions _actions;
    TaskLauncher *_launcher;
    BusySpinner *_refreshSpinner = nullptr;
    bool _refreshing = false;
    QLabel *_subtitle = nullptr;
    QPushButton *_fullMenu = nullptr;
    QToolButton *_menuButton = nullptr;
    QPushButton *_logout = nullptr;
    QToolButton *_appSettings = nullptr;
    AppDrawer *_drawer = nullptr;
    QWidget *_scrim = nullptr;
    QList<QToolButton *> _tiles;
    std::map<QGridLayout *, std::vector<QToolButton *>> _flows;
};

}  // namespace kelu
