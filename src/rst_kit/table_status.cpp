#include "rst_kit/table_status.h"

#include "core/theme/rst_colors.h"

namespace kelu {

namespace {

struct StatusLook {
    const char *status;
    QColor colour;
    RstIcon icon;
};

constexpr StatusLook kLooks[] = {
    {"AVAILABLE", RstColor::green, RstIcon::checkCircle},
    {"OCCUPIED", RstColor::orange, RstIcon::people},
    {"ORDERING", RstColor::darkOrange, RstIcon::restaurantMenu},
    {"WAITING_PAYMENT", RstColor::amber, RstIcon::receiptLong},
    {"CHECKOUT", RstColor::purple, RstIcon::payments},
    {"CLEANING", RstColor::cyan, RstIcon::cleaning},
    {"RESERVED", RstColor::pink, RstIcon::eventAvailable},
};

const StatusLook *lookOf(const QString &status) {
    for (const StatusLook &look : kLooks)
        if (status == QLatin1String(look.status)) return &look;
    return nullptr;
}

}  // namespace

QColor tableStatusColor(const QString &status) {
    const StatusLook *look = lookOf(status);
    return look ? look->colour : RstColor::grey;
}

RstIcon tableStatusIcon(const QString &status) {
    const StatusLook *look = lookOf(status);
    return look ? look->icon : RstIcon::block;
}

}  // namespace kelu
