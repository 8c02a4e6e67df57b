#include "features/settings/device_settings_fixture.h"

#include "core/l10n/settings_texts.h"
#include "core/l10n/sync_texts.h"
#include "support/pump_until.h"

#include <QSignalSpy>

namespace kelu {

namespace {

class SettingsControllerTest : public DeviceSettingsFixture {
protected:
    // Each call builds a new controller over the same fixture services, so a later one starts from
    // whatever an earlier one left in storage and on the server.
    std::unique_ptr<SettingsController> makeController() {
        return std::make_unique<SettingsController>(controllerServices());
    }
};

TEST_F(SettingsControllerTest, AnOfflineToggleStaysAppliedAndQueuedAndGoesOutWhenTheServerIsBack) {
    auto controller = makeController();
    finish(controller->load());
    ASSERT_FALSE(controller->device().autoPrint);

    offline("PUT");
    // The switch turns before any traffic: the first notice already carries the new value.
    std::vector<bool> shown;
    QObject::connect(controller.get(), &SettingsController::changed,
                     [&] { shown.push_back(controller->device().autoPrint); });
    finish(controller->setAutoPrint(true));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.front());
    EXPECT_TRUE(controller->device().autoPrint);
    EXPECT_TRUE(storage->deviceSettings().autoPrint);
    // The queue holds just the changed key, not the whole settings object, while the server still
    // has the old false: the true shown above can only come from this device.
    EXPECT_EQ(storage->pendingDeviceChanges(), (Json{{"auto_print", true}}));
    EXPECT_FALSE(tenant->deviceSettings["auto_print"].get<bool>());

    // Still offline when the screen opens again: the change stays shown, queued, and the
    // banner says the values are the saved ones.
    offline("PUT");
    offline("GET");
    auto reopened = makeController();
    finish(reopened->load());
    EXPECT_TRUE(reopened->device().autoPrint);
    EXPECT_TRUE(reopened->showFallback());
    EXPECT_EQ(storage->pendingDeviceChanges(), (Json{{"auto_print", true}}));

    // The server is back: the queued patch goes out before the settings are read.
    api.clearRequests();
    auto online = makeController();
    finish(online->load());
    const QList<StandInRequest> requests = api.requestsTo("PUT", QStringLiteral("/api/v2/device/settings"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.front().json(), (Json{{"auto_print", true}}));
    EXPECT_TRUE(tenant->deviceSettings["auto_print"].get<bool>());
    // This depends on the order: had the settings been read before the patch went out, the
    // server's old false would have come back.
    EXPECT_TRUE(online->device().autoPrint);
    EXPECT_TRUE(storage->pendingDeviceChanges().empty());
}

TEST_F(SettingsControllerTest, TheServersThemeAndLanguageTakeEffectOnLoad) {
    tenant->deviceSettings["theme"] = "dark";
    tenant->deviceSettings["language"] = "en";
    auto controller = makeController();
    finish(controller->load());
    EXPECT_EQ(theme->mode(), ThemeMode::Dark);
    EXPECT_EQ(locale->value(), AppLanguage::en);
    EXPECT_EQ(controller->language(), AppLanguage::en);

    // Choosing light switches the app first, then tells the server.
    finish(controller->setDark(false));
    EXPECT_EQ(theme->mode(), ThemeMode::Light);
    EXPECT_EQ(tenant->deviceSettings["theme"], "light");
    finish(controller->setLanguage(AppLanguage::ar));
    EXPECT_EQ(locale->value(), AppLanguage::ar);
    EXPECT_EQ(tenant->deviceSettings["language"], "ar");
}

TEST_F(SettingsControllerTest, WithoutSyncDataOrACachedCopyTheStoreIsMissingAndTheBannerShows) {
    offline("GET");
    auto controller = makeController();
    finish(controller->load());
    // The fallback state is the same with and without a cached copy; whether storeConfig() holds a
    // value tells the two apart.
    EXPECT_EQ(controller->state(), LoadState::fallback);
    EXPECT_FALSE(controller->storeConfig().has_value());
    EXPECT_TRUE(controller->showFallback());

    // A cached copy is used, still marked as the saved one.
    StoreConfig cached;
    cached.companyName = "Corner Shop";
    finish(storage->saveStoreConfig(cached));
    auto second = makeController();
    finish(second->load());
    EXPECT_EQ(second->state(), LoadState::fallback);
    ASSERT_TRUE(second->storeConfig().has_value());
    EXPECT_EQ(second->storeConfig()->companyName, "Corner Shop");
    EXPECT_TRUE(second->showFallback());
}

TEST_F(SettingsControllerTest, TheNetworkAddressSplitsAtItsLastColon) {
    struct Case {
        QString type;
        QString address;
        QString host;
        QString port;
    };
    // The text after the last colon is the port, so fe80::1:9102 gives host fe80::1 and port 9102.
    // Without a colon the port is 9100. In :9101 nothing stands before the colon, so the whole
    // text is kept as the host, again with 9100. The usb row has the same shape but another type,
    // so the host is empty and the port is the default.
    const std::vector<Case> cases = {
        {"network", "10.0.0.7:9101", "10.0.0.7", "9101"},
        {"network", "10.0.0.7", "10.0.0.7", "9100"},
        {"network", ":9101", ":9101", "9100"},
        {"network", "fe80::1:9102", "fe80::1", "9102"},
        {"usb", "1155:22336", "", "9100"},
    };
    auto controller = makeController();
    for (const Case &c : cases) {
        // Storage is written directly and one controller serves all rows, so host and port must be
        // worked out from storage at each call, not kept from construction.
        finish(storage->savePrinter(c.address, QStringLiteral("p"), c.type));
        EXPECT_EQ(controller->networkHost(), c.host) << c.address.toStdString();
        EXPECT_EQ(controller->networkPort(), c.port) << c.address.toStdString();
    }
}

TEST_F(SettingsControllerTest, MarginsAndScaleAreClampedAndASideNotGivenIsKept) {
    auto controller = makeController();
    // The allowed margin range is 0 to 12. The right side is set to 3.5, then 15 on the left
    // becomes 12 and leaves the right at 3.5; -1 on the right becomes 0 and leaves the left at 12.
    finish(controller->setMargins(std::nullopt, 3.5));
    finish(controller->setMargins(15.0, std::nullopt));
    EXPECT_EQ(controller->marginLeft(), 12);
    EXPECT_EQ(controller->marginRight(), 3.5);
    finish(controller->setMargins(std::nullopt, -1.0));
    EXPECT_EQ(controller->marginRight(), 0);
    EXPECT_EQ(controller->marginLeft(), 12);

    finish(controller->setContentScale(40));
    EXPECT_EQ(controller->contentScale(), 50);
    finish(controller->setContentScale(120));
    EXPECT_EQ(controller->contentScale(), 100);

    finish(controller->setDarkness(PrintDarkness::dark));
    EXPECT_EQ(controller->darkness(), PrintDarkness::dark);
    EXPECT_EQ(currentPrintDarkness(), PrintDarkness::dark);
    // A stored name that matches no darkness reads as normal instead of failing.
    finish(storage->savePrinterDarkness(QStringLiteral("sepia")));
    EXPECT_EQ(controller->darkness(), PrintDarkness::normal);
    // currentPrintDarkness() is a free function whose value does not belong to this controller, so
    // dark is undone here before other tests run.
    finish(controller->setDarkness(PrintDarkness::normal));
}

TEST_F(SettingsControllerTest, EachScanSetsItsOwnMessageAndTheNextScanClearsIt) {
    auto controller = makeController();
    EXPECT_TRUE(valueOf(controller->scanUsbPrinters()).empty());
    EXPECT_EQ(controller->printerError(), QStringLiteral("لا توجد طابعة USB متصلة — تأكّد من التوصيل"));

    // A device without a name is still returned as it is, and a scan that finds something removes
    // the message the USB scan left.
    paired = {{QStringLiteral(""), QStringLiteral("66:55:44:33:22:11")}};
    EXPECT_EQ(valueOf(controller->scanPrinters()), paired);
    EXPECT_FALSE(controller->printerError().has_value());

    paired.clear();
    EXPECT_TRUE(valueOf(controller->scanPrinters()).empty());
    EXPECT_EQ(controller->printerError(), QStringLiteral("لا توجد أجهزة مقترنة — اقرن الطابعة من إعدادات النظام"));

    // The paired list is still empty here, so this also shows that the message for Bluetooth being
    // off wins over the one for no paired devices.
    bluetoothOn = false;
    EXPECT_TRUE(valueOf(controller->scanPrinters()).empty());
    EXPECT_EQ(controller->printerError(), QStringLiteral("البلوتوث مطفأ — فعّله ثم أعد المحاولة"));

    EXPECT_TRUE(valueOf(controller->scanSystemPrinters()).empty());
    EXPECT_EQ(controller->printerError(), QStringLiteral("لا توجد طابعات نظام مثبّتة"));
    systemPrinters = {{QStringLiteral("office_laser"), QStringLiteral("Office laser")}};
    EXPECT_EQ(valueOf(controller->scanSystemPrinters()), systemPrinters);
    EXPECT_FALSE(controller->printerError().has_value());

    finish(controller->selectSystemPrinter(systemPrinters.front()));
    EXPECT_EQ(controller->printerType(), PrinterKind::system);
    EXPECT_EQ(controller->printerAddress(), QStringLiteral("office_laser"));
    EXPECT_EQ(controller->printerName(), QStringLiteral("Office laser"));
    finish(controller->selectUsbPrinter(UsbPrinterDevice{QStringLiteral("Thermal"), 1155, 22336}));
    EXPECT_EQ(controller->printerAddress(), QStringLiteral("1155:22336"));
    EXPECT_EQ(controller->printerType(), PrinterKind::usb);
}

TEST_F(SettingsControllerTest, TestPrintWithoutAPrinterSaysSo) {
    auto controller = makeController();
    EXPECT_FALSE(controller->hasPrinter());
    EXPECT_EQ(valueOf(controller->testPrint()), std::optional<QString>(QStringLiteral("لم تُحدَّد طابعة")));
    EXPECT_EQ(printer.connections(), 0);
}

TEST_F(SettingsControllerTest, SyncNowNeverEndsAsASuccessWhenTheSalesUploadFailed) {
    auto controller = makeController();
    finish(controller->load());
    pushOk = false;
    finish(controller->syncNow());
    EXPECT_EQ(pushes, 1);
    EXPECT_FALSE(controller->syncing());
    // The catalog came down, the sales did not go up: the run says so.
    ASSERT_TRUE(controller->syncError().has_value());
    EXPECT_EQ(*controller->syncError(), SyncTexts::syncFailed());

    pushOk = true;
    finish(controller->syncNow());
    EXPECT_FALSE(controller->syncError().has_value());
    EXPECT_TRUE(controller->syncStatus().lastSyncAt.has_value());
}

TEST_F(SettingsControllerTest, SyncNowRunsOnceAtATime) {
    auto controller = makeController();
    // The task starts running as soon as it is called, before anyone waits for it, which is why
    // syncing() is already true on the next line.
    QCoro::Task<void> first = controller->syncNow();
    EXPECT_TRUE(controller->syncing());
    finish(controller->syncNow());  // ignored while the first runs
    finish(std::move(first));
    EXPECT_EQ(pushes, 1);
    EXPECT_FALSE(controller->syncing());

    // A catalog download started elsewhere: the button does nothing meanwhile.
    QCoro::Task<SyncResult> elsewhere = sync->fullSync();
    // The download was started on the sync service itself, so the controller has no run of its own
    // to notice and must respect the service's busy state. The task is waited for at the end so
    // that it does not outlast the test.
    ASSERT_TRUE(sync->busy());
    finish(controller->syncNow());
    EXPECT_EQ(pushes, 1);
    (void)waitOutcome(std::move(elsewhere));
}

}  // namespace

}  // namespace kelu
