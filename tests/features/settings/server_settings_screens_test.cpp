// The store and POS settings screens over the tenant stand-in: a table of schema entries and
// edits against the exact body the server receives, the locks, the pickers, and PNGs under
// build/screens/settings.
#include "data/services/device_services_fixture.h"
#include "support/pump_until.h"
#include "support/tenant_routes_settings.h"

#include "core/i18n/locale_controller.h"
#include "core/theme/app_theme.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "features/settings/branch_dialog.h"
#include "features/settings/pos_settings_page.h"
#include "features/settings/store_settings_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace kelu {

namespace {

// Opens the store and POS settings pages on their own, without the shell, and checks what they
// send and show. A table row fills settingsTenant->settings, store or pos then builds a page that
// loads it, the row's edit works on editors found by key, and saved returns the new PUT body or
// none. The tenant has to be filled before the page is built, because the page takes its schema
// and values from that load. Permissions come from the session built here, so each test can choose
// which rights the user has.
Json sessionWith(std::vector<std::string> permissions) {
    return {{"user", {{"id", 3}, {"name", "Salma"}, {"username", "owner"}}},
            {"services", Json::array({"pos", "management"})},
            {"permissions", permissions},
            {"features", Json::object()},
            {"company", {{"name", "Corner Shop"}, {"business_type", "retail"}}}};
}

// Holds no right for the interface features, price lists or warehouses. The cases about missing
// rights depend on that, so adding one here changes what they test.
const std::vector<std::string> kEditor = {"settings.company.view", "settings.company.update", "settings.branches.view",
                                          "settings.branches.create", "settings.branches.update"};

// The extra pairs are written over the key and type, so an extra with one of those names would
// replace it.
Json entry(const std::string &key, const std::string &type, Json extra = Json::object()) {
    Json definition = {{"key", key}, {"type", type}};
    for (const auto &[name, value] : extra.items()) definition[name] = value;
    return definition;
}

// The cast gives null for a missing editor as well as for one of another kind, so this also checks
// that the key is edited as text. A failed ASSERT leaves only this helper, not the test that
// called it. Setting text from code works on a disabled editor too, which the locked cases use.
template <typename Screen>
void setText(Screen &screen, const std::string &key, const QString &text) {
    auto *edit = qobject_cast<QLineEdit *>(screen.editorOf(key));
    ASSERT_NE(edit, nullptr) << key;
    edit->setText(text);
}

// Uses setChecked and not click, because click does nothing on a disabled box and the locked cases
// need the state to change.
template <typename Screen>
void toggle(Screen &screen, const std::string &key) {
    auto *box = qobject_cast<QCheckBox *>(screen.editorOf(key));
    ASSERT_NE(box, nullptr) << key;
    box->setChecked(!box->isChecked());
}

// The index counts every entry of the list, including any the page puts in front of the server's
// options.
template <typename Screen>
void choose(Screen &screen, const std::string &key, int index) {
    auto *combo = qobject_cast<QComboBox *>(screen.editorOf(key));
    ASSERT_NE(combo, nullptr) << key;
    combo->setCurrentIndex(index);
    // Qt sends activated when a user picks an entry, not when code sets the index, so the signal
    // is sent by hand to stand for the pick.
    emit combo->activated(index);
}

class ServerSettingsScreens : public DeviceServicesFixture {
protected:
    void SetUp() override {
        DeviceServicesFixture::SetUp();
        signIn();
        settingsTenant = std::make_shared<SettingsTenant>();
        installSettingsRoutes(api, settingsTenant);
    }

    // Shows the page and waits until its first load has ended, failed or not, so callers can look
    // up editors straight away. The wait uses EXPECT, as the method returns a value; after a
    // timeout the page is returned still loading.
    std::unique_ptr<StoreSettingsPage> store(const std::vector<std::string> &permissions = kEditor) {
        auto screen = std::make_unique<StoreSettingsPage>(std::make_shared<PlatformApi>(v2),
                                                            AppSession::fromJson(sessionWith(permissions)));
        screen->resize(900, 800);
        screen->show();
        EXPECT_TRUE(pumpUntil([&] { return !screen->loading(); }));
        return screen;
    }

    // All three interfaces share the fixture's signed-in client. The permissions have no default
    // here, so each POS test names the rights it relies on.
    std::unique_ptr<PosSettingsPage> pos(const std::vector<std::string> &permissions) {
        PosSettingsApis apis;
        apis.platform = std::make_shared<PlatformApi>(v2);
        apis.catalog = std::make_shared<CatalogApi>(v2);
        apis.inventory = std::make_shared<InventoryApi>(v2);
        auto screen = std::make_unique<PosSettingsPage>(std::move(apis), AppSession::fromJson(sessionWith(permissions)));
        screen->resize(900, 800);
        screen->show();
        EXPECT_TRUE(pumpUntil([&] { return !screen->loading(); }));
        return screen;
    }

    // Saves and gives the body the server received, or none when nothing was sent.
    template <typename Screen>
    std::optional<Json> saved(Screen &screen) {
        // The recorded bodies pile up across the rows of a table. Without comparing counts, a save
        // that sends nothing would seem to have sent the body of an earlier row.
        const int before = int(settingsTenant->settingsPuts.size());
        finish(screen.save());
        // Saving can load the settings again; waiting here lets the caller read a settled page.
        EXPECT_TRUE(pumpUntil([&] { return !screen.loading(); }));
        if (int(settingsTenant->settingsPuts.size()) == before) return std::nullopt;
        return settingsTenant->settingsPuts.back();
    }

    void shoot(QWidget &screen, const QString &name) {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/settings");
        QDir().mkpath(folder);
        // The theme goes onto the whole application, so it stays in force after the pictures are
        // taken.
        AppTheme::light(AppLanguage::ar).applyTo(*qApp);
        for (const auto &[form, width, height] : {std::tuple{"wide", 1100, 900}, std::tuple{"narrow", 460, 900}}) {
            screen.resize(width, height);
            // Resizing and styling post events that can post more in turn, so a single pass could
            // catch a half-finished layout.
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            screen.grab().save(QStringLiteral("%1/%2-ar-%3.png").arg(folder, name, QLatin1String(form)));
        }
    }

    std::shared_ptr<SettingsTenant> settingsTenant;
};

// The rows fill this by position, so the order of the fields matters. permissions comes last with
// a default, which lets a row leave it out. An empty edit means the page is saved untouched.
struct StoreCase {
    const char *name;
    Json schema;
    Json values;
    bool locked = false;
    std::function<void(StoreSettingsPage &)> edit;
    // The body received; null: nothing sent.
    Json sent;
    std::vector<std::string> permissions = kEditor;
};

// What counts is the value an editor ends with, not whether it was touched. A stored 5 typed as "
// 5 " is still 5 and is left out, while a stored 0.05 changed to " 0.10 " goes out as the text
// "0.10". A switch without a value and with a default of true starts out on, so saving it
// untouched sends nothing.
TEST_F(ServerSettingsScreens, TheStoreSettingsSendOnlyWhatChanged) {
    const std::vector<StoreCase> cases = {
        {"an untouched switch without a value is not sent",
         Json::array({entry("inventory.allow_negative_stock", "bool")}), Json::object(), false, nullptr, Json()},
        {"a switch without a value compares with its default",
         Json::array({entry("finance.prices_include_tax", "bool", {{"default", true}})}), Json::object(), false,
         nullptr, Json()},
        {"a switch turned on is sent as true",
         Json::array({entry("inventory.allow_negative_stock", "bool")}), Json::object(), false,
         [](StoreSettingsPage &s) { toggle(s, "inventory.allow_negative_stock"); },
         Json{{"values", {{"inventory.allow_negative_stock", true}}}}},
        {"a switch turned on and off again is not sent",
         Json::array({entry("finance.prices_include_tax", "bool")}), Json{{"finance.prices_include_tax", true}}, false,
         [](StoreSettingsPage &s) {
             // The two toggles go from the stored true to false and back. A page that merely
             // remembered touched editors would send this key and fail the row.
             toggle(s, "finance.prices_include_tax");
             toggle(s, "finance.prices_include_tax");
         },
         Json()},
        {"an int reading the same number with blanks is not sent",
         Json::array({entry("finance.default_tax_group_id", "int")}), Json{{"finance.default_tax_group_id", 5}}, false,
         [](StoreSettingsPage &s) { setText(s, "finance.default_tax_group_id", QStringLiteral(" 5 ")); }, Json()},
        {"an int is sent as a number, an emptied one as none",
         Json::array({entry("finance.default_tax_group_id", "int"), entry("inventory.default_warehouse_id", "int")}),
         Json{{"finance.default_tax_group_id", 5}, {"inventory.default_warehouse_id", 2}}, false,
         [](StoreSettingsPage &s) {
             // The typed text has to arrive as the number 12, since the JSON comparison does not
             // accept "12" in its place.
             setText(s, "finance.default_tax_group_id", QStringLiteral("12"));
             // An emptied number is sent as null. Leaving the key out would mean unchanged, and
             // the stored 2 would stay.
             setText(s, "inventory.default_warehouse_id", QString());
         },
         Json{{"values", {{"finance.default_tax_group_id", 12}, {"inventory.default_warehouse_id", nullptr}}}}},
        {"a decimal is sent as its trimmed text",
         Json::array({entry("finance.rounding_tolerance", "decimal")}), Json{{"finance.rounding_tolerance", 0.05}}, false,
         [](StoreSettingsPage &s) { setText(s, "finance.rounding_tolerance", QStringLiteral(" 0.10 ")); },
         Json{{"values", {{"finance.rounding_tolerance", "0.10"}}}}},
        {"a text without a value shows its default and is not sent untouched",
         Json::array({entry("finance.base_currency", "string", {{"default", "ILS"}}), entry("company.phone", "string")}),
         Json::object(), false, nullptr, Json()},
        {"an enum outside its options is sent once one is chosen",
         Json::array({entry("inventory.cost_method", "enum", {{"options", {"average", "fifo"}}})}),
         Json{{"inventory.cost_method", "lifo"}}, false,
         [](StoreSettingsPage &s) { choose(s, "inventory.cost_method", 2); },
         Json{{"values", {{"inventory.cost_method", "fifo"}}}}},
        {"json settings and settings locked after posting are never sent",
         Json::array({entry("finance.enabled_currencies", "json"),
                      entry("finance.base_currency", "string", {{"locked_after_posting", true}}),
                      entry("company.trade_name", "string")}),
         Json{{"finance.enabled_currencies", {"ILS", "USD"}}, {"finance.base_currency", "ILS"}}, true,
         [](StoreSettingsPage &s) {
             // The text really changes although the setting is locked, so the row shows that the
             // save leaves the key out and does not merely rely on a disabled editor.
             setText(s, "finance.base_currency", QStringLiteral("USD"));
             // An ordinary change beside the locked one makes sure a request is sent; without it
             // the row could not tell a skipped key from a save that did nothing.
             setText(s, "company.trade_name", QStringLiteral("Corner"));
         },
         Json{{"values", {{"company.trade_name", "Corner"}}}}},
        {"the interface settings need the features right",
         Json::array({entry("ui.simple_mode", "bool"), entry("company.email", "string")}), Json{{"ui.simple_mode", false}},
         false,
         [](StoreSettingsPage &s) {
             // Changes the stored false to true under kEditor, which has no features right, so the
             // e-mail address must be the only value that arrives.
             toggle(s, "ui.simple_mode");
             setText(s, "company.email", QStringLiteral("a@b.c"));
         },
         Json{{"values", {{"company.email", "a@b.c"}}}}},
    };
    for (const StoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole answer for each row, so values, schema and lock from the row before
        // cannot leak into this one.
        settingsTenant->settings = {{"values", c.values}, {"schema", c.schema}, {"locked", c.locked}};
        auto screen = store(c.permissions);
        // Rows with nullptr hold an empty function, and calling that would throw.
        if (c.edit) c.edit(*screen);
        const std::optional<Json> body = saved(*screen);
        if (c.sent.is_null()) {
            // The text after << is evaluated only when the check fails, and it fails only when
            // there is a body, so the dereference is not reached with none.
            EXPECT_FALSE(body.has_value()) << body->dump();
            ASSERT_NE(Snackbar::showingOn(screen.get()), nullptr);
            EXPECT_EQ(Snackbar::showingOn(screen.get())->message(), QStringLiteral("لا توجد تغييرات للحفظ"));
        } else {
            ASSERT_TRUE(body.has_value());
            // Compares the complete body, so an unchanged setting sent along with the right ones
            // fails the row too.
            EXPECT_EQ(*body, c.sent);
        }
    }
}

TEST_F(ServerSettingsScreens, LockedEditorsAreDisabledAndGroupsFollowTheSchema) {
    // A setting is locked when the answer says locked and its own entry is marked
    // locked_after_posting. The phone entry lacks the mark and so stays editable under the same
    // answer.
    settingsTenant->settings = {
        {"values", {{"finance.base_currency", "ILS"}, {"flag", true}}},
        {"schema", Json::array({entry("finance.base_currency", "string", {{"locked_after_posting", true}}),
                                entry("ui.features", "json"), entry("flag", "bool"), entry("company.phone", "string")})},
        {"locked", true}};
    auto screen = store();
    EXPECT_FALSE(screen->editorOf("finance.base_currency")->isEnabled());
    EXPECT_TRUE(screen->editorOf("company.phone")->isEnabled());
    EXPECT_NE(screen->findChild<QWidget *>(QStringLiteral("lockNotice")), nullptr);
    // The key flag has no group name before a dot, so the schema needs a section for settings that
    // belong to no named group.
    auto *other = screen->findChild<QWidget *>(QStringLiteral("group_other"));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->findChild<QLabel *>(QStringLiteral("sectionTitle")), nullptr);
    EXPECT_EQ(other->findChild<QLabel *>(QStringLiteral("sectionTitle"))->text(), QStringLiteral("أخرى"));
    // isVisibleTo asks whether the button would show inside its page, so the result does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(screen->saveButton()->isVisibleTo(screen.get()));

    // Read only without the update right: no save button, editors off.
    auto reader = store({"settings.company.view"});
    // This page reads the same schema as the one above, so the phone editor that was enabled there
    // is now off because of the missing right alone.
    EXPECT_FALSE(reader->saveButton()->isVisibleTo(reader.get()));
    EXPECT_FALSE(reader->editorOf("company.phone")->isEnabled());
    // Without the view right: only the no-permission view.
    auto stranger = store({});
    EXPECT_EQ(stranger->findChild<EmptyView *>()->messageLabel()->text(), QStringLiteral("لا تملك صلاحية عرض إعدادات الشركة"));
}

TEST_F(ServerSettingsScreens, AFailedLoadShowsTheServersMessageAndNoSaveButton) {
    // Set before the page is built, because it is the first load that has to fail. The server's
    // own text must reach the user, not a general failure message.
    settingsTenant->settingsFailure = StandInReply::error(409, QStringLiteral("ERR_SETTINGS_BUSY"), QStringLiteral("الإعدادات قيد التعديل"));
    auto screen = store();
    auto *error = screen->findChild<ErrorRetryView *>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->messageLabel()->text(), QStringLiteral("الإعدادات قيد التعديل"));
    EXPECT_FALSE(screen->saveButton()->isVisibleTo(screen.get()));
}

TEST_F(ServerSettingsScreens, BranchesAreSavedWithTheirOptionalFieldsOnlyWhenFilled) {
    // Code and name are trimmed and the currency is put in capitals, so "usd" becomes "USD". The
    // blank third field and the empty fifth one are left out, yet is_active is sent although it is
    // false: empty text means no value, false does not.
    BranchFields fields{" B2 ", " Downtown ", "  ", "050", "", "usd", false};
    EXPECT_EQ(branchBody(fields),
              (Json{{"code", "B2"}, {"name", "Downtown"}, {"phone", "050"}, {"currency", "USD"}, {"is_active", false}}));
    // A code of blanks is empty once trimmed, and without a code there is no body at all.
    fields.code = "  ";
    EXPECT_FALSE(branchBody(fields).has_value());
}

// Filled by position like StoreCase but in another order: permissions stands before edit and has
// no default, so rows cannot be copied from one table to the other unchanged.
struct PosCase {
    const char *name;
    Json schema;
    Json values;
    bool locked = false;
    std::vector<std::string> permissions;
    std::function<void(PosSettingsPage &)> edit;
    Json sent;
};

TEST_F(ServerSettingsScreens, ThePosSettingsSendOnlyWhatChanged) {
    // The offered ids are 3 and 4. The rows store 7, which is not among them, to check that an
    // untouched picker neither drops nor replaces an id it cannot show.
    settingsTenant->priceLists = Json::array({{{"id", 3}, {"name", "Retail"}, {"currency", "ILS"}},
                                              {{"id", 4}, {"name", "Wholesale"}, {"currency", "ILS"}}});
    settingsTenant->warehouses = Json::array({{{"id", 1}, {"name", "Main"}, {"code", "W1"}}});
    // These two rights turn the price list and warehouse ids into pickers; with kEditor alone the
    // same keys are edited as text.
    std::vector<std::string> withLists = kEditor;
    withLists.push_back("catalog.price_lists.view");
    withLists.push_back("inventory.warehouses.view");
    // One schema serves all rows. The mark on allow_negative_stock takes effect just in the row
    // whose locked flag is true.
    const Json allFive = Json::array({entry("pos.cash_rounding", "decimal"), entry("pos.default_price_list_id", "int"),
                                      entry("inventory.default_warehouse_id", "int"),
                                      entry("inventory.allow_negative_stock", "bool", {{"locked_after_posting", true}}),
                                      entry("finance.prices_include_tax", "bool")});
    // Index 2 in the second row must give id 4, the second list offered, so the body carries the
    // id and not the position. A null sent again stands for no request.
    const std::vector<PosCase> cases = {
        {"a stored price list that is not offered stays as it is", allFive, Json{{"pos.default_price_list_id", 7}}, false,
         withLists, nullptr, Json()},
        {"a picked price list is sent as its id", allFive, Json{{"pos.default_price_list_id", 7}}, false, withLists,
         [](PosSettingsPage &s) { choose(s, "pos.default_price_list_id", 2); },
         Json{{"values", {{"pos.default_price_list_id", 4}}}}},
        {"without the lists right the id is typed; emptied it clears", allFive,
         Json{{"pos.default_price_list_id", 7}, {"inventory.default_warehouse_id", 1}}, false, kEditor,
         [](PosSettingsPage &s) {
             // setText accepts a line edit and nothing else, so this row also fails if a picker
             // appears without the lists right.
             setText(s, "pos.default_price_list_id", QStringLiteral("12"));
             setText(s, "inventory.default_warehouse_id", QString());
         },
         Json{{"values", {{"pos.default_price_list_id", 12}, {"inventory.default_warehouse_id", nullptr}}}}},
        {"a stored decimal is not sent unless changed", allFive, Json{{"pos.cash_rounding", 0.05}}, false, kEditor,
         nullptr, Json()},
        {"a changed decimal is sent as text", allFive, Json{{"pos.cash_rounding", 0.05}}, false, kEditor,
         [](PosSettingsPage &s) { setText(s, "pos.cash_rounding", QStringLiteral("0.1")); },
         Json{{"values", {{"pos.cash_rounding", "0.1"}}}}},
        {"a switch turned on and off is not sent; one missing from the values neither", allFive,
         Json{{"finance.prices_include_tax", false}}, false, kEditor,
         [](PosSettingsPage &s) {
             // Goes from the stored false to true and back. allow_negative_stock is in the schema
             // but not in the values, and it must not be sent as false just because its box is
             // off.
             toggle(s, "finance.prices_include_tax");
             toggle(s, "finance.prices_include_tax");
         },
         Json()},
        {"a setting locked after posting is never sent", allFive, Json{{"inventory.allow_negative_stock", false}}, true,
         kEditor,
         [](PosSettingsPage &s) {
             // Turned on in spite of the lock, so the key would be in the body if the save looked
             // at the values alone.
             toggle(s, "inventory.allow_negative_stock");
             // The permitted change next to it proves that the save went through.
             toggle(s, "finance.prices_include_tax");
         },
         Json{{"values", {{"finance.prices_include_tax", true}}}}},
    };
    for (const PosCase &c : cases) {
        SCOPED_TRACE(c.name);
        settingsTenant->settings = {{"values", c.values}, {"schema", c.schema}, {"locked", c.locked}};
        auto screen = pos(c.permissions);
        if (c.edit) c.edit(*screen);
        const std::optional<Json> body = saved(*screen);
        if (c.sent.is_null()) {
            EXPECT_FALSE(body.has_value()) << body->dump();
        } else {
            ASSERT_TRUE(body.has_value());
            EXPECT_EQ(*body, c.sent);
        }
    }
}

TEST_F(ServerSettingsScreens, ThePosSettingsShowOnlyTheKeysTheServerDefines) {
    // An editor needs both sides: the server defines the key and the page handles it. The phone is
    // defined but is no POS setting, and the price list is a POS setting but not defined here, so
    // neither has an editor.
    settingsTenant->settings = {{"values", Json::object()},
                                {"schema", Json::array({entry("finance.prices_include_tax", "bool"), entry("pos.cash_rounding", "decimal"),
                                                        entry("company.phone", "string")})},
                                {"locked", false}};
    auto screen = pos(kEditor);
    EXPECT_NE(screen->editorOf("pos.cash_rounding"), nullptr);
    EXPECT_NE(screen->editorOf("finance.prices_include_tax"), nullptr);
    EXPECT_EQ(screen->editorOf("company.phone"), nullptr);
    EXPECT_EQ(screen->editorOf("pos.default_price_list_id"), nullptr);

    // Three changes: the count in the message, then the server's values again.
    settingsTenant->settings["schema"] = Json::array({entry("pos.cash_rounding", "decimal"), entry("pos.default_price_list_id", "int"),
                                                      entry("finance.prices_include_tax", "bool")});
    // The schema is read while loading, so a new page is built to pick up the change; the one
    // above keeps its old editors.
    auto three = pos(kEditor);
    setText(*three, "pos.cash_rounding", QStringLiteral("0.5"));
    setText(*three, "pos.default_price_list_id", QStringLiteral("3"));
    toggle(*three, "finance.prices_include_tax");
    finish(three->save());
    // The checks below concern the state after the reload. Reading earlier could find the typed
    // text still in the editors and prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return !three->loading(); }));
    ASSERT_NE(Snackbar::showingOn(three.get()), nullptr);
    EXPECT_EQ(Snackbar::showingOn(three.get())->message(), QStringLiteral("تم حفظ 3 إعداداً"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(three->editorOf("pos.cash_rounding"))->text(), QStringLiteral("0.5"));
    // No changes left means that the editors and the values loaded after the save agree, so saving
    // again would have nothing to send.
    EXPECT_TRUE(three->changes().empty());

    // With no POS key in the schema there is nothing to edit, and the page must say so and not
    // stay blank.
    settingsTenant->settings["schema"] = Json::array({entry("company.phone", "string")});
    auto none = pos(kEditor);
    EXPECT_EQ(none->findChild<EmptyView *>()->messageLabel()->text(), QStringLiteral("الخادم لا يعرّف أي مفتاح من مفاتيح نقطة البيع"));
}

TEST_F(ServerSettingsScreens, Pictures) {
    // The schema has an entry of each kind used in these tests, with and without a value or a
    // lock, so that one picture covers the different editors. Both pages load this same answer.
    settingsTenant->settings = {
        {"values", {{"company.trade_name", "Corner Shop"}, {"finance.base_currency", "ILS"},
                    {"finance.prices_include_tax", true}, {"inventory.cost_method", "average"},
                    {"finance.enabled_currencies", {"ILS", "USD"}}, {"pos.cash_rounding", 0.05}}},
        {"schema", Json::array({entry("company.trade_name", "string"), entry("company.phone", "string"),
                                entry("finance.base_currency", "string", {{"locked_after_posting", true}}),
                                entry("finance.enabled_currencies", "json"), entry("finance.prices_include_tax", "bool"),
                                entry("inventory.cost_method", "enum", {{"options", {"average", "fifo"}}}),
                                entry("pos.cash_rounding", "decimal"), entry("pos.default_price_list_id", "int"),
                                entry("inventory.default_warehouse_id", "int"),
                                entry("inventory.allow_negative_stock", "bool", {{"locked_after_posting", true}})})},
        {"locked", true}};
    // One default branch and one inactive branch, so that both states are drawn.
    settingsTenant->branches = Json::array({{{"id", 1}, {"code", "B1"}, {"name", "الفرع الرئيسي"}, {"currency", "ILS"}, {"is_default", true}},
                                            {{"id", 2}, {"code", "B2"}, {"name", "Downtown"}, {"currency", "USD"}, {"is_active", false}}});
    settingsTenant->priceLists = Json::array({{{"id", 3}, {"name", "Retail"}, {"currency", "ILS"}}});
    auto storeScreen = store();
    shoot(*storeScreen, QStringLiteral("store-settings"));
    std::vector<std::string> withLists = kEditor;
    // Gives the price list right but not the warehouse one, so the picture shows a picker next to
    // an id typed by hand.
    withLists.push_back("catalog.price_lists.view");
    auto posScreen = pos(withLists);
    shoot(*posScreen, QStringLiteral("pos-settings"));
}

}  // namespace

}  // namespace kelu
