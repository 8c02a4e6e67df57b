// The fixed texts of kitchen tickets, in English and Arabic; every language but English (Hebrew
// included) prints the Arabic ones.
#pragma once

#include <string>

namespace kelu {

struct KitchenTicketLabels {
    const char *addition;
    const char *cancel;
    const char *reprint;
    const char *table;
    const char *order;
    const char *waiter;
    const char *seat;
    const char *note;
    const char *dineIn;
    const char *takeaway;
    const char *delivery;
    const char *counter;

    static const KitchenTicketLabels &of(const std::string &lang);
};

}  // namespace kelu
