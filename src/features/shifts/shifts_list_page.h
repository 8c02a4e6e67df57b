// The back office's ShiftsListPage: the store's POS sessions as the server holds them, newest
// first, 25 a page, filtered by status (all, open, closed), on the kit's list page. A row opens
// the session's detail route; with the update right the create button (and Ctrl+N) opens a new
// session. Without the view right only the lock message shows.
#pragma once

#include "core/session/app_session.h"
#include "data/models/sales/pos_session_row.h"
#include "features/shifts/open_session_dialog.h"
#include "presentation/kit/list_page.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelu {

// The texts and colours a session row shows, by role (numbered after the list page's own roles).
namespace SessionRowRole {
enum : int {
    title = Qt::UserRole + 32,  // SessionTexts::sessionNumber, then sessionCashier ("Session #12 · cashier 7")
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

class ShiftsListPage : public ListPage {
    Q_OBJECT
public:
    // go: opens a back-office route.
    ShiftsListPage(std::optional<AppSession> session, OpenSessionApis apis, std::function<void(const std::string &)> go,
                     QWidget *parent = nullptr);

    // Asks for a new session; the list loads again when one opened.
    QCoro::Task<void> openSession();

private:
    ShiftsListPage(std::optional<AppSession> session, OpenSessionApis apis, std::function<void(const std::string &)> go,
                     std::shared_ptr<QPointer<ShiftsListPage>> self, QWidget *parent);

    OpenSessionApis _apis;
};

}  // namespace kelu
