/*
 * Keeps colour and icon together in one table, searched by status. The text overloads turn their
 * text into a status and call the enum ones, so both forms give the same look.
 */
#include "rst_kit/table_status.h"

#include "core/theme/rst_colors.h"

namespace kelu {

namespace {

struct StatusLook {
    RstTableStatus status;
    QColor colour;
    RstIcon icon;
};

// A status without a row here gets the grey block from the functions below, so a new status needs
// a row to look different.
constexpr StatusLook kLooks[] = {
    {RstTableStatus::available, RstColor::green, RstIcon::checkCircle},
    {RstTableStatus::occupied, RstColor::orange, RstIcon::people},
    {RstTableStatus::ordering, RstColor::darkOrange, RstIcon::restaurantMenu},
    {RstTableStatus::waitingPayment, RstColor::amber, RstIcon::receiptLong},
    {RstTableStatus::checkout, RstColor::purple, RstIcon::payments},
    {RstTableStatus::cleaning, RstColor::cyan, RstIcon::cleaning},
    {RstTableStatus::reserved, RstColor::pink, RstIcon::eventAvailable},
};

// Returns a pointer into the static table, or null when the status has no row; callers must test
// it.
const StatusLook *lookOf(RstTableStatus status) {
    for (const StatusLook &look : kLooks)
        if (status == look.status) return &look;
    return nullptr;
}

}  // namespace

QColor tableStatusColor(RstTableStatus status) {
    const StatusLook *look = lookOf(status);
    return look ? look->colour : RstColor::grey;
}

RstIcon tableStatusIcon(RstTableStatus status) {
    const StatusLook *look = lookOf(status);
    return look ? look->icon : RstIcon::block;
}

QColor tableStatusColor(const QString &status) { return tableStatusColor(rstTableStatusOf(status)); }

RstIcon tableStatusIcon(const QString &status) { return tableStatusIcon(rstTableStatusOf(status)); }

}  // namespace kelu
