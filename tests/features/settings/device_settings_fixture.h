// A signed-in till whose device settings screen can be built: the tenant stand-in with the
// device and catalog routes (real TLS on loopback), preferences in a temporary folder, a real
// database file, the catalog download and the print service with its raw transports, and the
// raw printer stand-in.
#pragma once

#include "data/services/device_services_fixture.h"
#include "support/raw_printer_stand_in.h"
#include "support/tenant_routes_sync.h"

#include "core/i18n/locale_controller.h"
#include "core/theme/theme_controller.h"
#include "data/db/app_database.h"
#include "data/db/database_worker.h"
#include "data/repositories/print_template_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/print_service.h"
#include "data/services/printing/rfcomm_printer_client.h"
#include "data/services/printing/usb_lp_client.h"
#include "data/services/settings_service.h"
#include "data/services/sync_controller.h"
#include "data/services/v2_sync_service.h"
#include "features/settings/settings_controller.h"

#include <QDir>

#include <memory>
#include <vector>

namespace kelu {

class DeviceSettingsFixture : public DeviceServicesFixture {
protected:
    void SetUp() override {
        DeviceServicesFixture::SetUp();
        syncTenant = std::make_shared<SyncTenant>();
        installSyncRoutes(api, syncTenant);
        signIn();
        db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("till.sqlite"))));
        theme = std::make_shared<ThemeController>(*storage);
        locale = std::make_shared<LocaleController>(*storage, QLocale(QStringLiteral("ar")));
        v2Sync = std::make_shared<V2SyncService>(v2, db, storage);
        sync = std::make_shared<SyncController>(v2Sync);
        // The settings service gets functions for reading sync metadata, pushing and counting
        // unsent work. Replacing the push with a lambda lets a test decide its outcome without any
        // real upload.
        settings = std::make_shared<SettingsService>(
            v2, storage, SettingsService::metaReaderOf(v2Sync),
            [this]() -> QCoro::Task<PushResult> {
                // Counted before the outcome is chosen, so failed pushes are included in the
                // number.
                ++pushes;
                PushResult result = pushOk ? PushResult::success() : PushResult::failure(PushCode::failed);
                co_return result;
            },
            SettingsService::unsentCountOf(db));
        // A computer without USB printers: the system's device folders exist and list none.
        QDir().mkpath(dir.filePath(QStringLiteral("sys/class/usbmisc")));
        QDir().mkpath(dir.filePath(QStringLiteral("dev/usb")));
        // The platform lambdas capture this fixture, so the Bluetooth service must not be used
        // after the fixture is gone.
        bluetooth = std::make_shared<BluetoothPrinterService>(std::make_shared<RfcommPrinterClient>(bluetoothPlatform()));
        PrintService::Collaborators c;
        c.storage = storage;
        c.templates = PrintService::templatesFrom(std::make_shared<PrintTemplateRepository>(*db));
        c.productNames = PrintService::productNamesFrom(std::make_shared<ProductRepository>(*db));
        c.bluetooth = bluetooth;
        c.usb = std::make_shared<UsbPrinterService>(
            std::make_shared<UsbLpClient>(dir.filePath(QStringLiteral("sys")), dir.filePath(QStringLiteral("dev"))));
        NetworkPrinterService::Timeouts timeouts;
        // Only the stall limit is set here; the other timeouts keep their defaults.
        timeouts.stall = std::chrono::seconds(20);
        c.network = std::make_shared<NetworkPrinterService>(timeouts);
        // Reports failure for every job, so nothing is handed to the computer's own printers
        // during a test.
        c.systemPrint = [](const QByteArray &, const QString &) { return false; };
        print = std::make_shared<PrintService>(std::move(c));
    }

    RfcommPrinterClient::Platform bluetoothPlatform() {
        RfcommPrinterClient::Platform p;
        p.adapterOn = [this] { return bluetoothOn; };
        p.paired = [this] { return paired; };
        // A negative descriptor means failure, so paired devices can be listed but no connection
        // to one succeeds.
        p.open = [](const QString &) { return -1; };
        return p;
    }

    // Call it after SetUp, as it copies pointers that are filled there. The promotion and template
    // repositories are new on each call but work on the same database, so they see the same rows
    // as the print service.
    SettingsControllerServices controllerServices() {
        SettingsControllerServices s;
        s.auth = auth;
        s.settings = settings;
        s.theme = theme;
        s.locale = locale;
        s.sync = sync;
        s.promotions = std::make_shared<PromotionRepository>(*db);
        s.templates = std::make_shared<PrintTemplateRepository>(*db);
        s.print = print;
        s.bluetooth = bluetooth;
        s.systemPrinters = [this] { return systemPrinters; };
        return s;
    }

    // The server cannot be reached for the next n requests of that method to the settings.
    void offline(const QByteArray &method, int times = 1) {
        // The outage is a 503 answer with an empty object, not a broken connection. offline("PUT",
        // 2) queues two such answers; zero or less queues none.
        for (int i = 0; i < times; ++i) {
            api.enqueue(method, QStringLiteral("/api/v2/device/settings"), StandInReply::json(503, Json::object()));
        }
    }

    // Parses the recorded requests again on each call, so a list taken earlier does not grow with
    // later saves.
    QList<Json> settingsPuts() const {
        QList<Json> bodies;
        for (const StandInRequest &request : api.requestsTo("PUT", QStringLiteral("/api/v2/device/settings"))) {
            bodies.append(request.json());
        }
        return bodies;
    }

    std::shared_ptr<SyncTenant> syncTenant;
    // Declared ahead of the services built on it: members are destroyed in reverse order, so the
    // fixture lets go of print, settings and sync before its database pointer.
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<ThemeController> theme;
    std::shared_ptr<LocaleController> locale;
    std::shared_ptr<V2SyncService> v2Sync;
    std::shared_ptr<SyncController> sync;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<BluetoothPrinterService> bluetooth;
    std::shared_ptr<PrintService> print;
    testing::RawPrinterStandIn printer;
    bool pushOk = true;
    int pushes = 0;
    bool bluetoothOn = true;
    std::vector<BtDevice> paired;
    std::vector<SystemPrinterEntry> systemPrinters;
};

}  // namespace kelu
