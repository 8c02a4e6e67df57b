// Enrolling this computer as a LAN device: through the cloud (against the tenant API stand-in)
// and offline, the enrolled mark and its removal.
#include "support/tenant_fixture.h"

#include "data/db/app_database.h"

#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/network/api_exception.h"
#include "data/services/lan_enrollment.h"
#include "restaurant/lan/lan_cloud_enrollment.h"
#include "restaurant/lan/lan_device_link.h"
#include "restaurant/lan/lan_hub_client.h"

#include <QTemporaryDir>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

class LanEnrollmentTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        client->setTokens(QStringLiteral("cashier-token"), QStringLiteral("device-token"));
        ASSERT_TRUE(dir.isValid());
        database = std::make_unique<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
        storage = await(StorageService::create(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))),
                                               std::make_unique<MemorySecureStore>()));
        hub = std::make_unique<LanHubClient>(QStringLiteral("Device"), QStringLiteral("d"));
        link = std::make_unique<LanDeviceLink>(*hub, *database, LanHubBrowse{}, *storage, secrets);
        // The handler reads `reply` when a request comes in, so a test can change the answer
        // between calls without registering the route again.
        api.route("POST", "/api/v2/hub/lan/enroll", [this](const StandInRequest &request) {
            asked.push_back(request);
            return reply;
        });
    }
    void TearDown() override {
        // The link was built on *hub, so it goes first, while the hub client still exists.
        link.reset();
        hub.reset();
    }

    QCoro::Task<std::optional<QString>> enroll() {
        // Signing out is replaced by a counter, so a test can tell that it was asked for and how
        // often.
        LanEnrollmentServices services{*storage, *client, [this]() -> QCoro::Task<void> {
                                           ++logouts;
                                           co_return;
                                       }};
        return LanEnrollment::enroll(services, *link);
    }
    void account() { await(storage->saveAccount(api.baseUrl(), QStringLiteral("demo"))); }
    std::optional<QString> pref(const char *key) const { return storage->prefString(QString::fromLatin1(key)); }
    // Reads the fixture's own store, the one given to the link. StorageService has a separate
    // MemorySecureStore, so nothing kept there shows up here.
    std::optional<QString> secret(const char *key) { return await(secrets.read(QString::fromLatin1(key))); }

    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    std::shared_ptr<StorageService> storage;
    MemorySecureStore secrets;
    std::unique_ptr<LanHubClient> hub;
    std::unique_ptr<LanDeviceLink> link;
    StandInReply reply = StandInReply::ok();
    std::vector<StandInRequest> asked;
    int logouts = 0;
};

} // namespace

TEST_F(LanEnrollmentTest, TheCloudsSecretRoleAndHubFingerprintAreKeptAndTheCashierSignedOut) {
    account();
    // Two letters and 62 zeros make 64 characters. The capitals are there to show that the
    // fingerprint is stored in lower case, as "ab00...".
    const QString fp = QStringLiteral("AB") + QString(62, QLatin1Char('0'));
    reply = StandInReply::ok(Json{{"lan_secret", "s-1"}, {"device_role", "kds"}, {"hub", {{"fp", fp.toStdString()}}}});
    EXPECT_EQ(await(enroll()), QStringLiteral("kds"));
    ASSERT_EQ(asked.size(), 1u);
    // Both tokens from SetUp must go out together: the device's in its own header, the cashier's
    // as the bearer.
    EXPECT_EQ(asked[0].header("X-Device-Token"), QByteArray("device-token"));
    EXPECT_EQ(asked[0].header("Authorization"), QByteArray("Bearer cashier-token"));
    EXPECT_EQ(secret(LanDeviceLink::kSecretKey), QStringLiteral("s-1"));
    EXPECT_EQ(secret(LanDeviceLink::kHubFingerprintKey), fp.toLower());
    // The subdomain's tag; the text is hashed as stored, so case counts.
    EXPECT_EQ(pref(LanEnrollment::kTenantTagKey), LanEnrollment::tenantTag(QStringLiteral("demo")));
    EXPECT_NE(LanEnrollment::tenantTag(QStringLiteral("Demo")), LanEnrollment::tenantTag(QStringLiteral("demo")));
    EXPECT_EQ(storage->deviceRole(), QStringLiteral("kds"));
    EXPECT_TRUE(LanEnrollment::isEnrolled(*storage));
    EXPECT_EQ(logouts, 1);
}

TEST_F(LanEnrollmentTest, NoRoleMeansATillAndNoHubPinsNothing) {
    account();
    reply = StandInReply::ok(Json{{"lan_secret", "s-2"}});
    EXPECT_EQ(await(enroll()), QStringLiteral("pos"));
    EXPECT_EQ(secret(LanDeviceLink::kSecretKey), QStringLiteral("s-2"));
    // A reply without a hub leaves the key absent, not stored as an empty text.
    EXPECT_FALSE(secret(LanDeviceLink::kHubFingerprintKey));
    EXPECT_EQ(pref(LanEnrollment::kTenantTagKey), LanEnrollment::tenantTag(QStringLiteral("demo")));
    EXPECT_EQ(pref(LanEnrollment::kEnrolledKey), QStringLiteral("1"));
    EXPECT_EQ(logouts, 1);
}

TEST_F(LanEnrollmentTest, WithoutASecretNothingIsStoredAndAServerErrorReachesTheCaller) {
    // No account yet: not even asked.
    EXPECT_FALSE(await(enroll()));
    // An empty `asked` shows that the call ended before any request, and not because of a default
    // reply without a secret.
    EXPECT_TRUE(asked.empty());
    account();
    struct Case {
        const char *what;
        StandInReply answer;
    };
    // All four give an empty result rather than an exception. The last one carries a usable
    // secret, so it is the status 201 alone that rules it out.
    const std::vector<Case> cases{
        {"empty secret", StandInReply::ok(Json{{"lan_secret", ""}, {"device_role", "waiter"}})},
        {"no data", StandInReply::json(200, Json{{"success", true}})},
        {"refused", StandInReply::error(422, QStringLiteral("NOT_ALLOWED"))},
        {"created, not 200", StandInReply::ok(Json{{"lan_secret", "s"}}, 201)},
    };
    for (const Case &c : cases) {
        reply = c.answer;
        EXPECT_FALSE(await(enroll())) << c.what;
    }
    // Nothing clears the stores between the cases, so one check after the loop covers all four.
    EXPECT_FALSE(secret(LanDeviceLink::kSecretKey));
    EXPECT_FALSE(pref(LanEnrollment::kEnrolledKey));
    EXPECT_FALSE(pref(LanEnrollment::kTenantTagKey));
    EXPECT_EQ(logouts, 0);

    reply = StandInReply::error(503, QStringLiteral("DOWN"));
    // waitOutcome keeps the exception instead of letting it escape, so the test can first see that
    // the call failed and then rethrow it to check its type. The 422 above gave an empty result; a
    // 503 must throw.
    auto outcome = waitOutcome(enroll());
    ASSERT_FALSE(outcome.ok());
    EXPECT_THROW(std::rethrow_exception(outcome.exception), ApiException);
    EXPECT_FALSE(LanEnrollment::isEnrolled(*storage));
}

TEST_F(LanEnrollmentTest, OfflineEnrolmentTheMarkAndClearing) {
    // No subdomain: only the device id and the mark.
    await(LanEnrollment::enrollOffline(*storage));
    EXPECT_TRUE(pref("device_uuid"));
    EXPECT_EQ(pref(LanEnrollment::kEnrolledKey), QStringLiteral("1"));
    EXPECT_FALSE(pref(LanEnrollment::kTenantTagKey));
    EXPECT_TRUE(LanEnrollment::isEnrolled(*storage));

    // The mark counts only as the exact text "1"; any other value, even "true", means not
    // enrolled.
    await(storage->savePrefString(QString::fromLatin1(LanEnrollment::kEnrolledKey), QStringLiteral("true")));
    EXPECT_FALSE(LanEnrollment::isEnrolled(*storage));

    account();
    // With a subdomain saved, the same call also stores its tag.
    await(LanEnrollment::enrollOffline(*storage));
    EXPECT_EQ(pref(LanEnrollment::kTenantTagKey), LanEnrollment::tenantTag(QStringLiteral("demo")));
    // A role other than the default, since "pos" at the end would prove nothing if "pos" had been
    // saved here.
    await(storage->saveDeviceRole(QStringLiteral("waiter")));
    await(secrets.write(QString::fromLatin1(LanDeviceLink::kSecretKey), QStringLiteral("s")));
    await(LanEnrollment::clear(*storage));
    EXPECT_FALSE(LanEnrollment::isEnrolled(*storage));
    EXPECT_FALSE(pref(LanEnrollment::kTenantTagKey));
    EXPECT_EQ(storage->deviceRole(), QStringLiteral("pos")); // the role is gone: the default
    // The link's own secrets are the link's to forget.
    EXPECT_EQ(secret(LanDeviceLink::kSecretKey), QStringLiteral("s"));
}

}  // namespace kelu
