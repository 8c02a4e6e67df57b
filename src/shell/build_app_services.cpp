/*
 * Builds the whole service bundle in one pass, from the storage up to the print, push and shift
 * services. Parts given in the setup replace the defaults; the rest is made here over pieces
 * already in the bundle. The order of statements is therefore the order of dependence: a pointer
 * read from the bundle before its line has run is simply null, and the compiler does not notice.
 * The creation of the storage is awaited, while the sync controller's init is launched and left to
 * run.
 */
#include "shell/build_app_services.h"

#include "core/models/cashier.h"
#include "core/services/app_navigator_key.h"
#include "core/services/fallback_secure_store.h"
#include "core/services/keychain_secure_store.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/db/app_database.h"
#include "data/repositories/print_template_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/services/auth_service.h"
#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/network_printer_service.h"
#include "presentation/kit/print_dialogs.h"
#include "shell/restaurant/lan_pairing_secrets.h"
#include "presentation/kit/task_launcher.h"
#include "data/services/printing/print_service.h"
#include "data/services/printing/usb_printer_service.h"
#include "data/services/sale_push_service.h"
#include "data/services/sequence_service.h"
#include "data/services/shift_service.h"
#include "data/services/sync_controller.h"
#include "data/services/sync_scheduler.h"
#include "data/services/v2_push_service.h"
#include "data/services/v2_sync_service.h"
#include "data/v2/v2_api.h"
#include "domain/printing/print_darkness.h"

#include <QCoreApplication>

namespace kelu {

using kelu::BluetoothPrinterService;
using kelu::NetworkPrinterService;
using kelu::PrintService;
using kelu::UsbPrinterService;

// Equal to the other overload with an untouched setup, so no default is replaced.
QCoro::Task<AppServices> buildAppServices() {
    AppServicesSetup defaults;
    AppServices services = co_await buildAppServices(std::move(defaults));
    co_return services;
}

QCoro::Task<AppServices> buildAppServices(AppServicesSetup setup) {
    std::shared_ptr<StorageService> storage = setup.storage;
    if (!storage) storage = co_await StorageService::create();
    // Done while the local pointer still holds the storage: the next statement moves it into the
    // bundle and leaves the local null.
    kelu::setCurrentPrintDarkness(
        kelu::printDarknessFromName(storage->printerDarkness().toStdString()));

    AppServices services = buildCoreServices(std::move(storage));
    services.secrets = setup.secrets;
    if (!services.secrets) {
        QString keychain = QCoreApplication::applicationName();
        // Gives the keychain store a name even when the application has none.
        if (keychain.isEmpty()) keychain = QStringLiteral("kelu");
        services.secrets = std::make_shared<FallbackSecureStore>(std::make_unique<KeychainSecureStore>(keychain), nullptr,
                                                                 lanPairingSecretsFile());
    }
    // The given options are moved out of setup, so nothing further down may read them.
    services.apiClient = setup.apiClient ? ApiClient::create(std::move(*setup.apiClient))
                                         : ApiClient::create();
    // The base URL is the one in the storage at this moment; it is read once here.
    services.v2Api = std::make_shared<V2Api>(services.apiClient, services.storage->v2BaseUrl());
    services.authService = std::make_shared<AuthService>(services.apiClient, services.storage,
                                                         services.v2Api, setup.baseUrlFor);
    services.database = std::make_shared<AppDatabase>(AppDatabase::open());
    // The repositories take the database by reference, not as a shared pointer. The object stays
    // where it is when the bundle is moved, and the bundle declares it before the repositories, so
    // it is released after them.
    AppDatabase &db = *services.database;
    services.productRepository = std::make_shared<ProductRepository>(db);
    services.promotionRepo = std::make_shared<PromotionRepository>(db);
    services.printTemplateRepo = std::make_shared<PrintTemplateRepository>(db);

    services.v2Sync = std::make_shared<V2SyncService>(services.v2Api, services.database,
                                                      services.storage);
    services.syncController = std::make_shared<SyncController>(services.v2Sync);
    // Reads the last sync time; nothing waits for it, a failure is logged.
    (new TaskLauncher(services.syncController.get(), QStringLiteral("sync init")))
        ->start(services.syncController->init(), [] {});

    services.usbPrinter = std::make_shared<UsbPrinterService>();
    services.bluetoothPrinter = std::make_shared<BluetoothPrinterService>();
    services.networkPrinter = std::make_shared<NetworkPrinterService>();
    PrintService::Collaborators printing;
    printing.storage = services.storage;
    printing.templates = PrintService::templatesFrom(services.printTemplateRepo);
    printing.productNames = PrintService::productNamesFrom(services.productRepository);
    printing.bluetooth = services.bluetoothPrinter;
    printing.usb = services.usbPrinter;
    printing.network = services.networkPrinter;
    printing.api = services.v2Api;
    // Passed as a function because the shell attaches its window to the navigator key only after
    // the bundle is built, so there is no context to take yet.
    printing.preview = kelu::makePrintPreviewCallback([] { return appNavigatorKey().currentContext(); });
    services.printService = std::make_shared<PrintService>(std::move(printing));

    services.saleRepo = std::make_shared<SaleRepository>(db);
    services.sequence = std::make_shared<SequenceService>(services.database, services.storage);
    // Captured by value below, so the key lookup given to the push service keeps the sync service
    // alive for as long as that function exists.
    std::shared_ptr<V2SyncService> sync = services.v2Sync;
    services.v2Push = std::make_shared<V2PushService>(
        services.v2Api, services.saleRepo,
        [sync](QString key) { return sync->getMeta(std::move(key)); });
    services.salePush = std::make_shared<SalePushService>(services.saleRepo, services.sequence,
                                                          services.v2Push, services.v2Api);
    // A weak pointer, so this function does not keep the storage alive; called after the storage
    // has gone, it yields no account.
    std::weak_ptr<StorageService> cashierStore = services.storage;
    services.shiftService = std::make_shared<ShiftService>(
        services.v2Api, [cashierStore]() -> std::optional<std::int64_t> {
            const std::shared_ptr<StorageService> store = cashierStore.lock();
            if (!store) return std::nullopt;
            // Read on each call, so a later change of cashier is seen: a cashier whose
            // cashAccountId is 12 gives 12, no cashier gives nullopt.
            const std::optional<Cashier> cashier = store->cashier();
            if (!cashier) return std::nullopt;
            return cashier->cashAccountId;
        });
    // Only made here; AppShell::start starts it once the database has opened.
    services.syncScheduler = std::make_shared<SyncScheduler>();
    co_return services;
}

}  // namespace kelu
