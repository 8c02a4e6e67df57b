// PlatformApi against the tenant stand-in: the requests it sends, how it reads users, the
// permission catalog, settings with their schema, branches and approvals, and the round trips.
#include "data/api/endpoint_fixture.h"
#include "data/api/model_round_trip.h"

#include "data/api/platform/platform_api.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Holds the one object under test; replies are queued by each test itself before it makes its
// call.
class PlatformApiTest : public EndpointFixture {
protected:
    // v2 belongs to the base, so the base SetUp comes before the PlatformApi that is built on it.
    void SetUp() override {
        EndpointFixture::SetUp();
        platform = std::make_unique<PlatformApi>(v2);
    }

    std::unique_ptr<PlatformApi> platform;
};

// The body of the user form, expected on the wire exactly as written here, with the limits "500"
// and "5" still text. Its shape is not that of SysUser: the form sends flat keys such as role_id
// and pos_discount_limit, where the model reads and writes nested role and pos objects.
// SysUser::toJson therefore cannot stand in for it.
const Json kUserBody = Json::parse(R"({"name":"Lina","username":"lina","is_admin":false,
    "status":true,"role_id":2,"permission_overrides":{"allow":["sales.invoices.view"],"deny":[]},
    "scopes":{"branch_ids":[1],"amount_limit":"500"},"pos_enabled":true,"pos_discount_limit":"5"})");

// Used for both the new and the changed branch. The body is the same in the two rows; just the
// method and the id in the path differ.
const Json kBranchBody = {{"code", "B1"}, {"name", "Main"}, {"currency", "ILS"}};

// Sets every filter that the expected query names. The field active goes out as status here,
// unlike the party list, where the parameter is called active. The space in "li na" makes the
// search text one that needs encoding.
QCoro::Task<int> usersWithEveryFilter(PlatformApi &api) {
    UserListFilter filter;
    filter.q = QStringLiteral("li na");
    filter.roleId = 2;
    filter.posEnabled = true;
    filter.active = false;
    co_await api.users(3, filter);
    co_return 0;
}

// Sets active to false and leaves the rest unset, so the query must hold status=0 and no empty q,
// role_id or pos_enabled.
QCoro::Task<int> inactiveUsers(PlatformApi &api) {
    UserListFilter filter;
    filter.active = false;
    co_await api.users(1, filter);
    co_return 0;
}

// The dots belong to the keys: the settings form one flat object and are not nested by group.
// updateSettings wraps this object in "values". The local object lives in the coroutine frame and
// so stays valid while the call is awaited.
QCoro::Task<int> changeTwoSettings(PlatformApi &api) {
    Json values = Json::object();
    values["finance.rounding_tolerance"] = 0.05;
    values["inventory.allow_negative_stock"] = false;
    co_await api.updateSettings(values);
    co_return 0;
}

}  // namespace

// Works like the table for PartiesApi, with queries in readable form and std::nullopt for a
// request without a body.
TEST_F(PlatformApiTest, SendsEachOperationAsItsRequest) {
    // Some absences are sent and others are not. Approving or rejecting without a note sends no
    // body at all, but removing a PIN must send {"pin":null}, because the null is what tells the
    // server to clear it. A PIN is text, so "0123" keeps its leading zero. An id passed to
    // saveBranch turns the POST to /branches into a PUT to /branches/2.
    const std::vector<RequestCase<PlatformApi>> cases = {
        {"users without filters", ENDPOINT_CALL(PlatformApi, users(1)), "GET", "/platform/users",
         "page=1&per_page=30", std::nullopt},
        {"users with every filter", usersWithEveryFilter, "GET", "/platform/users",
         "q=li na&role_id=2&pos_enabled=1&status=0&page=3&per_page=30", std::nullopt},
        {"inactive users", inactiveUsers, "GET", "/platform/users", "status=0&page=1&per_page=30",
         std::nullopt},
        {"user", ENDPOINT_CALL(PlatformApi, user(5)), "GET", "/platform/users/5", "",
         std::nullopt},
        {"create user", ENDPOINT_CALL(PlatformApi, createUser(kUserBody)), "POST",
         "/platform/users", "", kUserBody},
        {"update user", ENDPOINT_CALL(PlatformApi, updateUser(5, kUserBody)), "PUT",
         "/platform/users/5", "", kUserBody},
        {"toggle user", ENDPOINT_CALL(PlatformApi, toggleUser(5)), "POST",
         "/platform/users/5/toggle", "", std::nullopt},
        {"users lookup asks for POS users", ENDPOINT_CALL(PlatformApi, usersLookup()), "GET",
         "/platform/users/lookup", "pos_only=1", std::nullopt},
        {"roles", ENDPOINT_CALL(PlatformApi, roles()), "GET", "/platform/roles", "", std::nullopt},
        {"permission catalog", ENDPOINT_CALL(PlatformApi, permissionCatalog()), "GET",
         "/platform/permissions", "", std::nullopt},
        {"settings", ENDPOINT_CALL(PlatformApi, settings()), "GET", "/settings", "", std::nullopt},
        {"update settings sends the changed values", changeTwoSettings, "PUT", "/settings", "",
         Json::parse(R"({"values":{"finance.rounding_tolerance":0.05,
                                   "inventory.allow_negative_stock":false}})")},
        {"branches", ENDPOINT_CALL(PlatformApi, branches()), "GET", "/branches", "", std::nullopt},
        {"new branch", ENDPOINT_CALL(PlatformApi, saveBranch(kBranchBody)), "POST", "/branches", "",
         kBranchBody},
        {"changed branch", ENDPOINT_CALL(PlatformApi, saveBranch(kBranchBody, std::int64_t{2})),
         "PUT", "/branches/2", "", kBranchBody},
        {"default branch", ENDPOINT_CALL(PlatformApi, setDefaultBranch(2)), "POST",
         "/branches/2/default", "", std::nullopt},
        {"approvals", ENDPOINT_CALL(PlatformApi, approvals(2, QStringLiteral("pending"))), "GET",
         "/approvals", "status=pending&page=2&per_page=30", std::nullopt},
        {"approve without a note sends no body", ENDPOINT_CALL(PlatformApi, approve(8)), "POST",
         "/approvals/8/approve", "", std::nullopt},
        {"approve with a note",
         ENDPOINT_CALL(PlatformApi, approve(8, QStringLiteral("موافق"))), "POST",
         "/approvals/8/approve", "", Json{{"note", "موافق"}}},
        {"reject with a note", ENDPOINT_CALL(PlatformApi, reject(8, QStringLiteral("no"))), "POST",
         "/approvals/8/reject", "", Json{{"note", "no"}}},
        {"reject without a note", ENDPOINT_CALL(PlatformApi, reject(8)), "POST",
         "/approvals/8/reject", "", std::nullopt},
        {"set a PIN", ENDPOINT_CALL(PlatformApi, setStaffPin(5, QStringLiteral("0123"))), "PUT",
         "/rst/staff/5/pin", "", Json{{"pin", "0123"}}},
        {"remove the PIN", ENDPOINT_CALL(PlatformApi, setStaffPin(5, std::nullopt)), "PUT",
         "/rst/staff/5/pin", "", Json::parse(R"({"pin":null})")},
    };
    expectRequests(*platform, cases);
}

// Two users are read: the first lacks whole parts or has them in the wrong type, the second gives
// its values as text and numbers where other types are expected.
TEST_F(PlatformApiTest, ReadsAUserLeniently) {
    answer("GET", QStringLiteral("/platform/users/5"), Json::parse(R"({
        "id":5,"name":"Lina","username":"","is_admin":"1",
        "permission_overrides":{"allow":["","users.users.view",7],"deny":"x"},
        "scopes":{"branch_ids":[1,"2",0,-3,"x"],"amount_limit":250},
        "effective_permissions":["a.b.view",""],"role":"admin"})"));
    const auto read = waitOutcome(platform->user(5));
    // Stops the test on a failed call, since the reference below needs a value to refer to.
    ASSERT_TRUE(read.ok());
    const rest::SysUser &user = *read.value;
    EXPECT_TRUE(user.status);  // no "status": active
    EXPECT_TRUE(user.isAdmin);
    EXPECT_FALSE(user.username.has_value());
    EXPECT_FALSE(user.role.has_value());  // "role" is no object
    // The empty entry is dropped and the number 7 becomes "7". The deny list is the text "x" in
    // place of a list and reads as empty, so it forbids nothing.
    EXPECT_EQ(user.permissionAllow, (std::vector<std::string>{"users.users.view", "7"}));
    EXPECT_TRUE(user.permissionDeny.empty());
    // Ids have to be positive: 1 stays, "2" is converted, and 0, -3 and "x" are dropped.
    EXPECT_EQ(user.scopes.branchIds, (std::vector<std::int64_t>{1, 2}));
    // The amount limit is kept as text, so the number 250 becomes "250". This lets a limit such as
    // "500.50" survive the round trip with its last zero.
    EXPECT_EQ(user.scopes.amountLimit, "250");
    EXPECT_EQ(user.effectivePermissions, (std::vector<std::string>{"a.b.view"}));
    // No "pos": returns and receipt vouchers, nothing else, no discount limit.
    EXPECT_EQ(user.pos, rest::CashierProfile());
    // The comparison above would hold for whatever defaults CashierProfile has, as both sides
    // would change together. These lines pin the actual values.
    EXPECT_TRUE(user.pos.canReturn);
    EXPECT_TRUE(user.pos.canReceipt);
    EXPECT_FALSE(user.pos.canEditPrice || user.pos.canCancel || user.pos.canDefineProduct);
    EXPECT_FALSE(user.pos.discountLimit.has_value());
    EXPECT_FALSE(user.hasPin);

    // A second user under another id, with the role as an object and part of a pos object.
    answer("GET", QStringLiteral("/platform/users/6"),
           Json::parse(R"({"id":6,"role":{"id":"2","name":"Cashier","slug":"cashier"},
                           "pos":{"discount_limit":"10","can_return":false,"can_cancel":1},
                           "status":0})"));
    const auto other = waitOutcome(platform->user(6));
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.value->role.has_value());
    EXPECT_EQ(other.value->role->id, 2);
    EXPECT_EQ(other.value->role->name, "Cashier");
    EXPECT_FALSE(other.value->status);
    // The text "10" is read as a number. The limit is optional, so no limit stays apart from a
    // limit of 0.
    EXPECT_EQ(other.value->pos.discountLimit, 10);
    // An explicit false has to win over the default, which is true for returns.
    EXPECT_FALSE(other.value->pos.canReturn);
    EXPECT_TRUE(other.value->pos.canCancel);
}

// These calls return a small value instead of a model, and each has its own default when the reply
// does not carry the expected key.
TEST_F(PlatformApiTest, ReadsFlagsOfTheSmallReplies) {
    // Shared by both tables below; data is the reply's payload and expected the flag that the call
    // should return.
    struct Case {
        const char *name;
        Json data;
        bool expected;
    };
    // A missing status counts as active, the same default as when a user is read. The text "0" is
    // false, although it is not empty.
    const std::vector<Case> toggles = {
        {"no status is active", Json::object(), true},
        {"status false", {{"status", false}}, false},
        {"status as the text 0", {{"status", "0"}}, false},
        {"data no object", Json::array(), true},
    };
    for (const Case &row : toggles) {
        SCOPED_TRACE(row.name);
        // The reply is set anew in each round, before the call that uses it.
        answer("POST", QStringLiteral("/platform/users/5/toggle"), row.data);
        // The value is compared as an optional: one left empty by a failed call equals neither
        // true nor false, so no separate check of ok() is needed.
        EXPECT_EQ(waitOutcome(platform->toggleUser(5)).value, row.expected);
    }
    // The default is the other way round here: without has_pin the user has no PIN.
    const std::vector<Case> pins = {
        {"no has_pin", Json::object(), false},
        {"has_pin true", {{"has_pin", true}}, true},
        {"has_pin as 1", {{"has_pin", 1}}, true},
    };
    for (const Case &row : pins) {
        SCOPED_TRACE(row.name);
        answer("PUT", QStringLiteral("/rst/staff/5/pin"), row.data);
        EXPECT_EQ(waitOutcome(platform->setStaffPin(5, QStringLiteral("1234"))).value,
                  row.expected);
    }

    // A list is no settings object, so it reads as an empty object. The values sent are empty as
    // well, because this part is about the reply alone.
    answer("PUT", QStringLiteral("/settings"), Json::array({1}));
    EXPECT_EQ(*waitOutcome(platform->updateSettings(Json::object())).value, Json::object());
    answer("PUT", QStringLiteral("/settings"), {{"ui.simple_mode", true}});
    // The settings in the reply are handed back as they came, with the dotted key intact and no
    // "values" wrapper around them.
    EXPECT_EQ(*waitOutcome(platform->updateSettings(Json::object())).value,
              Json({{"ui.simple_mode", true}}));
}

// The order of the reply is settings, sales, accounts, which is neither sorted nor reversed by
// accident: a map sorted by key would give accounts first and fail the index checks below.
TEST_F(PlatformApiTest, ReadsThePermissionCatalogInOrder) {
    answer("GET", QStringLiteral("/platform/permissions"), Json::parse(R"({
        "modules":{
          "settings":{"label":"الإعدادات","feature":"core","resources":{
             "branches":{"label":"الفروع","actions":["view","","update"],"note":"n"},
             "users":{"actions":"view"}}},
          "sales":"not an object",
          "accounts":{"resources":[1,2]}},
        "actions":{"order":["view"],"labels":{"view":"عرض","update":5}},
        "templates":[{"name":"x"}]})"));
    const auto read = waitOutcome(platform->permissionCatalog());
    ASSERT_TRUE(read.ok());
    const rest::PermissionCatalog &catalog = *read.value;
    // A module that is no object keeps its place, because its key still names it. It gets the key
    // as its label and no resources. Entries of a plain list have no such key and are skipped
    // elsewhere in these tests.
    ASSERT_EQ(catalog.modules.size(), 3u);
    EXPECT_EQ(catalog.modules[0].key, "settings");
    EXPECT_EQ(catalog.modules[0].label, "الإعدادات");
    ASSERT_EQ(catalog.modules[0].resources.size(), 2u);
    EXPECT_EQ(catalog.modules[0].resources[0].key, "branches");
    // The empty action between "view" and "update" is dropped.
    EXPECT_EQ(catalog.modules[0].resources[0].actions,
              (std::vector<std::string>{"view", "update"}));
    EXPECT_EQ(catalog.modules[0].resources[0].note, "n");
    EXPECT_EQ(catalog.modules[0].resources[1].label, "users");  // the key when no label
    // A single text in place of the list is not taken as one action.
    EXPECT_TRUE(catalog.modules[0].resources[1].actions.empty());
    EXPECT_EQ(catalog.modules[1].key, "sales");
    EXPECT_EQ(catalog.modules[1].label, "sales");
    EXPECT_TRUE(catalog.modules[1].resources.empty());
    EXPECT_EQ(catalog.modules[2].key, "accounts");
    EXPECT_TRUE(catalog.modules[2].resources.empty());
    // actionLabel has three outcomes here: the label from the reply, the number 5 turned into "5",
    // and the action's own key when the reply has no label for it.
    EXPECT_EQ(catalog.actionLabel("view"), "عرض");
    EXPECT_EQ(catalog.actionLabel("update"), "5");
    EXPECT_EQ(catalog.actionLabel("delete"), "delete");

    answer("GET", QStringLiteral("/platform/permissions"), {{"modules", Json::array({1})}});
    // With modules as a list there are no keys to name them by, so the catalog is empty, yet the
    // call still delivers a value.
    EXPECT_TRUE(waitOutcome(platform->permissionCatalog()).value->modules.empty());
}

// The schema may come as an object, where the key of each entry is the setting's key, or as a list
// whose entries carry a "key" of their own. Both end as the same list of SettingSchema.
TEST_F(PlatformApiTest, ReadsSettingsInBothSchemaForms) {
    answer("GET", QStringLiteral("/settings"), Json::parse(R"({
        "values":{"finance.base_currency":"ILS","finance.rounding_tolerance":12,"pos.x":12.0},
        "schema":{"finance.base_currency":{"type":"enum","options":["ILS","",5],
                                           "default":"ILS","locked_after_posting":true},
                  "ui.simple_mode":7},
        "locked":"yes"})"));
    const auto objectForm = waitOutcome(platform->settings());
    ASSERT_TRUE(objectForm.ok());
    // The text "yes" counts as true.
    EXPECT_TRUE(objectForm.value->locked);
    // The raw values keep 12 apart from 12.0.
    EXPECT_EQ(objectForm.value->values.dump(),
              R"({"finance.base_currency":"ILS","finance.rounding_tolerance":12,"pos.x":12.0})");
    // The entry "ui.simple_mode":7 is kept although 7 is no object, since its key is known. It
    // becomes a setting of type "string" with a null default, as checked below.
    ASSERT_EQ(objectForm.value->schema.size(), 2u);
    const rest::SettingSchema &currency = objectForm.value->schema[0];
    EXPECT_EQ(currency.key, "finance.base_currency");
    EXPECT_EQ(currency.type, "enum");
    EXPECT_EQ(currency.options, (std::vector<std::string>{"ILS", "", "5"}));  // empties stay
    // The default stays a raw JSON value, because its type depends on the setting: text here, 0.5
    // in the list form and null when none is given.
    EXPECT_EQ(currency.defaultValue, "ILS");
    EXPECT_TRUE(currency.lockedAfterPosting);
    const rest::SettingSchema &simple = objectForm.value->schema[1];
    EXPECT_EQ(simple.key, "ui.simple_mode");
    EXPECT_EQ(simple.type, "string");
    EXPECT_TRUE(simple.defaultValue.is_null());
    EXPECT_FALSE(simple.lockedAfterPosting);

    answer("GET", QStringLiteral("/settings"),
           Json::parse(R"({"schema":[{"key":"pos.cash_rounding","type":"decimal","default":0.5},
                                     "junk",{"type":"bool"}]})"));
    const auto listForm = waitOutcome(platform->settings());
    ASSERT_TRUE(listForm.ok());
    // Missing values read as an empty object and not as null, so they can be looked up by key
    // without a check first.
    EXPECT_EQ(listForm.value->values, Json::object());
    EXPECT_FALSE(listForm.value->locked);
    // "junk" is dropped, but {"type":"bool"} stays even without a key. Its empty key has no group
    // and so falls under the heading for other settings.
    ASSERT_EQ(listForm.value->schema.size(), 2u);
    EXPECT_EQ(listForm.value->schema[0].key, "pos.cash_rounding");
    EXPECT_EQ(listForm.value->schema[0].defaultValue.dump(), "0.5");
    EXPECT_EQ(listForm.value->schema[1].key, "");
    EXPECT_EQ(listForm.value->schema[1].group(), "");
    EXPECT_EQ(listForm.value->schema[1].groupLabel(), "أخرى");

    answer("GET", QStringLiteral("/settings"), {{"schema", "x"}});
    // A schema that is neither an object nor a list gives no settings.
    EXPECT_TRUE(waitOutcome(platform->settings()).value->schema.empty());
}

// The group is the text before the first dot, and the label is looked up by the whole key. A
// setting can thus belong to a named group and still have no label of its own.
TEST(SettingSchemaLabels, NameGroupsAndSettings) {
    struct Case {
        const char *key;
        const char *group;
        const char *groupLabel;
        const char *label;
    };
    // "ui.features.extra" shows both rules: its group is "ui", cut at the first dot, but it does
    // not take over the label of "ui.features" and shows its own key. ".leading" and "nodot" have
    // an empty group. "hr" is a group without a name, so it keeps "hr" as its group and shares the
    // heading of the ungrouped settings.
    const std::vector<Case> cases = {
        {"finance.base_currency", "finance", "المالية والعملات", "عملة الأساس"},
        {"finance.other", "finance", "المالية والعملات", "finance.other"},
        {"company.ecommerce_reg", "company", "بيانات الشركة", "سجل التجارة الإلكترونية"},
        {"inventory.cost_method", "inventory", "المخزون", "طريقة التكلفة"},
        {"pos.default_price_list_id", "pos", "نقطة البيع", "قائمة الأسعار الافتراضية للكاشير"},
        {"ui.features", "ui", "الواجهة", "الميزات المتقدّمة"},
        {"ui.features.extra", "ui", "الواجهة", "ui.features.extra"},
        {".leading", "", "أخرى", ".leading"},
        {"nodot", "", "أخرى", "nodot"},
        {"hr.payroll", "hr", "أخرى", "hr.payroll"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.key);
        rest::SettingSchema setting;
        setting.key = row.key;
        EXPECT_EQ(setting.group(), row.group);
        EXPECT_EQ(setting.groupLabel(), row.groupLabel);
        EXPECT_EQ(setting.label(), row.label);
    }
}

TEST_F(PlatformApiTest, ReadsBranchesAndApprovals) {
    answer("GET", QStringLiteral("/branches"),
           Json::parse(R"([{"id":1,"code":"B1","name":"Main","is_default":true},"x"])"));
    const auto branches = waitOutcome(platform->branches());
    ASSERT_TRUE(branches.ok());
    // The text "x" in the list is skipped.
    ASSERT_EQ(branches.value->size(), 1u);
    // The reply gives neither currency nor is_active, so the branch is in ILS and active.
    EXPECT_EQ((*branches.value)[0].currency, "ILS");
    EXPECT_TRUE((*branches.value)[0].isActive);
    EXPECT_TRUE((*branches.value)[0].isDefault);

    api.enqueue("GET", QStringLiteral("/api/v2/approvals"),
                StandInReply::page(Json::parse(R"([{"id":8,"reason":"credit_limit","amount":"1,200"},
                                                    {"id":9,"reason":"weekend","status":"rejected"}])"),
                                   1, 30, 2, 1));
    const auto page = waitOutcome(platform->approvals(1, QStringLiteral("pending")));
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value->data.size(), 2u);
    const rest::Approval &pending = page.value->data[0];
    // The first approval has no status and counts as pending, so leaving the field out does not
    // hide it from those who must decide.
    EXPECT_TRUE(pending.isPending());
    EXPECT_EQ(pending.reasonLabel(), "تجاوز حد الائتمان");
    // "1,200" is read with its thousands separator, like the amounts of a party.
    EXPECT_DOUBLE_EQ(pending.amount, 1200);
    EXPECT_FALSE(page.value->data[1].isPending());
    // A reason without a label of its own is shown as it came.
    EXPECT_EQ(page.value->data[1].reasonLabel(), "weekend");

    struct Reason {
        const char *reason;
        const char *label;
    };
    // The vector is a temporary, but a range-based for binds its range and so keeps it alive until
    // the loop ends. The last row shows that an empty reason gives an empty label and no
    // placeholder.
    for (const Reason &row : std::vector<Reason>{{"discount_limit", "خصم فوق الحد"},
                                                 {"amount_limit", "مبلغ فوق حد المستخدم"},
                                                 {"negative_stock", "مخزون بالسالب"},
                                                 {"price_below_cost", "سعر دون التكلفة"},
                                                 {"", ""}}) {
        rest::Approval approval;
        approval.reason = row.reason;
        EXPECT_EQ(approval.reasonLabel(), row.label) << row.reason;
    }
}

// A refused PIN must reach the form as an error of the field, so that the message can be shown
// next to the input.
TEST_F(PlatformApiTest, ShowsThePinFieldErrorOfTheServer) {
    // The server sends a list of messages for each field, under the name of that field. The
    // general message is left null, so the text checked below can come from nowhere but this list.
    api.enqueue("PUT", QStringLiteral("/api/v2/rst/staff/5/pin"),
                StandInReply::error(422, QString(), QStringLiteral("invalid"), Json::object(),
                                    {{"pin", Json::array({"PIN already used"})}}));
    const auto outcome = waitOutcome(platform->setStaffPin(5, QStringLiteral("1234")));
    // Without an API error there would be nothing to ask for the field's message, so the test
    // stops here in that case.
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->fieldError(QStringLiteral("pin")), QStringLiteral("PIN already used"));
}

// The amount limit "500.50" stays text and last_login keeps its form without seconds or zone, so
// neither may be parsed and formatted again. The settings row has 12 beside 12.0 and a default of
// 12, which survive because these values stay raw JSON. The schema is written in the list form,
// even though it can be read in both. For the catalog the input repeats the key "sales" as its
// label, since a missing label would be filled in on reading and change the text.
TEST(PlatformModels, RoundTripKeepsKeysAndNumbers) {
    expectRoundTrips({
        {"user", roundTripOf<rest::SysUser>,
         R"({"id":5,"name":"Lina","username":"lina","mobile":null,"status":true,"is_admin":false,
             "is_super_admin":false,"pos_enabled":true,"role":{"id":2,"name":"Cashier"},
             "last_login":"2025-01-05 09:07","permission_overrides":{"allow":["a.b.view"],
             "deny":["c.d.delete"]},"scopes":{"branch_ids":[1,2],"warehouse_ids":[],
             "cash_account_ids":[3],"item_group_ids":[4],"amount_limit":"500.50"},
             "allowed_ips":null,"pos":{"discount_limit":5.0,"price_list_id":null,
             "cash_account_id":3,"can_return":true,"can_receipt":false,"can_edit_price":true,
             "can_cancel":false,"can_define_product":false},"effective_permissions":["a.b.view"],
             "has_pin":true})"},
        {"user without role", roundTripOf<rest::SysUser>,
         R"({"id":0,"name":"","username":null,"mobile":null,"status":true,"is_admin":false,
             "is_super_admin":false,"pos_enabled":false,"role":null,"last_login":null,
             "permission_overrides":{"allow":[],"deny":[]},"scopes":{"branch_ids":[],
             "warehouse_ids":[],"cash_account_ids":[],"item_group_ids":[],"amount_limit":null},
             "allowed_ips":"10.0.0.1","pos":{"discount_limit":null,"price_list_id":null,
             "cash_account_id":null,"can_return":true,"can_receipt":true,"can_edit_price":false,
             "can_cancel":false,"can_define_product":false},"effective_permissions":[],
             "has_pin":false})"},
        {"user ref", roundTripOf<rest::UserRef>, R"({"id":5,"name":"Lina"})"},
        {"role", roundTripOf<rest::Role>,
         R"({"id":2,"name":"Cashier","description":null,"users_count":4})"},
        {"permission catalog", roundTripOf<rest::PermissionCatalog>,
         R"({"modules":{"settings":{"label":"الإعدادات","resources":{"branches":{"label":"الفروع",
             "actions":["view","update"],"note":null}}},"sales":{"label":"sales","resources":{}}},
             "actions":{"labels":{"view":"عرض","update":"تعديل"}}})"},
        {"settings keep raw values", roundTripOf<rest::SettingsBundle>,
         R"({"values":{"a.int":12,"a.real":12.0,"a.list":[1,"x"]},
             "schema":[{"key":"finance.base_currency","type":"enum","options":["ILS","USD"],
                        "default":"ILS","locked_after_posting":true},
                       {"key":"pos.cash_rounding","type":"decimal","options":[],"default":12,
                        "locked_after_posting":false},
                       {"key":"","type":"string","options":[],"default":null,
                        "locked_after_posting":false}],
             "locked":true})"},
        {"branch", roundTripOf<rest::Branch>,
         R"({"id":1,"code":"B1","name":"Main","address":null,"phone":"02","tax_number":null,
             "currency":"JOD","is_default":true,"is_active":false})"},
        {"approval", roundTripOf<rest::Approval>,
         R"({"id":8,"document_type":"sales_invoice","document_id":70,"document_number":"INV-70",
             "reason":"credit_limit","amount":1200.5,"note":null,"requested_by_name":"Omar",
             "status":"pending","created_at":"2025-01-05T09:07:00Z"})"},
    });
}

}  // namespace kelu
