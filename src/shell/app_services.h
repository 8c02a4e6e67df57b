// AppServices: the long-lived services of the program, built once at start-up by
// buildAppServices (shell/build_app_services.h) and never replaced; nothing in it is
// disposed before the process ends. Screens and controllers reach it through the accessors of
// app_services_provider.h.
#pragma once

#include <memory>

namespace kelu {

class StorageService;
class ThemeController;
class LocaleController;
class ApiClient;
class V2Api;
class AuthService;
class AppDatabase;
class ProductRepository;
class PromotionRepository;
class PrintTemplateRepository;
class SaleRepository;
class V2SyncService;
class SyncController;
class SequenceService;
class SalePushService;
class V2PushService;
class ShiftService;
class PrintService;
class BluetoothPrinterService;
class UsbPrinterService;
class NetworkPrinterService;
class SyncScheduler;
class SecureStore;

struct AppServices {
    // In the bundle's field order.
    std::shared_ptr<StorageService> storage;
    std::shared_ptr<ApiClient> apiClient;
    std::shared_ptr<V2Api> v2Api;
    std::shared_ptr<AuthService> authService;
    std::shared_ptr<ThemeController> themeController;
    std::shared_ptr<LocaleController> localeController;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ProductRepository> productRepository;
    std::shared_ptr<PromotionRepository> promotionRepo;
    std::shared_ptr<PrintTemplateRepository> printTemplateRepo;
    std::shared_ptr<SaleRepository> saleRepo;
    std::shared_ptr<V2SyncService> v2Sync;
    std::shared_ptr<SyncController> syncController;
    std::shared_ptr<SequenceService> sequence;
    std::shared_ptr<SalePushService> salePush;
    std::shared_ptr<V2PushService> v2Push;
    std::shared_ptr<ShiftService> shiftService;
    // Prints through the three printer services below (the same instances).
    std::shared_ptr<kelu::PrintService> printService;
    std::shared_ptr<kelu::BluetoothPrinterService> bluetoothPrinter;
    std::shared_ptr<kelu::UsbPrinterService> usbPrinter;
    std::shared_ptr<kelu::NetworkPrinterService> networkPrinter;
    std::shared_ptr<SyncScheduler> syncScheduler;
    // The secrets beside the storage's own: the restaurant's LAN keys and TLS identity.
    std::shared_ptr<SecureStore> secrets;
};

// The core's part of the bundle over a storage service: the theme controller and the language
// controller (which switches the texts to the stored language as it is made). The rest stays
// empty; tests and tools that need only the core use this.
AppServices buildCoreServices(std::shared_ptr<StorageService> storage);

}  // namespace kelu
