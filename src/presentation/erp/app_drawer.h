// AppDrawer: the back-office menu as a side panel: a teal header with the user and the account
// host, the services entry, every section's items under its label, the app settings entry and
// the logout entry (the sections are the back office's menu of `rows`, read while the drawer is
// built). The entry of the current location is highlighted; choosing it only closes the drawer,
// any other entry closes it and asks to go to its route.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QListWidget;
class QListWidgetItem;

namespace kelu {

class BackOfficeRows;
struct AppSession;

class AppDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    AppDrawer(const BackOfficeRows &rows, const AppSession *session, const std::string &accountHost,
              const std::string &location, QWidget *parent = nullptr);
    QListWidget *list() const { return _list; }
    // The row of a route, or null.
    QListWidgetItem *entryFor(const std::string &route) const;
    // Shows `scrim` over the whole parent and the drawer on the parent's start side above it.
    void openOver(QWidget *scrim);

signals:
    void closeRequested();
    void goRequested(const QString &route);
    void logoutRequested();

private:
    QListWidget *_list;
    std::string _location;
};

}  // namespace kelu
