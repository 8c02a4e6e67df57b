#include "data/services/device_services_fixture.h"

#include "core/l10n/settings_texts.h"
#include "core/l10n/sync_texts.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/services/settings_service.h"

#include <QMap>

namespace kelu {

namespace {

class SettingsServiceTest : public DeviceServicesFixture {
protected:
    void SetUp() override {
        DeviceServicesFixture::SetUp();
        signIn();
        db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("kelu.db"))));
        // The closures capture the fixture and read meta and pushOk when they are called, so a
        // test can change these after SetUp. The unsent count is the one real source among the
        // three, taken from the sales tables of db.
        service = std::make_unique<SettingsService>(
            v2, storage,
            [this](QString key) -> QCoro::Task<std::optional<QString>> {
                // A missing key answers nullopt, which the service sees as metadata never
                // downloaded; a present key answers its text, even if that is not a usable object.
                if (!meta.contains(key)) co_return std::nullopt;
                co_return meta.value(key);
            },
            [this]() -> QCoro::Task<PushResult> {
                // Counted before the result is chosen, so failed uploads count too.
                ++pushes;
                PushResult result = pushOk ? PushResult::success() : PushResult::failure(PushCode::failed);
                co_return result;
            },
            SettingsService::unsentCountOf(db));
    }

    // The server cannot be reached for the next n requests to the settings endpoint.
    void offline(const QByteArray &method, int times = 1) {
        // A queued reply serves one request, so a test must queue exactly as many as it will use
        // up; one left over would fail a later call.
        for (int i = 0; i < times; ++i) {
            api.enqueue(method, QStringLiteral("/api/v2/device/settings"),
                        StandInReply::json(503, Json::object()));
        }
    }

    // The bodies of the PUT requests recorded since the last clearRequests(), oldest first.
    QList<Json> settingsPuts() const {
        QList<Json> bodies;
        for (const StandInRequest &request : api.requestsTo("PUT", QStringLiteral("/api/v2/device/settings"))) {
            bodies.append(request.json());
        }
        return bodies;
    }

    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<SettingsService> service;
    // Sync metadata by key, empty at the start of each test.
    QMap<QString, QString> meta;
    // Set to false to make the upload answer a failure.
    bool pushOk = true;
    int pushes = 0;
};

// ---- device settings ------------------------------------------------------------------------

TEST_F(SettingsServiceTest, AnOfflineChangeStaysLocalAndPendingUntilTheServerTakesIt) {
    offline("PUT");
    // False means kept on the till but not taken by the server; it is no error, and the change
    // already shows in the local settings.
    EXPECT_FALSE(valueOf(service->saveDeviceChanges(Json{{"auto_print", true}})));
    EXPECT_TRUE(storage->deviceSettings().autoPrint);
    EXPECT_EQ(storage->pendingDeviceChanges(), (Json{{"auto_print", true}}));

    // Still offline at the next opening: the send fails, the read too; the copy holds the change.
    offline("PUT");
    // Opening the settings first sends the pending patch and then reads, so both requests need a
    // failure of their own.
    offline("GET");
    const CacheResult<DeviceSettings> stale = valueOf(service->fetchDeviceSettings());
    EXPECT_TRUE(stale.stale);
    EXPECT_TRUE(stale.value.autoPrint);
    EXPECT_EQ(storage->pendingDeviceChanges(), (Json{{"auto_print", true}}));

    // The send is refused by the server itself: still pending, and shown over the server's copy.
    api.enqueue("PUT", QStringLiteral("/api/v2/device/settings"),
                StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("no")));
    // Here the PUT is refused but the GET gets through, so the result is not stale. The server
    // still holds false, as checked below, and the true shown comes from laying the pending change
    // over the server's copy.
    const CacheResult<DeviceSettings> refused = valueOf(service->fetchDeviceSettings());
    EXPECT_FALSE(refused.stale);
    EXPECT_TRUE(refused.value.autoPrint);
    EXPECT_FALSE(tenant->deviceSettings["auto_print"].get<bool>());
    EXPECT_EQ(storage->pendingDeviceChanges(), (Json{{"auto_print", true}}));

    // Back online: sent before the read, then cleared.
    api.clearRequests();
    const CacheResult<DeviceSettings> fresh = valueOf(service->fetchDeviceSettings());
    EXPECT_FALSE(fresh.stale);
    EXPECT_TRUE(fresh.value.autoPrint);
    ASSERT_GE(api.requests().size(), 2);
    // The list was cleared just before, so index 0 is the first request of this fetch.
    EXPECT_EQ(api.requests()[0].method, "PUT");
    EXPECT_EQ(api.requests()[1].method, "GET");
    EXPECT_TRUE(api.requests()[0].header("Idempotency-Key").has_value());
    EXPECT_TRUE(tenant->deviceSettings["auto_print"].get<bool>());
    EXPECT_TRUE(storage->pendingDeviceChanges().empty());
}

TEST_F(SettingsServiceTest, OfflineChangesMergeIntoOnePendingPatch) {
    // Each save tries to send at once, so three saves need three failures.
    offline("PUT", 3);
    valueOf(service->saveDeviceChanges(Json{{"theme", "dark"}}));
    valueOf(service->saveDeviceChanges(Json{{"scan_sound", false}}));
    valueOf(service->saveDeviceChanges(Json{{"theme", "light"}}));
    // The later theme replaces the earlier one, while scan_sound, changed between them, is kept:
    // one patch, not a list of three.
    EXPECT_EQ(storage->pendingDeviceChanges(), (Json{{"theme", "light"}, {"scan_sound", false}}));
    EXPECT_EQ(storage->deviceSettings().theme, "light");
    EXPECT_FALSE(storage->deviceSettings().scanSound);
}

TEST_F(SettingsServiceTest, ASuccessfulSaveCarriesTheChangesStillPending) {
    // Just two failures, so the third save below reaches the server.
    offline("PUT", 2);
    valueOf(service->saveDeviceChanges(Json{{"open_drawer", true}}));
    valueOf(service->saveDeviceChanges(Json{{"theme", "dark"}}));
    api.clearRequests();

    // Pending are open_drawer and the dark theme. The new change is laid over them, so a single
    // PUT carries both older keys, with the theme now light. Sending the new change alone would
    // lose open_drawer or leave the old theme to be sent later.
    EXPECT_TRUE(valueOf(service->saveDeviceChanges(Json{{"language", "en"}, {"theme", "light"}})));
    const QList<Json> puts = settingsPuts();
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0], (Json{{"open_drawer", true}, {"theme", "light"}, {"language", "en"}}));
    // The server's answer replaced the local copy and holds every change.
    EXPECT_TRUE(storage->deviceSettings().openDrawer);
    EXPECT_EQ(storage->deviceSettings().language, "en");
    EXPECT_EQ(storage->deviceSettings().theme, "light");
    EXPECT_TRUE(storage->pendingDeviceChanges().empty());

    // Nothing older comes back at the next opening.
    api.clearRequests();
    EXPECT_EQ(valueOf(service->fetchDeviceSettings()).value.theme, "light");
    // With nothing pending the fetch sends no PUT, so the dark theme saved offline cannot
    // overwrite the light one.
    EXPECT_TRUE(settingsPuts().isEmpty());
    EXPECT_EQ(tenant->deviceSettings["theme"], "light");
}

TEST_F(SettingsServiceTest, PrinterNameIsClearedOnlyByAPresentNull) {
    EXPECT_TRUE(valueOf(service->saveDeviceChanges(Json{{"printer_name", "Front till"}})));
    EXPECT_EQ(storage->deviceSettings().printerName, "Front till");
    // A patch without the key leaves the name alone; absent and null are different things here.
    EXPECT_TRUE(valueOf(service->saveDeviceChanges(Json{{"auto_sync", false}})));
    EXPECT_EQ(storage->deviceSettings().printerName, "Front till");
    offline("PUT");
    EXPECT_FALSE(valueOf(service->saveDeviceChanges(Json{{"printer_name", nullptr}})));
    EXPECT_FALSE(storage->deviceSettings().printerName.has_value());
    // The null has to stay in the pending patch as a key of its own. If it were dropped as empty,
    // the server would never hear of the clearing and its old name would return with the next
    // read.
    EXPECT_TRUE(storage->pendingDeviceChanges().contains("printer_name"));
}

TEST_F(SettingsServiceTest, ABadPatchIsRefusedBeforeAnythingIsStored) {
    // The settings as they were before the two bad patches, to show that neither changed a part of
    // them.
    const DeviceSettings before = storage->deviceSettings();
    // The first patch is no object and the second has text where a boolean belongs. Both end in
    // otherError, not apiError, because they are refused before a request is made.
    EXPECT_TRUE(waitOutcome(service->saveDeviceChanges(Json::array())).otherError.has_value());
    EXPECT_TRUE(waitOutcome(service->saveDeviceChanges(Json{{"auto_print", "maybe"}})).otherError.has_value());
    EXPECT_EQ(storage->deviceSettings(), before);
    EXPECT_TRUE(storage->pendingDeviceChanges().empty());
    EXPECT_TRUE(settingsPuts().isEmpty());
}

TEST_F(SettingsServiceTest, AReadThatIsNoObjectAnswersTheStoredCopyStale) {
    // This save goes through and leaves the dark theme in the local copy, which the bad answer
    // below must not overwrite.
    valueOf(service->saveDeviceChanges(Json{{"theme", "dark"}}));
    api.enqueue("GET", QStringLiteral("/api/v2/device/settings"), StandInReply::ok(Json::array()));
    const CacheResult<DeviceSettings> result = valueOf(service->fetchDeviceSettings());
    // The request itself succeeded, but a list cannot be read as settings, so the stored copy is
    // returned and marked stale.
    EXPECT_TRUE(result.stale);
    EXPECT_EQ(result.value.theme, "dark");
}

// ---- store configuration --------------------------------------------------------------------

TEST_F(SettingsServiceTest, StoreConfigurationFromTheSyncMetadata) {
    struct Case {
        const char *name;
        Json pos;
        // Held as Json so that a row can expect null, the rate of a value that cannot be read, as
        // distinct from 0.
        Json taxRate;
        std::string currency;
    };
    // The rate may come as text or number: "15" and 15 both give 15. A missing rate is 0, but an
    // unreadable one is null, so that it is not taken for a tax rate of zero. The currency is the
    // sale currency, then the base currency, then empty text.
    const std::vector<Case> cases = {
        {"rate as text", Json{{"default_tax_rate", "15"}, {"sale_currency", "ILS"}}, 15, "ILS"},
        {"rate as number", Json{{"default_tax_rate", 15}, {"sale_currency", "ILS"}}, 15, "ILS"},
        {"decimal rate", Json{{"default_tax_rate", "16.5"}}, 16.5, ""},
        {"unreadable rate", Json{{"default_tax_rate", "n/a"}}, Json(), ""},
        {"no rate", Json{{"base_currency", "JOD"}}, 0, "JOD"},
        {"sale currency first", Json{{"sale_currency", "USD"}, {"base_currency", "JOD"}}, 0, "USD"},
    };
    meta[QStringLiteral("v2_company")] = QString::fromStdString(
        Json{{"name", "Corner Shop"}, {"tax_number", "5551"}, {"address", "Main St. 4"},
             {"currency_symbol", "₪"}, {"logo_url", "https://cdn.example/logo.png"}}
            .dump());
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Only the POS settings change from row to row; the company stays the same, so its fields
        // are checked against fixed values.
        meta[QStringLiteral("v2_pos_settings")] = QString::fromStdString(row.pos.dump());
        const CacheResult<StoreConfig> result = valueOf(service->fetchStoreConfig());
        EXPECT_FALSE(result.stale);
        EXPECT_EQ(result.value.companyName, "Corner Shop");
        EXPECT_EQ(result.value.vatNumber, "5551");
        // The receipt footer is filled from the company's address, as the VAT number is from
        // tax_number.
        EXPECT_EQ(result.value.receiptFooter, "Main St. 4");
        EXPECT_EQ(result.value.currencySymbol, "₪");
        EXPECT_EQ(result.value.logoUrl, "https://cdn.example/logo.png");
        EXPECT_EQ(result.value.taxRate, row.taxRate);
        EXPECT_EQ(result.value.currency, row.currency);
        // A successful read also replaces the stored copy, which is what a later read falls back
        // to.
        EXPECT_EQ(storage->cachedStoreConfig(), result.value);
    }
}

TEST_F(SettingsServiceTest, StoreConfigurationFallsBackToTheStoredCopy) {
    // Never downloaded and nothing stored.
    auto none = waitOutcome(service->fetchStoreConfig());
    ASSERT_TRUE(none.apiError.has_value());
    EXPECT_EQ(none.apiError->message(), SettingsTexts::settingsUpdateFailed());
    // The error is of the network kind although nothing was requested: neither metadata nor a
    // stored copy is there to answer with.
    EXPECT_EQ(none.apiError->kind(), ApiErrorKind::network);

    meta[QStringLiteral("v2_company")] = QStringLiteral("{\"name\":\"Corner Shop\"}");
    // Run for its side effect, storing the copy needed below. The company alone is enough; no POS
    // settings are present.
    valueOf(service->fetchStoreConfig());
    // Valid JSON, but no object, so it cannot replace the good copy.
    meta[QStringLiteral("v2_company")] = QStringLiteral("[]");
    const CacheResult<StoreConfig> kept = valueOf(service->fetchStoreConfig());
    EXPECT_TRUE(kept.stale);
    EXPECT_EQ(kept.value.companyName, "Corner Shop");
}

// ---- sync now and the count of documents awaiting upload ------------------------------------

QCoro::Task<void> addInvoice(AppDatabase &db, QString uuid, int synced, QString status) {
    // Made outside the co_await (a closure inside a co_await expression is destroyed twice
    // under g++ 12).
    QCoro::Task<void> insert = db.run([uuid, synced, status](DbConnection &c) {
        c.execute(QStringLiteral("INSERT INTO sale_invoices (client_uuid, created_at, synced, status) "
                                 "VALUES (?, 1700000000, ?, ?)"),
                  {uuid, db::SqlValue(std::int64_t(synced)), status});
    });
    co_await std::move(insert);
}

TEST_F(SettingsServiceTest, TheAwaitingCountComesFromTheSalesTables) {
    // Of the five rows two count: the pending one and the one in error, as both still have to go
    // up. Left out are the row already synced, the cancelled one, and the one whose client_uuid
    // begins with "rst:", although it is pending and not synced.
    finish(addInvoice(*db, QStringLiteral("a"), 0, QStringLiteral("pending")));
    finish(addInvoice(*db, QStringLiteral("b"), 0, QStringLiteral("error")));
    finish(addInvoice(*db, QStringLiteral("c"), 1, QStringLiteral("sent")));
    finish(addInvoice(*db, QStringLiteral("d"), 0, QStringLiteral("cancelled")));
    finish(addInvoice(*db, QStringLiteral("rst:e"), 0, QStringLiteral("pending")));
    // A stale value in the old preference is not what the screen shows.
    finish(storage->savePrefString(QStringLiteral("pending_invoices"), QStringLiteral("0")));

    const SyncStatus before = valueOf(service->syncStatus());
    // 2 from the tables, not the 0 just written to the preference.
    EXPECT_EQ(before.pendingInvoices, 2);
    EXPECT_FALSE(before.lastSyncAt.has_value());

    const SyncStatus after = valueOf(service->syncNow());
    EXPECT_EQ(pushes, 1);
    EXPECT_TRUE(after.lastSyncAt.has_value());
    // The upload closure reports success without touching the tables, so the count, read again
    // after the push, is unchanged.
    EXPECT_EQ(after.pendingInvoices, 2);
    // The time returned is also the one stored, so a later syncStatus() can show it.
    EXPECT_EQ(storage->lastSyncAt(), after.lastSyncAt);
}

TEST_F(SettingsServiceTest, AFailedUploadLeavesTheSyncTimeAsItWas) {
    pushOk = false;
    // The failed push result must surface as an API error of the server kind with the general sync
    // message, not as a normal status.
    auto outcome = waitOutcome(service->syncNow());
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->message(), SyncTexts::syncFailed());
    EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::server);
    // There was no earlier sync, so the time must still be absent; a time stored before the result
    // was known would show up here.
    EXPECT_FALSE(storage->lastSyncAt().has_value());
}

}  // namespace

}  // namespace kelu
