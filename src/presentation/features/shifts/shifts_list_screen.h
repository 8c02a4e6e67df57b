// The back office's ShiftsListScreen: the store's POS sessions as the server holds them, newest
// first, 25 a page, filtered by status (all, open, closed). A row opens the session's detail
// route; with the update right a floating button (and Ctrl+N) opens a new session. Without the
// view right only the lock message shows.
#pragma once

#include "core/session/app_session.h"
#include "data/models/sales/pos_session_row.h"
#include "presentation/features/shifts/open_session_dialog.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QPushButton;

namespace kelu {

class PagedListController;
class PagedListView;
class TaskLauncher;

// The texts and colours a session row shows, by role.
namespace SessionRowRole {
enum : int {
    title = Qt::UserRole + 1,  // SessionTexts::sessionNumber, then sessionCashier ("Session #12 · cashier 7")
    opened,                    // SessionTexts::openedAt ("Opened: 2026/03/04 — 10:00")
    closed,                    // SessionTexts::closedAt, empty while none
    sales,                     // SessionTexts::invoicesAndSales ("5 invoices · 100.00 ₪")
    cash,                      // the cash amount
    cashCaption,               // SessionTexts::expectedInDrawer / countedWord
    overShort,                 // the over/short amount, empty when none shows
    overShortWord,             // SessionTexts::surplusWord / shortageWord, empty when none shows
    overShortColour,           // QColor
    status,                    // the chip's label
    statusColour,              // QColor
    sessionId,                 // qlonglong
};
}
QVariant sessionRowData(const rest::PosSessionRow &session, int role);

class ShiftsListScreen : public QWidget {
    Q_OBJECT
public:
    // go: opens a back-office route.
    ShiftsListScreen(std::optional<AppSession> session, OpenSessionApis apis, std::function<void(const std::string &)> go,
                     QWidget *parent = nullptr);

    // none: all; "open" or "closed".
    void setFilter(std::optional<QString> status);
    const std::optional<QString> &filter() const { return _filter; }
    QCoro::Task<void> openSession();

    bool allowed() const { return _list != nullptr; }
    PagedListView *list() const { return _list; }
    QPushButton *openButton() const { return _open; }  // null without the update right
    QButtonGroup *segments() const { return _segments; }

private:
    std::optional<AppSession> _session;
    OpenSessionApis _apis;
    std::function<void(const std::string &)> _go;
    std::optional<QString> _filter;
    TaskLauncher *_tasks;
    PagedListController *_controller = nullptr;
    PagedListView *_list = nullptr;
    QPushButton *_open = nullptr;
    QButtonGroup *_segments = nullptr;
};

// The centred lock message of the session screens without the view right.
QWidget *sessionsLockedView();

}  // namespace kelu
