/*
 * Holds the two fixed label sets and picks one by language code.
 */
#include "restaurant/print/kitchen_ticket_labels.h"

namespace kelu {

namespace {

// The strings fill the struct by position, so both sets must follow the order of its fields.
const KitchenTicketLabels kEnglish{"ADDITION", "*** CANCEL ***", "COPY", "Table", "Order", "Waiter", "Seat",
                                   "Note", "Dine-in", "Takeaway", "Delivery", "Counter"};
const KitchenTicketLabels kArabic{"إضافة", "*** إلغاء ***", "نسخة", "طاولة", "طلب", "النادل", "مقعد",
                                  "ملاحظة", "صالة", "سفري", "توصيل", "كاونتر"};

}  // namespace

const KitchenTicketLabels &KitchenTicketLabels::of(const std::string &lang) {
    return lang == "en" ? kEnglish : kArabic;
}

}  // namespace kelu
