// StorageService over a real preferences file in a temporary folder and the in-memory secure
// store.
#include "core/models/cashier.h"
#include "core/models/device_settings.h"
#include "core/models/store_config.h"
#include "core/services/memory_secure_store.h"
#include "support/shared_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "core/services/api_config.h"
#include "core/session/app_session.h"
#include "support/wait_outcome.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Each test gets its own temporary folder and its own secrets. Calling open() again plays a
// restart: a new service reads the same preferences file and shares the same secrets, so what it
// returns must have been stored and not just held in memory.
class StorageServiceTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use storage without
    // checking the folder themselves.
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        open();
    }

    // The prefs folder does not exist at first, so the first save in a fresh test also has to
    // create it.
    QString prefsPath() const { return _dir.filePath(QStringLiteral("prefs/preferences.json")); }

    // The new service is built before the assignment releases the old one. A test must therefore
    // have awaited its saves before calling this, as nothing is left to be written at closing.
    void open() {
        // The secrets outlive the service, as the desktop's secret service does across a restart.
        storage = await(StorageService::create(PreferenceStore::open(prefsPath()),
                                               std::make_unique<SharedSecureStore>(secureStore)));
    }

    // Writes the preferences file by other means, then opens the service over it.
    void openWithFile(const QByteArray &content) {
        // QFile creates a missing file but not a missing folder, so the path is made first.
        QDir().mkpath(QFileInfo(prefsPath()).absolutePath());
        QFile file(prefsPath());
        // A failure returns from this helper before open(), and the test would go on with the
        // earlier service. WriteOnly also truncates, so earlier content does not mix with the new.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content; without it the service opened next could read an incomplete
        // file.
        file.close();
        open();
    }

    // A file that cannot be opened reads as empty, so a check that some text is absent also passes
    // when nothing was written.
    QByteArray fileContent() const {
        QFile file(prefsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order: the service is let go first, then the secrets it
    // shares, then the folder that holds its file. Keep storage last.
    QTemporaryDir _dir;
    MemorySecureStore _secrets;
    MemorySecureStore *secureStore = &_secrets;
    std::shared_ptr<StorageService> storage;
};

// Getters with a sensible fallback return it, and the others return nullopt, so a caller can tell
// a value that was not set from an empty one. Reading must work before any preferences file
// exists.
TEST_F(StorageServiceTest, FreshInstallationDefaults) {
    EXPECT_EQ(storage->subdomain(), std::nullopt);
    EXPECT_EQ(storage->v2BaseUrl(), std::nullopt);
    EXPECT_EQ(storage->uiLanguage(), std::nullopt);
    EXPECT_EQ(storage->lastSyncAt(), std::nullopt);
    EXPECT_EQ(storage->deviceRole(), "pos");
    EXPECT_EQ(storage->printerType(), "bluetooth");
    EXPECT_EQ(storage->printerPaperSize(), "80mm");
    EXPECT_EQ(storage->printerDarkness(), "normal");
    EXPECT_EQ(storage->printerContentScale(), 100);
    EXPECT_EQ(storage->printerMarginLeft(), 0);
    EXPECT_EQ(storage->printerMarginRight(), 0);
    EXPECT_EQ(storage->pendingInvoices(), 0);
    EXPECT_FALSE(storage->hasPrinter());
    EXPECT_FALSE(storage->printerDevPreview());
    EXPECT_EQ(storage->printerLang(), "ar");
    EXPECT_EQ(storage->deviceSettings(), DeviceSettings{});
    EXPECT_EQ(storage->pendingDeviceChanges(), Json::object());
    EXPECT_EQ(storage->appSession(), std::nullopt);
    EXPECT_EQ(storage->cashier(), std::nullopt);
    EXPECT_EQ(storage->cachedStoreConfig(), std::nullopt);
    EXPECT_EQ(await(storage->deviceToken()), std::nullopt);
}

TEST_F(StorageServiceTest, ValuesSurviveARestart) {
    await(storage->saveAccount(QStringLiteral("https://shop.api.test/api/v2"),
                              QStringLiteral("shop")));
    await(storage->saveUiLanguage(QStringLiteral("en")));
    await(storage->savePrinter(QStringLiteral("10.0.0.9:9100"), QStringLiteral("10.0.0.9"),
                              QStringLiteral("network")));
    // One margin is fractional, so storing margins as whole numbers would show up as 2 or 3
    // instead of 2.5.
    await(storage->savePrinterMargins(2.5, 3));
    await(storage->savePrinterDevPreview(true));
    Cashier cashier;
    cashier.id = 4;
    cashier.name = "Sami";
    cashier.discountLimit = 12.5;
    await(storage->saveCashier(cashier));
    StoreConfig config;
    config.companyName = "Shop";
    config.taxRate = 16;
    await(storage->saveStoreConfig(config));
    const AppSession session = AppSession::fromJson(
        Json::parse(R"({"user":{"id":3},"services":["pos"],"permissions":{"a.b.c":true}})"));
    await(storage->saveAppSession(session));

    // From here on the values come from a new service over the file, not from the one that saved
    // them.
    open();
    EXPECT_EQ(storage->subdomain(), "shop");
    EXPECT_EQ(storage->baseUrl(), "https://shop.api.test/api/v2");
    // This address was not saved: it must equal what ApiConfig builds from the stored subdomain,
    // while baseUrl() returns the saved text.
    EXPECT_EQ(storage->v2BaseUrl(), ApiConfig::v2BaseUrl(QStringLiteral("shop")));
    EXPECT_EQ(storage->uiLanguage(), "en");
    EXPECT_EQ(storage->printerAddress(), "10.0.0.9:9100");
    EXPECT_EQ(storage->printerName(), "10.0.0.9");
    EXPECT_EQ(storage->printerType(), "network");
    // The kind is read from the stored type text "network", so the two getters must agree.
    EXPECT_EQ(storage->printerKind(), PrinterKind::network);
    EXPECT_TRUE(storage->hasPrinter());
    EXPECT_EQ(storage->printerMarginLeft(), 2.5);
    EXPECT_EQ(storage->printerMarginRight(), 3);
    EXPECT_TRUE(storage->printerDevPreview());
    EXPECT_EQ(storage->cashier(), cashier);
    EXPECT_EQ(storage->cachedStoreConfig(), config);
    EXPECT_EQ(storage->appSession(), session);
    // JSON-valued preferences are kept as JSON text.
    EXPECT_TRUE(Json::parse(fileContent().toStdString())["cashier"].is_string());
}

TEST_F(StorageServiceTest, DeviceRoleEmptyRemovesIt) {
    await(storage->saveDeviceRole(QStringLiteral("kds")));
    EXPECT_EQ(storage->deviceRole(), "kds");
    // An empty role and nullopt both mean removal. The role is set to "kds" again before the
    // second case so that each removal has something to remove.
    await(storage->saveDeviceRole(QString()));
    EXPECT_EQ(storage->deviceRole(), "pos");
    await(storage->saveDeviceRole(QStringLiteral("kds")));
    await(storage->saveDeviceRole(std::nullopt));
    EXPECT_EQ(storage->deviceRole(), "pos");
    // deviceRole() answers "pos" for a missing key, which would hide a stored "pos" or empty text;
    // the raw preference shows that the key is gone.
    EXPECT_EQ(storage->prefString(QStringLiteral("rst.device_role")), std::nullopt);
}

TEST_F(StorageServiceTest, ContentScaleStaysWithinFiftyToHundred) {
    await(storage->savePrinterContentScale(30));
    EXPECT_EQ(storage->printerContentScale(), 50);
    // The file itself must hold 50 after saving 30, so the limit is applied on the way in and not
    // just by the getter.
    EXPECT_EQ(Json::parse(fileContent().toStdString())["printer_content_scale"], 50.0);
    await(storage->savePrinterContentScale(120));
    EXPECT_EQ(storage->printerContentScale(), 100);
    await(storage->savePrinterContentScale(75));
    EXPECT_EQ(storage->printerContentScale(), 75);

    // A file written by other means skips the limit at saving, so the getter has to apply it as
    // well: 30 reads as 50.
    openWithFile(R"({"printer_content_scale": 30})");
    EXPECT_EQ(storage->printerContentScale(), 50);
}

TEST_F(StorageServiceTest, UnreadableStoredRecordsReadAsAbsentAndStay) {
    // Each record is wrong in its own way: broken JSON, an id given as text, an array in place of
    // an object, a number in place of a boolean, and a JSON string in place of an object. None may
    // throw; each reads as if it were absent.
    openWithFile(R"({"app_session": "not json {",
                     "cashier": "{\"id\":\"5\"}",
                     "store_config_cache": "[1,2]",
                     "device_settings_cache": "{\"auto_print\":1}",
                     "device_settings_pending": "\"text\""})");
    EXPECT_EQ(storage->appSession(), std::nullopt);
    // Reading must not delete or replace the bad text, so the raw preference still returns it.
    EXPECT_EQ(storage->prefString(QStringLiteral("app_session")), "not json {");
    EXPECT_EQ(storage->cashier(), std::nullopt);
    EXPECT_EQ(storage->cachedStoreConfig(), std::nullopt);
    EXPECT_EQ(storage->deviceSettings(), DeviceSettings{});
    EXPECT_EQ(storage->pendingDeviceChanges(), Json::object());
    EXPECT_EQ(storage->printerLang(), "ar");
}

TEST_F(StorageServiceTest, DeviceUuidIsMadeOnceAndReplacedWhenEmpty) {
    const QString first = await(storage->getOrCreateDeviceUuid());
    // 36 characters are the 32 hex digits and 4 hyphens, without the braces that QUuid adds by
    // default.
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(QUuid::fromString(first).version(), QUuid::Random);
    EXPECT_EQ(await(storage->getOrCreateDeviceUuid()), first);
    // The same id must come back from the file after a restart, not just from the running service.
    open();
    EXPECT_EQ(await(storage->getOrCreateDeviceUuid()), first);

    // An empty stored id counts as none. The new one has to differ from the first and be stored,
    // not merely returned.
    await(storage->savePrefString(QStringLiteral("device_uuid"), QString()));
    const QString second = await(storage->getOrCreateDeviceUuid());
    EXPECT_EQ(second.size(), 36);
    EXPECT_NE(second, first);
    EXPECT_EQ(storage->prefString(QStringLiteral("device_uuid")), second);
}

TEST_F(StorageServiceTest, MergePendingDeviceChanges) {
    await(storage->mergePendingDeviceChanges(Json::parse(R"({"theme":"light","auto_print":true})")));
    // The second merge replaces "theme" and leaves "auto_print" from the first, so changes made at
    // different times collect in one object and the latest value of a field wins.
    await(storage->mergePendingDeviceChanges(Json::parse(R"({"theme":"dark"})")));
    EXPECT_EQ(storage->pendingDeviceChanges(), Json::parse(R"({"theme":"dark","auto_print":true})"));
    // The copy handed out is the caller's own.
    Json copy = storage->pendingDeviceChanges();
    copy["language"] = "en";
    EXPECT_FALSE(storage->pendingDeviceChanges().contains("language"));
    // Changes have to be a JSON object. An array is refused with an exception, even an empty one.
    EXPECT_THROW(await(storage->mergePendingDeviceChanges(Json::array())), std::invalid_argument);
    await(storage->clearPendingDeviceChanges());
    // Cleared changes read as an empty object and not as null, so callers can look up fields
    // without a check.
    EXPECT_EQ(storage->pendingDeviceChanges(), Json::object());
}

TEST_F(StorageServiceTest, LanguageAndThemeChangeOnlyTheirField) {
    // Two fields besides language and theme are set first, so a save that rebuilt the settings
    // from defaults would lose them and fail the comparison below.
    DeviceSettings settings;
    settings.autoPrint = true;
    settings.printerName = "Front";
    await(storage->saveDeviceSettings(settings));

    await(storage->saveLanguage(QStringLiteral("en")));
    await(storage->saveThemeMode(ThemeMode::Dark));
    DeviceSettings expected = settings;
    expected.language = "en";
    expected.theme = "dark";
    EXPECT_EQ(storage->deviceSettings(), expected);
    EXPECT_TRUE(storage->deviceSettings().dark());
    EXPECT_EQ(storage->printerLang(), "en");  // follows the device settings until set

    // The system mode has no stored text of its own here: it is saved as "light", replacing the
    // "dark" from before.
    await(storage->saveThemeMode(ThemeMode::System));
    EXPECT_EQ(storage->deviceSettings().theme, "light");

    // Once set, the printer's language wins over the device language, which is still "en" at this
    // point.
    await(storage->savePrinterLang(QStringLiteral("he")));
    EXPECT_EQ(storage->printerLang(), "he");
}

TEST_F(StorageServiceTest, ClearForAccountChangeKeepsTheDevice) {
    await(storage->saveAccount(QStringLiteral("https://shop.api.test/api/v2"),
                              QStringLiteral("shop")));
    // Default objects are enough for the session, cashier and configuration, because the check
    // afterwards is whether a record is present at all.
    await(storage->saveAppSession(AppSession{}));
    await(storage->saveCashier(Cashier{}));
    await(storage->saveRememberedUsername(QStringLiteral("rana")));
    await(storage->saveStoreConfig(StoreConfig{}));
    await(storage->saveLanguage(QStringLiteral("en")));
    await(storage->mergePendingDeviceChanges(Json::parse(R"({"theme":"dark"})")));
    await(storage->saveSyncResult(QStringLiteral("2024-01-05T09:07:00Z"), 3));
    await(storage->saveUiLanguage(QStringLiteral("en")));
    await(storage->saveDeviceRole(QStringLiteral("kds")));
    await(storage->savePrinter(QStringLiteral("AA:BB"), QStringLiteral("BT"),
                              QStringLiteral("bluetooth")));
    await(storage->savePrefString(QStringLiteral("rst.lan.last_host"), QStringLiteral("10.0.0.2")));
    await(storage->saveDeviceToken(QStringLiteral("dev-secret")));
    await(storage->saveCashierToken(QStringLiteral("cash-secret")));
    // Taken before the clearing, since a lost id would be silently replaced by a new one and just
    // the comparison with this value can show it.
    const QString uuid = await(storage->getOrCreateDeviceUuid());

    await(storage->clearForAccountChange());

    // What belongs to the machine stays: printer, interface language, device id, role and the last
    // host on the local network.
    EXPECT_EQ(storage->printerAddress(), "AA:BB");
    EXPECT_EQ(storage->uiLanguage(), "en");
    EXPECT_EQ(await(storage->getOrCreateDeviceUuid()), uuid);
    EXPECT_EQ(storage->deviceRole(), "kds");
    EXPECT_EQ(storage->prefString(QStringLiteral("rst.lan.last_host")), "10.0.0.2");

    // What belongs to the account goes, including the settings, the changes waiting to be sent and
    // both tokens. The device token is cleared although the device id stays.
    EXPECT_EQ(storage->subdomain(), std::nullopt);
    EXPECT_EQ(storage->baseUrl(), std::nullopt);
    EXPECT_EQ(storage->appSession(), std::nullopt);
    EXPECT_EQ(storage->cashier(), std::nullopt);
    EXPECT_EQ(storage->rememberedUsername(), std::nullopt);
    EXPECT_EQ(storage->cachedStoreConfig(), std::nullopt);
    // The language saved above lives in the device settings and is reset with them, unlike the
    // interface language, which is a preference of its own.
    EXPECT_EQ(storage->deviceSettings(), DeviceSettings{});
    EXPECT_EQ(storage->pendingDeviceChanges(), Json::object());
    EXPECT_EQ(storage->lastSyncAt(), std::nullopt);
    EXPECT_EQ(storage->pendingInvoices(), 0);
    EXPECT_EQ(await(storage->deviceToken()), std::nullopt);
    EXPECT_EQ(await(storage->cashierToken()), std::nullopt);
}

TEST_F(StorageServiceTest, TokensStayOutOfThePreferences) {
    await(storage->saveDeviceToken(QStringLiteral("dev-secret-123")));
    await(storage->saveCashierToken(QStringLiteral("cash-secret-456")));
    await(storage->saveUiLanguage(QStringLiteral("ar")));  // forces a write of the file
    EXPECT_EQ(await(storage->deviceToken()), "dev-secret-123");
    EXPECT_EQ(await(storage->cashierToken()), "cash-secret-456");
    // Both tokens contain the word "secret", so one search covers them. The save above makes sure
    // that there is a file to search.
    EXPECT_FALSE(fileContent().contains("secret"));
    // Signing the cashier out must leave the device token in place, so the two are stored under
    // separate keys.
    await(storage->clearCashierToken());
    EXPECT_EQ(await(storage->cashierToken()), std::nullopt);
    EXPECT_EQ(await(storage->deviceToken()), "dev-secret-123");
}

TEST_F(StorageServiceTest, SubdomainMustFollowTheRuleBeforeAUrlIsBuilt) {
    // The name is checked before anything is stored: after the exception neither the subdomain nor
    // the address passed with it may be found.
    EXPECT_THROW(await(storage->saveAccount(QStringLiteral("https://x"),
                                           QStringLiteral("evil.example.com/"))),
                 std::invalid_argument);
    EXPECT_EQ(storage->subdomain(), std::nullopt);
    EXPECT_EQ(storage->baseUrl(), std::nullopt);

    // A name already in the file is checked again at reading. Refused here are a name with dots
    // and "#", a capital letter, the empty text, a double hyphen and a path; each reads as absent,
    // so no address is built from it.
    for (const char *stored : {"evil.example.com#", "Shop", "", "a--b", "shop/../x"}) {
        Json file = Json::object();
        // Going through Json gives correct escaping whatever characters the name holds.
        file["subdomain"] = stored;
        openWithFile(QByteArray::fromStdString(file.dump()));
        EXPECT_EQ(storage->subdomain(), std::nullopt) << stored;
        EXPECT_EQ(storage->v2BaseUrl(), std::nullopt) << stored;
    }
    // Digits and single hyphens between letters are allowed, so the rule is not narrowed to
    // letters alone.
    openWithFile(R"({"subdomain":"my-store-1"})");
    EXPECT_EQ(storage->v2BaseUrl(), ApiConfig::v2BaseUrl(QStringLiteral("my-store-1")));
}

TEST_F(StorageServiceTest, LastSyncIsAlwaysUtcWithZ) {
    await(storage->saveSyncResult(QStringLiteral("2024-01-05T09:07:00Z"), 4));
    EXPECT_EQ(storage->lastSyncAt(), "2024-01-05T09:07:00.000Z");
    EXPECT_EQ(storage->pendingInvoices(), 4);

    // 11:07 at two hours ahead of UTC is 09:07 UTC, so the stored text is the same as before.
    await(storage->saveSyncResult(QStringLiteral("2024-01-05T11:07:00+02:00")));
    EXPECT_EQ(storage->lastSyncAt(), "2024-01-05T09:07:00.000Z");
    EXPECT_EQ(storage->pendingInvoices(), 4);  // unchanged without `pending`

    // A local time without a zone (the manual upload's form) is converted on the way in.
    const QDateTime local(QDate(2024, 6, 1), QTime(12, 30), Qt::LocalTime);
    await(storage->saveSyncResult(local.toString(Qt::ISODate)));
    // The expected text is computed from the same local time, so the test holds in whatever time
    // zone the machine uses.
    EXPECT_EQ(storage->lastSyncAt(), local.toUTC().toString(Qt::ISODateWithMs));
    EXPECT_TRUE(storage->prefString(QStringLiteral("last_sync_at"))->endsWith(u'Z'));
    EXPECT_EQ(storage->lastSyncAtForDisplay(), local);
    // Two QDateTime values are equal when they name the same moment, whatever their zone, so the
    // local form needs a check of its own.
    EXPECT_EQ(storage->lastSyncAtForDisplay()->timeSpec(), Qt::LocalTime);

    // The QDateTime form of the call must end in the same text form. A count of 0 is stored as a
    // value, replacing 4, unlike leaving the count out.
    await(storage->saveSyncResult(QDateTime(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC), 0));
    EXPECT_EQ(storage->lastSyncAt(), "2024-02-01T08:00:00.000Z");

    // An unreadable time refuses the whole call: the count 9 passed with it must not be stored, so
    // both the earlier time and the 0 remain.
    EXPECT_THROW(await(storage->saveSyncResult(QStringLiteral("yesterday"), 9)),
                 std::invalid_argument);
    EXPECT_EQ(storage->lastSyncAt(), "2024-02-01T08:00:00.000Z");
    EXPECT_EQ(storage->pendingInvoices(), 0);
}

TEST_F(StorageServiceTest, OlderLocalSyncTimesReadInTheOneForm) {
    const QDateTime local(QDate(2023, 12, 31), QTime(23, 15), Qt::LocalTime);
    Json file = Json::object();
    // Qt writes no offset for a local time in this format, so the reader has to take it as local.
    // In a zone two hours behind UTC, 23:15 on 31 December 2023 reads as 01:15Z on 1 January 2024.
    file["last_sync_at"] = local.toString(Qt::ISODate).toStdString();
    openWithFile(QByteArray::fromStdString(file.dump()));
    EXPECT_EQ(storage->lastSyncAt(), local.toUTC().toString(Qt::ISODateWithMs));

    openWithFile(R"({"last_sync_at":"garbage"})");
    // A stored text that is no time at all reads as absent instead of throwing, unlike the same
    // mistake at saving.
    EXPECT_EQ(storage->lastSyncAt(), std::nullopt);
}

TEST_F(StorageServiceTest, UnreadablePreferencesFileIsKeptAside) {
    // Opening must succeed with defaults, and the bytes must be copied or moved aside before a
    // later save could overwrite them.
    openWithFile("{ this is not json");
    EXPECT_EQ(storage->uiLanguage(), std::nullopt);
    QFile aside(prefsPath() + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{ this is not json"));
    // Saving has to work again afterwards, and the restart shows that the new file is readable.
    await(storage->saveUiLanguage(QStringLiteral("en")));
    open();
    EXPECT_EQ(storage->uiLanguage(), "en");
}

TEST_F(StorageServiceTest, AWriteTheStoreRefusesReachesTheCaller) {
    // The preferences' folder is a file, so nothing can be written there.
    const QString blocker = _dir.filePath(QStringLiteral("blocked"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Opening over a path that cannot exist succeeds and the service is usable for reading; the
    // failure appears at the first save.
    auto blocked = await(StorageService::create(
        PreferenceStore::open(blocker + QStringLiteral("/preferences.json")),
        std::make_unique<MemorySecureStore>()));
    // The exception has to travel through the awaited task to the caller, so that a lost setting
    // does not pass for a saved one.
    EXPECT_THROW(await(blocked->saveUiLanguage(QStringLiteral("en"))), PreferenceStoreError);
}

}  // namespace

TEST(PrinterKindTest, StoredTextsReadAsTheirKindAndAnythingElseAsBluetooth) {
    for (PrinterKind kind : {PrinterKind::bluetooth, PrinterKind::usb, PrinterKind::network, PrinterKind::system}) {
        // Text and back must give the same kind, which requires the four texts to differ from one
        // another.
        EXPECT_EQ(printerKindOf(printerKindText(kind)), kind) << printerKindText(kind).toStdString();
    }
    // The round trip would also pass with other texts, so this fixes the one that existing
    // preference files hold for a network printer.
    EXPECT_EQ(printerKindText(PrinterKind::network), "network");
    // Matching is exact: a capital letter or a leading space is enough for "Network" and " usb" to
    // read as bluetooth, just like the unknown "lan" and the empty text.
    for (const char *stored : {"", "Network", " usb", "lan", "bluetooth"}) {
        EXPECT_EQ(printerKindOf(QString::fromLatin1(stored)), PrinterKind::bluetooth) << stored;
    }
}

}  // namespace kelu
