// The restaurant settings' REST calls over real HTTP to the tenant stand-in: what a result holds
// for each kind of reply, the error texts, the headers and keys each verb sends, and the calls
// that are never sent (no base URL, a device without uuid).
#include "features/rst_settings/rst_devices_section.h"
#include "features/rst_settings/rst_settings_failure_text.h"
#include "features/rst_settings/rst_settings_api.h"

#include "support/raw_printer_stand_in.h"
#include "support/tenant_api_root.h"
#include "support/tenant_fixture.h"

namespace kelu {
namespace {

using Json = nlohmann::ordered_json;

class RstSettingsApiTest : public TenantFixture {
protected:
    // The address is handed over as a function that holds its own copy, so it outlives the
    // argument. std::nullopt stands for a till with no address.
    RstSettingsApi settingsApi(std::optional<QString> base) {
        return RstSettingsApi(client, [base] { return base; });
    }
    RstSettingsApi settingsApi() { return settingsApi(api.baseUrl()); }
    const RstSettingsStrings &en = RstSettingsStrings::of(QStringLiteral("en"));
    // The words the screen shows for the result; none for a success.
    std::optional<QString> told(const RstApiResult &result) const {
        // Each use of told also checks that the two ways of asking for success agree. The words
        // are looked up for failures only.
        EXPECT_EQ(result.failure.ok(), result.ok());
        if (result.ok()) return std::nullopt;
        return settingsFailureText(result.failure, en);
    }
};

// A reply with exactly this body, for cases where the body itself matters: none at all with 204,
// an empty map with 404.
StandInReply raw(int status, const QByteArray &body) {
    StandInReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// Walks the order in which an error text is chosen: the first message of the first field, then the
// reply's own message, then the generic words with the status. In "list-of-messages" that gives
// "Code taken", passing over "Too long", the "name" field and "Invalid".
TEST_F(RstSettingsApiTest, EachKindOfReplyGivesItsStatusDataAndErrorText) {
    struct Case {
        const char *name;
        StandInReply reply;
        int status;
        std::optional<QString> error;
        Json data;
    };
    const QString generic = en[QStringLiteral("err_generic")];
    const std::vector<Case> cases{
        {"ok", StandInReply::ok(Json{{"a", 1}}), 200, std::nullopt, Json{{"a", 1}}},
        {"no-content", raw(204, {}), 204, std::nullopt, Json()},
        {"list-of-messages", StandInReply::error(422, "ERR_VALIDATION", "Invalid", Json::object(),
                                                 Json{{"code", Json::array({"Code taken", "Too long"})}, {"name", Json::array({"x"})}}),
         422, QStringLiteral("Code taken"), Json()},
        {"plain-text", StandInReply::error(422, "ERR_VALIDATION", "Invalid", Json::object(), Json{{"name", "Name needed"}}), 422,
         QStringLiteral("Name needed"), Json()},
        {"empty-errors", StandInReply::error(422, "ERR_VALIDATION", "Check the form", Json::object(), Json::object()), 422,
         QStringLiteral("Check the form"), Json()},
        {"bare-404", raw(404, "{}"), 404, generic + QStringLiteral(" (HTTP 404)"), Json()},
        // The client reports a server error without its status: offline.
        {"server-error", StandInReply::error(503, "ERR_DOWN", "Down for maintenance"), 0, en[QStringLiteral("offline")], Json()},
    };
    for (const Case &c : cases) {
        // The route keeps its handler after this round, so the handler holds its own copy of the
        // reply. The path is named after the case, which keeps the routes apart.
        const StandInReply reply = c.reply;
        const QString path = QStringLiteral("/case/") + QString::fromLatin1(c.name);
        api.route("GET", kApi + path, [reply](const StandInRequest &) { return reply; });
        const RstApiResult result = valueOf(settingsApi().get(path));
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.ok(), c.status >= 200 && c.status <= 299) << c.name;
        EXPECT_EQ(told(result), c.error) << c.name;
        // Missing data turns into the text "none", which matches no expected value. So the 204
        // case passes only if the result holds a JSON null, not if it holds no data.
        if (c.status >= 200 && c.status < 300) { EXPECT_EQ(result.data.value_or(Json("none")), c.data) << c.name; }
        // map() and list() give an empty value of their kind when the reply has no such data, so
        // callers can read them after a failure as well. Even the "ok" reply, a map, reads as an
        // empty list.
        EXPECT_TRUE(result.map().is_object()) << c.name;
        EXPECT_TRUE(result.list().is_array() && result.list().empty()) << c.name;
    }
}

TEST_F(RstSettingsApiTest, NoBaseUrlOrNoConnectionIsOfflineAndSendsNothing) {
    int requests = 0;
    // The route would answer with success and count the call, so a request that did go out would
    // show up in requests.
    api.route("GET", kApi + QStringLiteral("/rst/setup"), [&](const StandInRequest &) {
        ++requests;
        return StandInReply::ok();
    });
    const QString offline = en[QStringLiteral("offline")];
    // No address and an empty address must be treated alike.
    for (const std::optional<QString> &base : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const RstApiResult result = valueOf(settingsApi(base).get(QStringLiteral("/rst/setup")));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(told(result), offline);
        EXPECT_FALSE(result.data);
    }
    EXPECT_EQ(requests, 0);
    // Nothing listens on this port, so the connection fails before there is an HTTP reply and the
    // status stays 0.
    const QString closed = QStringLiteral("https://127.0.0.1:%1/api/v2").arg(testing::RawPrinterStandIn::closedPort());
    const RstApiResult refused = valueOf(settingsApi(closed).post(QStringLiteral("/rst/areas"), Json{{"name", "x"}}));
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(told(refused), offline) << "a failure without a status is offline even with a message";
}

TEST_F(RstSettingsApiTest, VerbsSendTheDeviceHeaderAndACreatingPostItsKey) {
    // Two different values, so the checks below can tell which token goes into which header: the
    // first into Authorization, the second into X-Device-Token.
    client->setTokens(QStringLiteral("cashier-token"), QStringLiteral("device-token"));
    std::vector<StandInRequest> seen;
    for (const char *method : {"GET", "POST", "PUT", "DELETE"})
        api.route(method, kApi + QStringLiteral("/rst/thing"), [&](const StandInRequest &request) {
            seen.push_back(request);
            // The bare 2 between two maps is there to be dropped: list() keeps only maps, so two
            // of the three entries remain.
            return StandInReply::ok(Json::array({{{"id", 1}}, 2, {{"id", 3}}}));
        });
    const RstSettingsApi calls = settingsApi();
    const RstApiResult got = valueOf(calls.get(QStringLiteral("/rst/thing")));
    EXPECT_EQ(got.list().size(), 2u);
    valueOf(calls.post(QStringLiteral("/rst/thing"), Json{{"name", "Roof"}}, QStringLiteral("key-1")));
    valueOf(calls.put(QStringLiteral("/rst/thing"), Json{{"name", "Roof"}}));
    valueOf(calls.del(QStringLiteral("/rst/thing")));
    // valueOf waits for each call before the next starts, so seen is in call order: 0 is GET, 1
    // POST, 2 PUT, 3 DELETE. The size must be asserted first, as the checks below index into it.
    ASSERT_EQ(seen.size(), 4u);
    for (const StandInRequest &request : seen) {
        EXPECT_EQ(request.header("X-Device-Token").value_or(""), "device-token") << request.method.toStdString();
        EXPECT_EQ(request.header("Authorization").value_or(""), "Bearer cashier-token") << request.method.toStdString();
    }
    EXPECT_EQ(seen[1].header("Idempotency-Key").value_or(""), "key-1");
    // The PUT was given no key, and the header must then be absent rather than empty.
    EXPECT_FALSE(seen[2].header("Idempotency-Key").has_value());
    EXPECT_EQ(seen[1].json(), (Json{{"name", "Roof"}}));
}

// A device the cloud lists: one that names no role is a second till, a role this program does not
// know keeps its words' key, and a device is revoked once "revoked_at" holds anything.
TEST(RstPairedDeviceReading, TheRoleAndTheRevocationAsTheCloudWroteThem) {
    struct Case {
        Json device;
        RstDeviceRole role;
        const char *roleText;
        bool revoked;
    };
    // An empty role counts as none and gives "pos". For the revocation only null or a missing key
    // means still paired: the 0 of the last case is a value, so that device is revoked.
    for (const Case &c : {Case{Json{{"device_role", "kds"}, {"revoked_at", nullptr}}, RstDeviceRole::kds, "kds", false},
                          Case{Json{{"revoked_at", "2026-03-05T09:07:00Z"}}, RstDeviceRole::pos, "pos", true},
                          Case{Json{{"device_role", ""}}, RstDeviceRole::pos, "pos", false},
                          Case{Json{{"device_role", "printer"}, {"revoked_at", 0}}, RstDeviceRole::other, "printer", true}}) {
        // Adds the device's JSON to the message of a failed check, since the four cases share the
        // same three lines.
        SCOPED_TRACE(c.device.dump());
        const RstPairedDevice device = RstPairedDevice::fromJson(c.device);
        EXPECT_EQ(device.role, c.role);
        EXPECT_EQ(device.roleText, QString::fromLatin1(c.roleText));
        EXPECT_EQ(device.revoked, c.revoked);
    }
}

// An area of the setup: one that says nothing of "is_active" is in use, and so is each table that
// says nothing; a table marked out of use in any way the cloud writes a false, or no map at all,
// is not among those the floor editor gets. An area without an id has none.
TEST(RstSetupAreaReading, TheAreaAndItsTablesInUseAsTheSetupWroteThem) {
    // The id comes as text and the English name with spaces around it, to show that both are
    // tidied. Tables 2 and 3 are out of use, one by false and one by the text "0"; the 5 is no
    // map; table 4 stays because "true" is text for true. That leaves 1 and 4.
    const Json area = Json::parse(R"({"id": "7", "name": "الصالة", "name_en": " Hall ", "sort": 3, "tables": [
        {"id": 1}, {"id": 2, "is_active": false}, {"id": 3, "is_active": "0"}, 5, {"id": 4, "is_active": "true"}]})");
    const std::vector<RstSetupArea> areas = RstSetupArea::listOf(Json::array({area, "hall", nullptr}));
    ASSERT_EQ(areas.size(), 1u) << "what is no map is no area";
    const RstSetupArea &read = areas.front();
    EXPECT_EQ(read.id, std::optional<std::int64_t>(7));
    EXPECT_TRUE(read.active);
    EXPECT_EQ(read.sort, 3);
    EXPECT_EQ(read.name.in(QStringLiteral("en")), QStringLiteral("Hall"));
    // The area has no Hebrew form, so the plain name answers for it.
    EXPECT_EQ(read.name.in(QStringLiteral("he")), QStringLiteral("الصالة"));
    std::vector<std::int64_t> tables;
    for (const Json &table : read.activeTables) tables.push_back(table["id"].get<std::int64_t>());
    EXPECT_EQ(tables, (std::vector<std::int64_t>{1, 4}));
    // activeTables is a filtered copy beside the row; the row itself still holds the tables out of
    // use and the stray 5.
    EXPECT_EQ(read.row, area) << "the floor editor reads the row as it came";

    // Fields of the wrong kind or absent do not make the reading fail: text in place of the tables
    // gives none, a missing sort gives 0, and the number 0 counts as false.
    const RstSetupArea bare = RstSetupArea::fromJson(Json{{"is_active", 0}, {"tables", "none"}});
    EXPECT_FALSE(bare.id);
    EXPECT_FALSE(bare.active);
    EXPECT_EQ(bare.sort, 0);
    EXPECT_TRUE(bare.activeTables.empty());
}

// An item group: its id as a number or a number's text (none reads as 0), its name in the
// language's form when it has one.
TEST(RstItemGroupReading, TheIdAndTheNameInEachLanguage) {
    // Four entries give three groups, as the empty list is no map. The last group has a name but
    // no id and is kept with id 0.
    const std::vector<RstItemGroup> groups = RstItemGroup::listOf(Json::parse(
        R"([{"id": 2, "name": "مشاوي", "name_he": "  "}, {"id": "12", "name": "حلويات", "name_en": "Sweets"}, [], {"name": "?"}])"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].id, 2);
    EXPECT_EQ(groups[0].name.in(QStringLiteral("he")), QStringLiteral("مشاوي")) << "a blank form is none";
    EXPECT_EQ(groups[1].id, 12);
    EXPECT_EQ(groups[1].name.in(QStringLiteral("en")), QStringLiteral("Sweets"));
    // There is no form of its own for Arabic here, so the plain name is used even though an
    // English one exists.
    EXPECT_EQ(groups[1].name.in(QStringLiteral("ar")), QStringLiteral("حلويات"));
    EXPECT_EQ(groups[2].id, 0);
}

TEST(RstDevicesSectionPath, ADeviceUuidIsEncodedIntoItsPathAndNoUuidSendsNothing) {
    EXPECT_EQ(RstDevicesSection::devicePath(RstPairedDevice::fromJson(Json{{"device_uuid", "7d1c5a30-0000-4000-8000-00000000d001"}}), QStringLiteral("/revoke")),
              QStringLiteral("/rst/devices/7d1c5a30-0000-4000-8000-00000000d001/revoke"));
    // Slash, question mark, equals sign and hash are all encoded, so the whole uuid stays one
    // segment of the path. Left as they are, they would add segments, begin a query or cut the
    // path off at a fragment.
    EXPECT_EQ(RstDevicesSection::devicePath(RstPairedDevice::fromJson(Json{{"device_uuid", "../hub/sync?x=1#"}}), QString()),
              QStringLiteral("/rst/devices/..%2Fhub%2Fsync%3Fx%3D1%23"));
    // A blank uuid is treated like a missing one: there is no path, and so nothing to call.
    EXPECT_FALSE(RstDevicesSection::devicePath(RstPairedDevice::fromJson(Json{{"device_uuid", " "}}), QString()));
    EXPECT_FALSE(RstDevicesSection::devicePath(RstPairedDevice::fromJson(Json::object()), QString()));
    EXPECT_EQ(RstDevicesSection::when(QStringLiteral("not a date")), QStringLiteral("—"));
    EXPECT_EQ(RstDevicesSection::when(QString()), QStringLiteral("—"));
    // The expected text is worked out from UTC through the machine's own time zone, so the check
    // holds wherever it runs. Two hours ahead of UTC it reads 2026-03-05 11:07.
    const QDateTime utc(QDate(2026, 3, 5), QTime(9, 7), Qt::UTC);
    EXPECT_EQ(RstDevicesSection::when(QStringLiteral("2026-03-05T09:07:00Z")), utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// A failure is worded when it is shown, in the language of the table the screen reads.
TEST(RstSettingsFailureText, EachFailureIsWordedInTheScreensLanguage) {
    for (const char *code : {"ar", "en", "he"}) {
        const RstSettingsStrings &t = RstSettingsStrings::of(QString::fromLatin1(code));
        const QString generic = t[QStringLiteral("err_generic")];
        struct Case {
            const char *name;
            RstApiOutcome failure;
            QString words;
        };
        // Words from the server are shown as they came, whatever the screen's language. Without
        // them the generic text is used, with the status in brackets when the failure carries one:
        // "409" gives "(HTTP 409)". A result nobody filled in counts as a failure and gets the
        // generic text alone.
        const std::vector<Case> cases{
            {"offline", RstApiOutcome::failure(RstApiFailure::offline), t[QStringLiteral("offline")]},
            {"refused-with-words", RstApiOutcome::answered(RstApiFailure::refused, "Name needed"), QStringLiteral("Name needed")},
            {"refused-without", RstApiOutcome::failure(RstApiFailure::refused, "409"), generic + QStringLiteral(" (HTTP 409)")},
            {"unfilled", RstApiResult().failure, generic},
        };
        for (const Case &c : cases) EXPECT_EQ(settingsFailureText(c.failure, t), c.words) << code << " " << c.name;
        // If the two texts were the same, the "offline" case above could pass with the wrong
        // words.
        EXPECT_NE(t[QStringLiteral("offline")], generic) << code;
    }
}

TEST(RstSettingsStringsTable, LanguagesFallbackAndPlaceholders) {
    QVariantMap values;
    values.insert(QStringLiteral("name"), QStringLiteral("Roof"));
    for (const char *code : {"ar", "en", "he"}) {
        const RstSettingsStrings &t = RstSettingsStrings::of(QString::fromLatin1(code));
        // Both checks are needed: the value has to appear, and the placeholder has to be gone from
        // the sentence.
        EXPECT_TRUE(t.fmt(QStringLiteral("delete_area_confirm"), values).contains(QStringLiteral("Roof"))) << code;
        EXPECT_FALSE(t.fmt(QStringLiteral("delete_area_confirm"), values).contains(QStringLiteral("{name}"))) << code;
        // Looks up every key in all three languages, so a key added without one of its
        // translations fails here with its language and name.
        for (const QString &key : RstSettingsStrings::keys()) EXPECT_TRUE(t.contains(key)) << code << " " << key.toStdString();
    }
    EXPECT_EQ(RstSettingsStrings::of(QStringLiteral("he"))[QStringLiteral("title")], QStringLiteral("הגדרות המסעדה"));
    // A language without a table gets the Arabic words, not the English ones. An unknown key,
    // checked next, comes back as its own text instead of an empty one.
    EXPECT_EQ(RstSettingsStrings::of(QStringLiteral("fr"))[QStringLiteral("title")], QStringLiteral("إعدادات المطعم"));
    EXPECT_EQ(RstSettingsStrings::of(QStringLiteral("en"))[QStringLiteral("no.such.key")], QStringLiteral("no.such.key"));
}

}  // namespace
}  // namespace kelu
