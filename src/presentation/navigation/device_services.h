// DeviceServices: what the shell hands the pages that run over this computer's own services
// rather than over the tenant's API alone (the sign-in, the till, the device settings). The
// shell fills it from its bundle; a page's builder passes on what its screens take.
#pragma once

#include <QString>

#include <memory>

namespace kelu {

class ApiClient;
class AppDatabase;
class AuthService;
class BluetoothPrinterService;
class DeviceMode;
class LocaleController;
class PrintService;
class PrintTemplateRepository;
class ProductRepository;
class PromotionRepository;
class SalePushService;
class SaleRepository;
class SequenceService;
class SessionController;
class ShiftService;
class StorageService;
class SyncController;
class ThemeController;
class V2PushService;
class V2SyncService;

struct DeviceServices {
    // The live session (signing in and out, the account set up) and the LAN terminal switch.
    SessionController *sessionController = nullptr;
    DeviceMode *deviceMode = nullptr;
    // The vendor's web origin for the screens before a session; empty: the configured one.
    QString webOrigin;
    std::shared_ptr<StorageService> storage;
    std::shared_ptr<ApiClient> apiClient;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<ThemeController> theme;
    std::shared_ptr<LocaleController> locale;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ProductRepository> products;
    std::shared_ptr<PromotionRepository> promotions;
    std::shared_ptr<PrintTemplateRepository> printTemplates;
    std::shared_ptr<SaleRepository> sales;
    std::shared_ptr<V2SyncService> v2Sync;
    std::shared_ptr<SyncController> sync;
    std::shared_ptr<SequenceService> sequences;
    std::shared_ptr<SalePushService> salePush;
    std::shared_ptr<V2PushService> v2Push;
    std::shared_ptr<ShiftService> shifts;
    std::shared_ptr<PrintService> print;
    std::shared_ptr<BluetoothPrinterService> bluetoothPrinter;
};

}  // namespace kelu
