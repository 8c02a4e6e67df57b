/*
 * Fills a restaurant tenant with reservations for today and guest requests waiting in its QR
 * queue. The reservations are assigned as a whole, while the queue is appended to, so a second
 * call would leave three reservations but four queued requests.
 */
#include "support/demo_tenant_rst_desk.h"

#include "support/tenant_routes_restaurant.h"

#include <QDateTime>

namespace kelu {

namespace {

// Today at the hour and minute in local time, as the cloud writes it (UTC).
std::string demoDeskTonight(int hour, int minute) {
    // The day is read at each call, so the reservations fall on the day the program runs. On a
    // machine three hours ahead of UTC, 19:30 becomes 16:30 with the UTC mark.
    const QDateTime at(QDate::currentDate(), QTime(hour, minute), Qt::LocalTime);
    return at.toUTC().toString(Qt::ISODate).toStdString();
}

}  // namespace

void addDemoRestaurantDesk(RestaurantTenant &tenant) {
    // A reservation without a table or phone keeps the key with null, while a missing note has no
    // key at all.
    tenant.reservations = Json::array({
        {{"uuid", "5a1e0b7c-2d3f-4e60-8a91-b2c3d4e5f601"}, {"customer_name", "نور الحلبي"}, {"phone", "0521234567"},
         {"reserved_at", demoDeskTonight(19, 30)}, {"guest_count", 4}, {"table_id", nullptr}, {"status", "BOOKED"},
         {"note", "عيد ميلاد"}, {"source", "ONLINE"}, {"version", 1}},
        {{"uuid", "6b2f1c8d-3e40-4f71-9ba2-c3d4e5f60712"}, {"customer_name", "Omar Haddad"}, {"phone", "0547654321"},
         {"reserved_at", demoDeskTonight(20, 15)}, {"guest_count", 2}, {"table_id", 103}, {"status", "CONFIRMED"},
         {"source", "ONLINE"}, {"version", 1}},
        {{"uuid", "7c302d9e-4f51-4082-acb3-d4e5f6071823"}, {"customer_name", "عائلة الخطيب"}, {"phone", nullptr},
         {"reserved_at", demoDeskTonight(21, 0)}, {"guest_count", 9}, {"table_id", nullptr}, {"status", "BOOKED"},
         {"source", "ONLINE"}, {"version", 1}}});
    // The leading 1 and 2 are fixed rather than counted from the queue.
    tenant.qrQueue.push_back(
        {1, Json{{"uuid", "8d413eaf-5062-4193-bdc4-e5f607182934"},
                 {"kind", "ORDER"},
                 {"table_id", 104},
                 {"note", "بدون بصل لو سمحتم"},
                 {"items", Json::array({{{"item_id", 2}, {"name", "متبل"}, {"name_en", "Moutabal"}, {"qty", 2}, {"unit_price", 18}},
                                        {{"item_id", 3}, {"name", "فلافل"}, {"name_en", "Falafel"}, {"qty", 1},
                                         {"unit_price", 15}, {"note", "مقرمشة"}},
                                        {{"item_id", 4}, {"name", "كبة مقلية"}, {"name_en", "Fried kibbeh"}, {"qty", 3}, {"unit_price", 24}}})}}});
    // A waiter call has neither items nor a note.
    tenant.qrQueue.push_back({2, Json{{"uuid", "9e524fb0-6173-42a4-8ed5-f60718293a45"}, {"kind", "CALL_WAITER"}, {"table_id", 107}}});
}

}  // namespace kelu
