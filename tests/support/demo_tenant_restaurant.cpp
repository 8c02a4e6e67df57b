/*
 * Turns a fixed menu and floor plan into the JSON of a demo restaurant: its user, groups, catalog
 * and configuration. The parts are tied together by numbers alone. A dish's id is its place in
 * kMenu counted from 1 and a group's id its place in kGroups, and the stations, option groups and
 * unavailable items of the configuration refer to those ids. Moving a dish therefore shifts what
 * the configuration points at. Each function builds its result afresh and keeps no state between
 * calls.
 */
#include "support/demo_tenant_restaurant.h"

#include "support/demo_tenant.h"
#include "support/generated_catalog.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <array>
#include <string>

namespace kelu {

namespace {

struct Dish {
    const char *name;
    const char *nameEn;
    double price;
    int group;  // 1 starters, 2 grills, 3 salads, 4 drinks, 5 desserts
};

// The menu: 40 items in five groups.
constexpr std::array<Dish, 40> kMenu{{
    {"حمص", "Hummus", 18, 1},          {"متبل", "Moutabal", 18, 1},        {"فلافل", "Falafel", 15, 1},
    {"كبة مقلية", "Fried kibbeh", 24, 1}, {"سمبوسك", "Sambousek", 20, 1},  {"ورق عنب", "Stuffed vine leaves", 22, 1},
    {"محمرة", "Muhammara", 19, 1},      {"فول مدمس", "Foul", 16, 1},        {"شوربة عدس", "Lentil soup", 17, 1},
    {"جبنة مشوية", "Grilled cheese", 23, 1},
    {"شيش طاووق", "Shish tawook", 48, 2}, {"كباب", "Kebab", 52, 2},        {"ريش غنم", "Lamb chops", 78, 2},
    {"مشاوي مشكلة", "Mixed grill", 89, 2}, {"شاورما دجاج", "Chicken shawarma", 38, 2},
    {"شاورما لحمة", "Meat shawarma", 44, 2}, {"دجاج مسحب", "Chicken strips", 42, 2},
    {"سمك مشوي", "Grilled fish", 74, 2}, {"برجر", "Burger", 46, 2},       {"كفتة", "Kofta", 47, 2},
    {"تبولة", "Tabbouleh", 21, 3},      {"فتوش", "Fattoush", 21, 3},        {"سلطة يونانية", "Greek salad", 26, 3},
    {"سلطة خضراء", "Green salad", 18, 3}, {"سلطة الشمندر", "Beetroot salad", 20, 3},
    {"سلطة سيزر", "Caesar salad", 29, 3},
    {"عصير برتقال", "Orange juice", 16, 4}, {"ليموناضة بالنعنع", "Mint lemonade", 15, 4},
    {"قهوة عربية", "Arabic coffee", 9, 4}, {"شاي بالنعنع", "Mint tea", 8, 4}, {"مياه معدنية", "Water", 6, 4},
    {"مشروب غازي", "Soft drink", 9, 4},  {"عيران", "Ayran", 10, 4},        {"قهوة تركية", "Turkish coffee", 11, 4},
    {"كنافة", "Knafeh", 28, 5},         {"بقلاوة", "Baklava", 24, 5},       {"مهلبية", "Muhallabia", 18, 5},
    {"أم علي", "Om Ali", 26, 5},        {"بوظة عربية", "Arabic ice cream", 22, 5}, {"قطايف", "Qatayef", 25, 5},
}};

// A group's id is its index plus 1, and Dish::group uses that id: index 3 is group 4, the drinks.
// The order must therefore match the numbers in kMenu.
constexpr std::array<const char *, 5> kGroups{"مقبلات", "مشاوي", "سلطات", "مشروبات", "حلويات"};
// Read with the same index as kGroups, so both need the same order and length.
constexpr std::array<const char *, 5> kGroupsEn{"Starters", "Grills", "Salads", "Drinks", "Desserts"};

// Takes n from 1 to the size of kMenu; anything else reads outside the array. The unit id is 5000
// plus n, so dish 12 has unit 5012.
Json menuItem(int n) {
    const Dish &dish = kMenu[std::size_t(n - 1)];
    const int unitId = 5000 + n;
    return Json{{"id", n},
                {"name", dish.name},
                {"name_en", dish.nameEn},
                {"name_he", nullptr},
                {"group_id", dish.group},
                {"tax_rate", 17},
                {"track_stock", false},
                {"image_url", nullptr},
                {"barcodes", Json::array()},
                {"units", Json::array({{{"id", unitId}, {"name", "طبق"}, {"code", "PLT"}, {"factor", 1},
                                        {"is_default_sales", true}}})},
                {"prices", Json::array({{{"min_qty", 1}, {"price", dish.price}, {"item_unit_id", nullptr}}})},
                {"list_prices", Json::array()}};
}

// Makes a group of which one value at most can be picked; required only decides whether the
// minimum is 1 or 0. The id doubles as the sort key, so groups sort in the order they were made.
Json optionGroup(int id, int itemId, const char *name, const char *nameEn, bool required, Json values) {
    return Json{{"id", id},          {"item_id", itemId},        {"name", name},
                {"name_en", nameEn}, {"selection_type", "single"}, {"is_required", required},
                {"min_select", required ? 1 : 0}, {"max_select", 1}, {"sort", id}, {"is_active", true},
                {"values", std::move(values)}};
}

Json optionValue(int id, const char *label, const char *labelEn, double delta) {
    return Json{{"id", id}, {"label", label}, {"label_en", labelEn}, {"price_delta", delta}, {"sort", id}, {"is_active", true}};
}

}  // namespace

// Derives a 32-byte key from the PIN with PBKDF2 and writes the scheme, the iterations, the salt
// and a check value, parted by dollar signs. Base64 text holds no dollar sign, so the parts can be
// split again. The same PIN, salt and iterations give the same record.
QString demoPinRecord(const QString &pin, const QByteArray &salt, int iterations) {
    const QByteArray password = pin.toUtf8();
    // The buffer's size must equal the key length of 32 passed below, since that many bytes are
    // written into it.
    QByteArray key(32, '\0');
    PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                      int(salt.size()), iterations, EVP_sha256(), 32, reinterpret_cast<unsigned char *>(key.data()));
    // The record holds the SHA-256 of the key, not the key, so whoever checks a PIN has to derive
    // the key and hash it once more.
    const QByteArray check = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(check.toBase64()));
}

DeviceTenant::User demoRestaurantUser() {
    DeviceTenant::User user;
    user.username = QString::fromLatin1(DemoRestaurant::kUser);
    user.password = QStringLiteral("s3cret pass");
    user.name = QStringLiteral("ليلى");
    // kCashierId is also the user_id of the MANAGER row in demoRestaurantConfig, which ties this
    // account to its PIN.
    user.cashier = Json{{"id", DemoRestaurant::kCashierId}, {"name", "ليلى"},      {"username", DemoRestaurant::kUser},
                        {"type", 1},                        {"is_admin", true},     {"can_return", true},
                        {"can_receipt", true},              {"can_edit_price", true}, {"can_cancel", true},
                        {"can_define_product", false},      {"discount_limit", 50}, {"can_sell_credit", true},
                        {"can_create_customer", true},      {"cash_account_id", 12}};
    // A list of name and value pairs becomes an object, so {{"is_admin", true}} gives an object
    // with one field. With single braces it would be an array of two elements.
    user.session = Json{{"services", Json::array({"pos"})},
                        {"features", {{"restaurant", true}}},
                        {"permissions", Json::array({"pos.sell", "restaurant.sessions", "restaurant.orders",
                                                     "restaurant.payments"})},
                        {"company", {{"name", "مطعم البيت الدمشقي"}, {"business_type", "restaurant"}}},
                        {"user", {{"is_admin", true}}}};
    return user;
}

// The same ids and names as the groups in demoRestaurantCatalog, but with a name_he field where
// that one has image_url. Both read kGroups, so they stay in step.
Json demoRestaurantGroups() {
    Json groups = Json::array();
    for (std::size_t g = 0; g < kGroups.size(); ++g)
        groups.push_back({{"id", int(g) + 1}, {"name", kGroups[g]}, {"name_en", kGroupsEn[g]}, {"name_he", nullptr}});
    return groups;
}

Json demoRestaurantCatalog() {
    // The generator supplies the reply's general shape, three customers and a price list; its
    // products and groups are set to none because the menu's own are put in below.
    Json catalog = GeneratedCatalog{.products = 0, .groups = 0, .customers = 3, .priceLists = 1, .quickProducts = 0,
                                    .promotions = 0, .printTemplates = 0}
                       .reply();
    Json groups = Json::array();
    Json allowed = Json::array();
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        groups.push_back({{"id", int(g) + 1}, {"name", kGroups[g]}, {"name_en", kGroupsEn[g]}, {"image_url", nullptr}});
        allowed.push_back(int(g) + 1);
    }
    Json items = Json::array();
    for (int n = 1; n <= int(kMenu.size()); ++n) items.push_back(menuItem(n));
    catalog["groups"] = std::move(groups);
    catalog["allowed_group_ids"] = std::move(allowed);
    catalog["items"] = std::move(items);
    catalog["company"] = {{"name", "مطعم البيت الدمشقي"},
                          {"tax_number", "987654321"},
                          {"vat_number", "987654321"},
                          {"currency_symbol", "₪"},
                          {"address", "شارع السوق 12"}};
    // The generator was asked for no templates, so the shop demo's are borrowed. The value is
    // copied out before the temporary catalog is gone.
    catalog["print_templates"] = demoCatalog()["print_templates"];
    // A fixed text that does not follow the menu: editing a dish leaves the version as it is.
    catalog["catalog_version"] = "rst-1";
    return catalog;
}

Json demoRestaurantConfig() {
    Json areas = Json::array();
    const std::array<std::pair<const char *, const char *>, 2> areaNames{{{"الصالة الرئيسية", "Main hall"}, {"التراس", "Terrace"}}};
    // Runs on across tables and areas so that seat ids are unique, while seat_no starts at 1 at
    // each table. The hall's twelve tables use 1 to 48, so the terrace begins at 49.
    int seatId = 1;
    for (int a = 0; a < 2; ++a) {
        Json tables = Json::array();
        const int first = a == 0 ? 1 : 13;
        const int last = a == 0 ? 12 : 20;
        for (int n = first; n <= last; ++n) {
            // The test for 3 comes first, so table 6 has 6 seats although it is even; table 14 has
            // 4 and table 13 has 2.
            const int capacity = n % 3 == 0 ? 6 : (n % 2 == 0 ? 4 : 2);
            Json seats = Json::array();
            for (int s = 1; s <= capacity; ++s) seats.push_back({{"id", seatId++}, {"seat_no", s}, {"is_active", true}});
            // Four tables to a row, counted from the area's first. Table 18 on the terrace is 5
            // places after 13, so it has column 1 and row 1 and is drawn at x 210, y 190. The last
            // column starts at 550, which keeps even a table 110 wide inside the layout's 760.
            const int column = (n - first) % 4;
            const int row = (n - first) / 4;
            tables.push_back({{"id", 100 + n},
                              {"number", std::to_string(n)},
                              {"capacity", capacity},
                              {"shape", capacity > 4 ? "rect" : "square"},
                              // The terrace is drawn at its places; the hall stands in a grid.
                              {"x", a == 0 ? 0 : 40 + 170 * column},
                              {"y", a == 0 ? 0 : 40 + 150 * row},
                              {"w", 90 + 20 * (capacity > 4)},
                              {"h", 60},
                              {"rotation", a == 0 || n % 4 != 2 ? 0 : 15},
                              {"grid_col", column},
                              {"grid_row", row},
                              {"out_of_service", false},
                              {"is_active", true},
                              {"seats", std::move(seats)}});
        }
        areas.push_back({{"id", a + 1},
                         {"name", areaNames[std::size_t(a)].first},
                         {"name_en", areaNames[std::size_t(a)].second},
                         {"kind", a == 0 ? "INDOOR" : "OUTDOOR"},
                         {"sort", a + 1},
                         {"layout_json", a == 0 ? Json() : Json{{"width", 760}, {"height", 420}}},
                         {"layout_version", 1},
                         {"is_active", true},
                         {"tables", std::move(tables)}});
    }
    // The bar names the kitchen as its fallback by id, and the kitchen has none. The group and
    // item routes below use these same two ids.
    const Json stations = Json::array(
        {{{"id", 1}, {"name", "المطبخ"}, {"name_en", "Kitchen"}, {"code", "KIT"}, {"output", "PRINTER"},
          {"track_ready", true}, {"printer_json", nullptr}, {"fallback_station_id", nullptr}, {"is_active", true}},
         {{"id", 2}, {"name", "البار"}, {"name_en", "Bar"}, {"code", "BAR"}, {"output", "PRINTER"},
          {"track_ready", true}, {"printer_json", nullptr}, {"fallback_station_id", 1}, {"is_active", true}}});
    // Drinks go to the bar, everything else to the kitchen.
    const Json groupStations = Json::array({{{"group_id", 1}, {"station_id", 1}}, {{"group_id", 2}, {"station_id", 1}},
                                            {{"group_id", 3}, {"station_id", 1}}, {{"group_id", 4}, {"station_id", 2}},
                                            {{"group_id", 5}, {"station_id", 1}}});
    // Two desserts are plated at the bar, routed there item by item.
    Json itemStations = Json::array({{{"item_id", 35}, {"station_id", 2}}, {{"item_id", 36}, {"station_id", 2}}});

    // Each product's groups have values of their own (value ids are unique across the menu).
    struct Choice {
        const char *label;
        const char *labelEn;
        double delta;
    };
    const std::vector<Choice> doneness{{"نص استواء", "Medium", 0}, {"مستوي جيداً", "Well done", 0}};
    const std::vector<Choice> sides{{"بطاطا", "Fries", 6}, {"أرز", "Rice", 5}};
    const std::vector<Choice> size{{"عادي", "Regular", 0}, {"كبير", "Large", 8}};
    const std::vector<Choice> sugar{{"بدون سكر", "No sugar", 0}, {"وسط", "Medium sugar", 0}, {"حلو", "Sweet", 0}};
    // Both counters run on through the calls of add, so the order of those calls and of the items
    // in them fixes the ids.
    Json options = Json::array();
    int groupId = 1;
    int valueId = 1;
    const auto add = [&](std::initializer_list<int> items, const char *name, const char *nameEn, bool required,
                         const std::vector<Choice> &choices) {
        // Each item gets a group and values of its own, even where the choices are the same,
        // because a group names a single item_id.
        for (int item : items) {
            Json values = Json::array();
            for (const Choice &choice : choices) values.push_back(optionValue(valueId++, choice.label, choice.labelEn, choice.delta));
            options.push_back(optionGroup(groupId++, item, name, nameEn, required, std::move(values)));
        }
    };
    // Hummus (1): sizes 1 (regular) and 2 (large); the kebab (12): doneness 11 (medium) and 12
    // (well done), sides 23 (fries) and 24 (rice).
    add({1, 21, 22, 27, 28}, "الحجم", "Size", true, size);
    // The five sizes above used values 1 to 10 and groups 1 to 5, so the kebab's doneness is group
    // 6 with values 11 and 12. A call put in before this one would shift them.
    add({12, 13, 14, 19, 20}, "الاستواء", "Doneness", true, doneness);
    add({11, 12, 14, 15, 16, 18}, "الطبق الجانبي", "Side", false, sides);
    add({29, 30, 34}, "السكر", "Sugar", true, sugar);
    // The burger (19) takes up to two extras.
    const std::vector<Choice> extras{{"جبنة", "Cheese", 3}, {"بيض", "Egg", 2.5}, {"مخلل", "Pickles", 0}};
    add({19}, "إضافات", "Extras", false, extras);
    // back() is the group added last, so these lines must directly follow the burger's call. They
    // widen the single choice that optionGroup sets up.
    options.back()["selection_type"] = "multiple";
    options.back()["min_select"] = 0;
    options.back()["max_select"] = 2;

    // One fixed salt for all rows, so the PIN records come out the same on each run.
    const QByteArray salt = QByteArrayLiteral("kelu-demo-salt-1");
    // The permissions go in as JSON text inside the row, not as a nested object, so a reader has
    // to parse that field a second time.
    const auto staff = [&salt](int id, const char *name, const char *role, const char *pin, Json permissions) {
        return Json{{"user_id", id},
                    {"name", name},
                    {"pos_role", role},
                    {"pin_hash", demoPinRecord(QString::fromLatin1(pin), salt).toStdString()},
                    {"permissions_json", permissions.dump()},
                    {"active", true}};
    };
    const Json staffRows = Json::array(
        {staff(int(DemoRestaurant::kCashierId), "ليلى", "MANAGER", "1234", Json{{"is_admin", true}, {"discount_limit", 100}}),
         staff(32, "سامي", "WAITER", "2222", Json{{"discount_limit", 10}}),
         staff(33, "رنا", "WAITER", "3333", Json{{"discount_limit", 10}}),
         staff(34, "خالد", "KITCHEN", "4444", Json::object())});

    // The dotted names are flat keys, not nested objects. The service charge lists DINE_IN alone
    // among the four order types.
    const Json settings{{"company.business_type", "restaurant"},
                        {"rst.order_types", Json::array({"DINE_IN", "TAKEAWAY", "COUNTER", "DELIVERY"})},
                        {"rst.order_type_price_lists", Json::object()},
                        {"rst.service_charge", {{"mode", "PERCENT"}, {"value", 10}, {"order_types", Json::array({"DINE_IN"})}}},
                        {"rst.counter_payment_timing", "AFTER"},
                        {"rst.table_after_close", "CLEANING"},
                        {"rst.day_start_time", "04:00"},
                        {"rst.auto_lock_seconds", 120},
                        {"rst.default_station_id", 1},
                        {"rst.qr", {{"enabled", true}, {"accept_mode", "MANUAL"}, {"max_order_total", 500}}}};
    // The locals passed with std::move are emptied here and must not be read afterwards. The
    // unavailable dish is the Caesar salad, place 26 in kMenu; its id is text here, though the
    // catalog's ids are numbers.
    return Json{{"areas", std::move(areas)},
                {"stations", stations},
                {"group_stations", groupStations},
                {"item_stations", std::move(itemStations)},
                {"settings", settings},
                {"fees", {{"service_tax_rate", nullptr}, {"delivery_tax_rate", nullptr}, {"minor_units", 2}}},
                {"option_groups", std::move(options)},
                {"unavailable_item_ids", Json::array({"26"})},
                {"staff", staffRows}};
}

}  // namespace kelu
