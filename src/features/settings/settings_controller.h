// SettingsController: the state behind the device settings screen. It loads the store's
// configuration and this device's settings (each from its cached copy when the source cannot
// be had), applies the device's theme and language, changes the six server-kept device
// settings through an optimistic patch that survives being offline, keeps this computer's
// receipt-printer preferences, lists Bluetooth, USB and system printers, prints the test page
// and runs "sync now" (one run at a time).
//
// Every change of what the screen shows is announced through changed(); the catalog progress of
// the SyncController is passed on the same way. The printer preferences are not held here:
// every getter reads the preferences afresh.
#pragma once

#include "core/i18n/app_language.h"
#include "core/models/device_settings.h"
#include "core/models/printer_kind.h"
#include "core/models/store_config.h"
#include "data/services/printing/bluetooth_printer_client.h"
#include "data/services/printing/system_printer.h"
#include "data/services/printing/usb_printer_service.h"
#include "data/services/sync_status.h"
#include "domain/printing/print_darkness.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelu {

class AuthService;
class LocaleController;
class PrintService;
class PrintTemplateRepository;
class PromotionRepository;
class SettingsService;
class StorageService;
class SyncController;
class ThemeController;
class BluetoothPrinterService;

enum class LoadState { loading, loaded, fallback };

struct SettingsControllerServices {
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<ThemeController> theme;
    std::shared_ptr<LocaleController> locale;
    std::shared_ptr<SyncController> sync;
    std::shared_ptr<PromotionRepository> promotions;
    std::shared_ptr<PrintTemplateRepository> templates;
    std::shared_ptr<PrintService> print;
    std::shared_ptr<BluetoothPrinterService> bluetooth;
    // The installed system printers; empty: the platform's list.
    std::function<std::vector<SystemPrinterEntry>()> systemPrinters;
};

class SettingsController : public QObject {
    Q_OBJECT
public:
    static constexpr double kMarginMax = 12;
    static constexpr double kScaleMin = 50;
    static constexpr double kScaleMax = 100;

    explicit SettingsController(SettingsControllerServices services, QObject *parent = nullptr);
    ~SettingsController() override;

    // ---- state --------------------------------------------------------------------------
    LoadState state() const { return _state; }
    const std::optional<StoreConfig> &storeConfig() const { return _storeConfig; }
    const DeviceSettings &device() const { return _device; }
    bool showFallback() const { return _showFallback; }
    const SyncStatus &syncStatus() const { return _syncStatus; }
    bool syncing() const { return _syncing; }
    const std::optional<QString> &syncError() const { return _syncError; }
    int promotionsCount() const { return _promotionsCount; }
    int templatesCount() const { return _templatesCount; }
    const std::optional<QString> &printerError() const { return _printerError; }

    AuthService &auth() const { return *_s.auth; }
    StorageService &storage() const;
    SyncController *sync() const { return _s.sync.get(); }

    // ---- loading ------------------------------------------------------------------------
    QCoro::Task<void> load();

    // ---- device settings ----------------------------------------------------------------
    QCoro::Task<void> setAutoPrint(bool on);
    QCoro::Task<void> setAutoSync(bool on);
    QCoro::Task<void> setOpenDrawer(bool on);
    QCoro::Task<void> setScanSound(bool on);
    QCoro::Task<void> setDark(bool dark);
    QCoro::Task<void> setLanguage(AppLanguage language);
    AppLanguage language() const;

    // ---- printer preferences ------------------------------------------------------------
    PrinterKind printerType() const;
    std::optional<QString> printerAddress() const;
    std::optional<QString> printerName() const;
    bool hasPrinter() const;
    bool devPreview() const;
    PrintDarkness darkness() const;
    double contentScale() const;
    double marginLeft() const;
    double marginRight() const;
    QString printLang() const;
    QString paperSize() const;
    // The host and port of a network printer's address, split at the last ":".
    QString networkHost() const;
    QString networkPort() const;

    QCoro::Task<void> setDevPreview(bool on);
    QCoro::Task<void> setDarkness(PrintDarkness darkness);
    QCoro::Task<void> setContentScale(double percent);
    // A side not given keeps its stored value; each side is clamped to 0..12.
    QCoro::Task<void> setMargins(std::optional<double> left, std::optional<double> right);
    QCoro::Task<void> setPrintLang(QString code);
    QCoro::Task<void> setPaperSize(QString size);
    QCoro::Task<void> selectPrinter(BtDevice device);
    QCoro::Task<void> selectUsbPrinter(UsbPrinterDevice device);
    QCoro::Task<void> selectNetworkPrinter(QString host, int port);
    QCoro::Task<void> selectSystemPrinter(SystemPrinterEntry printer);

    // ---- printer lists (never fail: a failure is printerError and an empty list) ---------
    QCoro::Task<std::vector<BtDevice>> scanPrinters();
    QCoro::Task<std::vector<UsbPrinterDevice>> scanUsbPrinters();
    QCoro::Task<std::vector<SystemPrinterEntry>> scanSystemPrinters();

    // ---- actions ------------------------------------------------------------------------
    // None when the test page printed, else the failure's text.
    QCoro::Task<std::optional<QString>> testPrint();
    // Uploads the unsent sales, then downloads the catalog. Does nothing while a run (this
    // one's or a catalog download started elsewhere) is going on.
    QCoro::Task<void> syncNow();

    // The host and port of an address "host:port" split at its last ":" (an address without a
    // colon, or one whose only colon leads, is all host, port "9100").
    static std::pair<QString, QString> splitHostPort(const QString &address);

signals:
    void changed();

private:
    QCoro::Task<void> _patch(nlohmann::ordered_json patch);
    QCoro::Task<void> _applyServerThemeAndLanguage();
    QCoro::Task<void> _refreshPromotionsCount();
    void _notify() { emit changed(); }

    SettingsControllerServices _s;
    LoadState _state = LoadState::loading;
    std::optional<StoreConfig> _storeConfig;
    DeviceSettings _device;
    bool _showFallback = false;
    SyncStatus _syncStatus;
    bool _syncing = false;
    std::optional<QString> _syncError;
    int _promotionsCount = 0;
    int _templatesCount = 0;
    std::optional<QString> _printerError;
};

}  // namespace kelu
