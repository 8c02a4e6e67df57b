// ErpShell: the frame of every back-office page. From 1000 px wide a menu bar (the application
// menu and one menu per section of the session's menu) stands above the page, which is centred
// and at most 1400 px wide; narrower, a slim bar with the menu button opens the drawer and the
// page takes the full width. The menus are the back office's menu of the rows it is built with.
// Logging out asks first.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolButton;

namespace kelu {

class AppDrawer;
class BackOfficeRows;
class Breakpoint;
struct AppSession;

struct ErpShellActions {
    std::function<void(const std::string &route)> go;
    std::function<void()> logout;  // after the user confirmed
};

class ErpShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMenuBarFrom = 1000;
    static constexpr int kMaxPageWidth = 1400;

    ErpShell(const BackOfficeRows &rows, const AppSession *session, std::string accountHost, std::string location,
             QWidget *page, ErpShellActions actions, QWidget *parent = nullptr);

    bool wide() const;
    QMenuBar *menuBar() const { return _menuBar; }
    QToolButton *leadingButton() const { return _leading; }
    AppDrawer *drawer() const { return _drawer; }
    QWidget *page() const { return _page; }
    // What the page scrolls in when it is taller than the window.
    QScrollArea *pageScroll() const { return _pageScroll; }
    void openDrawer();
    void closeDrawer();
    // Whether this page lies over another that going back returns to.
    bool canGoBack() const;
    QToolButton *backButton() const { return _back; }
    // Asks the pages whether they may go, then asks before signing out; signs out only on
    // confirmation.
    void confirmLogout();
    // Whether a section's menu holds the current location.
    static bool sectionActive(const std::vector<std::string> &routes, const std::string &location);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool _popBack();
    void _go(const std::string &route);
    void _askLogout();
    void _updateLeading();
    void _buildMenuBar(const BackOfficeRows &rows, const AppSession *session);
    void _addEntry(QMenu *menu, const QString &label, const std::string &route);
    void _layout(bool wide);

    std::string _accountHost;
    std::string _location;
    ErpShellActions _actions;
    QMenuBar *_menuBar;
    QWidget *_narrowBar;
    QToolButton *_leading;
    QToolButton *_back;
    QWidget *_page;
    QWidget *_pageBox;
    QScrollArea *_pageScroll = nullptr;
    AppDrawer *_drawer;
    QWidget *_scrim;
    Breakpoint *_breakpoint = nullptr;
};

}  // namespace kelu
