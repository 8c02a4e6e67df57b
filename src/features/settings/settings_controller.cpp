/*
 * Holds the state of the device settings screen and changes it through coroutines that run against
 * shared services. The printer preferences go straight to storage, while the settings kept by the
 * server pass through one patch routine that updates the local copy first. Since the owner may
 * close the screen during a wait, coroutines that touch members afterwards watch the controller
 * through a QPointer and stop once it is gone. Changes end in one notification, and listeners then
 * read the getters again.
 */
#include "features/settings/settings_controller.h"

#include "base/json/json_utils.h"
#include "core/i18n/locale_controller.h"
#include "core/l10n/settings_texts.h"
#include "core/services/storage_service.h"
#include "core/theme/theme_controller.h"
#include "data/network/api_exception.h"
#include "data/repositories/print_template_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "data/services/settings_service.h"
#include "data/services/sync_controller.h"
#include "data/services/sync_message.h"
#include "presentation/kit/failure_text.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace kelu {

namespace {

const char *const kDefaultPortText = "9100";

// Rethrows the captured exception so that the handlers can sort it: an ApiException goes through
// failureText, another standard exception gives its what() read as UTF-8, and anything else
// becomes "?". The pointer must not be null, because std::rethrow_exception requires an exception.
QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        return failureText(api);
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

}  // namespace

SettingsController::SettingsController(SettingsControllerServices services, QObject *parent)
    : QObject(parent), _s(std::move(services)) {
    // Filled in here so that scanSystemPrinters() can call the function without testing it.
    if (!_s.systemPrinters) _s.systemPrinters = &installedSystemPrinters;
    // Seeds the state from storage, so that the getters have values to show before load() has
    // finished.
    _device = storage().deviceSettings();
    _syncStatus.lastSyncAt = storage().lastSyncAt();
    _syncStatus.pendingInvoices = storage().pendingInvoices();
    // Signal to signal: progress of the sync controller reaches listeners as this object's own
    // change.
    if (_s.sync) connect(_s.sync.get(), &ObservableSignals::changed, this, &SettingsController::changed);
}

SettingsController::~SettingsController() = default;

// The storage is borrowed from the settings service, so that service must be present from the
// constructor on.
StorageService &SettingsController::storage() const { return _s.settings->storage(); }

// ---- loading --------------------------------------------------------------------------------

QCoro::Task<void> SettingsController::load() {
    // Becomes null when the controller is destroyed during a wait; it is tested after each wait,
    // before a member is touched.
    QPointer<SettingsController> self(this);
    // The service stays for the whole load, even when this controller and its owner go meanwhile.
    const std::shared_ptr<SettingsService> settings = _s.settings;
    _state = LoadState::loading;
    _notify();

    bool stale = false;
    std::optional<CacheResult<StoreConfig>> config;
    try {
        // Only an ApiException is absorbed and leads to the cached copy; any other exception
        // leaves load() and reaches the caller.
        config = co_await settings->fetchStoreConfig();
    } catch (const ApiException &) {
    }
    if (!self) co_return;
    if (config) {
        _storeConfig = config->value;
        stale = config->stale;
        _state = config->stale ? LoadState::fallback : LoadState::loaded;
    } else {
        // The cached copy may itself be absent, so storeConfig() can stay empty in the fallback
        // state.
        _storeConfig = storage().cachedStoreConfig();
        _state = LoadState::fallback;
        stale = true;
    }

    // The handler only sets this local, because the controller may already be gone there; the
    // members are changed after the check that follows.
    bool deviceFailed = false;
    try {
        const CacheResult<DeviceSettings> device = co_await settings->fetchDeviceSettings();
        if (!self) co_return;
        _device = device.value;
        stale = stale || device.stale;
        // Theme and language are applied only when the fetch returned settings, not when the
        // stored copy is taken after a failure.
        co_await _applyServerThemeAndLanguage();
    } catch (const ApiException &) {
        deviceFailed = true;
    }
    if (!self) co_return;
    if (deviceFailed) {
        _device = storage().deviceSettings();
        stale = true;
    }
    // Wider than the load state, which follows the store configuration alone: a fresh
    // configuration with stale device settings gives LoadState::loaded and still shows the
    // fallback banner.
    _showFallback = stale;
    // Announced now, so that the screen can show the settings without waiting for the counts and
    // the sync status.
    _notify();

    co_await _refreshPromotionsCount();
    if (!self) co_return;
    const SyncStatus status = co_await settings->syncStatus();
    if (!self) co_return;
    _syncStatus = status;
    _notify();
}

// Goes to the theme and locale controllers directly, since setDark() and setLanguage() would save
// the values just fetched as if the user had changed them. Both values are taken from the device
// settings before the first wait, so a change made meanwhile cannot mix into them.
QCoro::Task<void> SettingsController::_applyServerThemeAndLanguage() {
    QPointer<SettingsController> self(this);
    const ThemeMode mode = _device.dark() ? ThemeMode::Dark : ThemeMode::Light;
    const AppLanguage language = AppLanguage::fromCode(QString::fromStdString(_device.language));
    if (_s.theme) co_await _s.theme->setMode(mode);
    if (!self) co_return;
    if (_s.locale) co_await _s.locale->setLanguage(language);
}

// Collects both counts in locals and publishes them together with one notification. A repository
// that was not supplied counts as 0.
QCoro::Task<void> SettingsController::_refreshPromotionsCount() {
    QPointer<SettingsController> self(this);
    std::int64_t promotions = 0;
    std::int64_t templates = 0;
    if (_s.promotions) promotions = co_await _s.promotions->count();
    if (!self) co_return;
    if (_s.templates) templates = co_await _s.templates->count();
    if (!self) co_return;
    _promotionsCount = int(promotions);
    _templatesCount = int(templates);
    _notify();
}

// ---- device settings ------------------------------------------------------------------------

QCoro::Task<void> SettingsController::_patch(Json patch) {
    // Shows the change at once and saves it afterwards. The patch is applied before it is moved
    // into the service, and after the save the settings are read back from storage, so what was
    // really stored replaces the optimistic copy.
    QPointer<SettingsController> self(this);
    _device = _device.applyPatch(patch);
    _notify();
    std::shared_ptr<SettingsService> settings = _s.settings;
    co_await settings->saveDeviceChanges(std::move(patch));
    if (!self) co_return;
    _device = storage().deviceSettings();
    _notify();
}

// Puts only the changed key into the patch: switching on gives {"auto_print": true}. The three
// setters below work the same way with their own keys.
QCoro::Task<void> SettingsController::setAutoPrint(bool on) {
    Json patch{{"auto_print", on}};
    co_await _patch(std::move(patch));
}

QCoro::Task<void> SettingsController::setAutoSync(bool on) {
    Json patch{{"auto_sync", on}};
    co_await _patch(std::move(patch));
}

QCoro::Task<void> SettingsController::setOpenDrawer(bool on) {
    Json patch{{"open_drawer", on}};
    co_await _patch(std::move(patch));
}

QCoro::Task<void> SettingsController::setScanSound(bool on) {
    Json patch{{"scan_sound", on}};
    co_await _patch(std::move(patch));
}

// Switches the running theme first and then records the choice as the text "dark" or "light".
// Without a theme controller the choice is still recorded.
QCoro::Task<void> SettingsController::setDark(bool dark) {
    QPointer<SettingsController> self(this);
    if (_s.theme) co_await _s.theme->setMode(dark ? ThemeMode::Dark : ThemeMode::Light);
    if (!self) co_return;
    Json patch{{"theme", dark ? "dark" : "light"}};
    co_await _patch(std::move(patch));
}

QCoro::Task<void> SettingsController::setLanguage(AppLanguage language) {
    QPointer<SettingsController> self(this);
    // The interface language changes before the save starts, so a slow save does not hold it back.
    if (_s.locale) co_await _s.locale->setLanguage(language);
    if (!self) co_return;
    Json patch{{"language", language.code().toStdString()}};
    co_await _patch(std::move(patch));
}

AppLanguage SettingsController::language() const {
    return _s.locale ? _s.locale->value() : AppLanguage(AppLanguage::ar);
}

// ---- printer preferences --------------------------------------------------------------------

PrinterKind SettingsController::printerType() const { return storage().printerKind(); }
std::optional<QString> SettingsController::printerAddress() const { return storage().printerAddress(); }
std::optional<QString> SettingsController::printerName() const { return storage().printerName(); }
// A missing address and an empty one both count as no printer.
bool SettingsController::hasPrinter() const { return !storage().printerAddress().value_or(QString()).isEmpty(); }
bool SettingsController::devPreview() const { return storage().printerDevPreview(); }

PrintDarkness SettingsController::darkness() const {
    return printDarknessFromName(storage().printerDarkness().toStdString());
}

// Clamped on reading as well as on writing, so a stored value outside the range cannot reach the
// caller: 30 is reported as 50.
double SettingsController::contentScale() const {
    return std::clamp(storage().printerContentScale(), kScaleMin, kScaleMax);
}

double SettingsController::marginLeft() const { return storage().printerMarginLeft(); }
double SettingsController::marginRight() const { return storage().printerMarginRight(); }
QString SettingsController::printLang() const { return storage().printerLang(); }
QString SettingsController::paperSize() const { return storage().printerPaperSize(); }

// Splits at the last colon: "printer:9101" gives "printer" and "9101", and "a:b:9101" gives "a:b"
// and "9101". ":9101" has its colon at index 0, so it stays whole as the host and gets the default
// port. "printer:" gives an empty port, not the default.
std::pair<QString, QString> SettingsController::splitHostPort(const QString &address) {
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    const QString host = colon >= 1 ? address.left(colon) : address;
    const QString port = colon > 0 ? address.mid(colon + 1) : QString::fromLatin1(kDefaultPortText);
    return {host, port};
}

// The stored address is shared by all printer kinds and a Bluetooth address contains colons
// itself, so it is split only when the kind is network.
QString SettingsController::networkHost() const {
    if (printerType() != PrinterKind::network) return {};
    return splitHostPort(printerAddress().value_or(QString())).first;
}

QString SettingsController::networkPort() const {
    if (printerType() != PrinterKind::network) return QString::fromLatin1(kDefaultPortText);
    return splitHostPort(printerAddress().value_or(QString())).second;
}

// Like the other preference setters, it notifies only after the save, because the getters read
// storage and listeners would otherwise see the old value.
QCoro::Task<void> SettingsController::setDevPreview(bool on) {
    QPointer<SettingsController> self(this);
    co_await storage().savePrinterDevPreview(on);
    if (self) _notify();
}

QCoro::Task<void> SettingsController::setDarkness(PrintDarkness darkness) {
    QPointer<SettingsController> self(this);
    co_await storage().savePrinterDarkness(QString::fromStdString(printDarknessName(darkness)));
    // Stands outside the check because it touches no member: the new darkness takes effect even if
    // the controller went away during the save.
    setCurrentPrintDarkness(darkness);
    if (self) _notify();
}

QCoro::Task<void> SettingsController::setContentScale(double percent) {
    QPointer<SettingsController> self(this);
    co_await storage().savePrinterContentScale(std::clamp(percent, kScaleMin, kScaleMax));
    if (self) _notify();
}

QCoro::Task<void> SettingsController::setMargins(std::optional<double> left, std::optional<double> right) {
    QPointer<SettingsController> self(this);
    // Both sides are saved together, so a side not given is read from storage first. With left 15,
    // no right and a stored right of 3, the saved pair is 12 and 3.
    const double newLeft = std::clamp(left.value_or(marginLeft()), 0.0, kMarginMax);
    const double newRight = std::clamp(right.value_or(marginRight()), 0.0, kMarginMax);
    co_await storage().savePrinterMargins(newLeft, newRight);
    if (self) _notify();
}

QCoro::Task<void> SettingsController::setPrintLang(QString code) {
    QPointer<SettingsController> self(this);
    co_await storage().savePrinterLang(std::move(code));
    if (self) _notify();
}

QCoro::Task<void> SettingsController::setPaperSize(QString size) {
    QPointer<SettingsController> self(this);
    co_await storage().savePrinterPaperSize(std::move(size));
    if (self) _notify();
}

// Saves address, name and kind in one call, as do the three selections below, so that the address
// is stored along with the kind that tells how to read it.
QCoro::Task<void> SettingsController::selectPrinter(BtDevice device) {
    QPointer<SettingsController> self(this);
    co_await storage().savePrinter(device.address, device.name, printerKindText(PrinterKind::bluetooth));
    if (self) _notify();
}

QCoro::Task<void> SettingsController::selectUsbPrinter(UsbPrinterDevice device) {
    QPointer<SettingsController> self(this);
    co_await storage().savePrinter(device.address(), device.name, printerKindText(PrinterKind::usb));
    if (self) _notify();
}

QCoro::Task<void> SettingsController::selectNetworkPrinter(QString host, int port) {
    QPointer<SettingsController> self(this);
    // Joined in the form splitHostPort() takes apart: "printer" and 9100 become "printer:9100".
    // The host also serves as the printer's name.
    const QString address = host + QLatin1Char(':') + QString::number(port);
    co_await storage().savePrinter(address, host, printerKindText(PrinterKind::network));
    if (self) _notify();
}

QCoro::Task<void> SettingsController::selectSystemPrinter(SystemPrinterEntry printer) {
    QPointer<SettingsController> self(this);
    // A system printer has no address, so its id takes that place.
    co_await storage().savePrinter(printer.id, printer.name, printerKindText(PrinterKind::system));
    if (self) _notify();
}

// ---- printer lists --------------------------------------------------------------------------

QCoro::Task<std::vector<BtDevice>> SettingsController::scanPrinters() {
    QPointer<SettingsController> self(this);
    _printerError.reset();
    // A local share keeps the service alive through the waits, even if the controller is
    // destroyed.
    std::shared_ptr<BluetoothPrinterService> bluetooth = _s.bluetooth;
    std::vector<BtDevice> devices;
    std::optional<QString> error;
    std::exception_ptr failure;
    try {
        // The steps run in order and the first that fails sets the message: service, permission,
        // Bluetooth switched on, then the paired devices. An empty list is reported as an error
        // text too.
        if (!bluetooth) {
            error = SettingsTexts::btOff();
        } else if (!co_await bluetooth->ensurePermissions()) {
            error = SettingsTexts::btNoPermission();
        } else if (!co_await bluetooth->isBluetoothOn()) {
            error = SettingsTexts::btOff();
        } else {
            devices = co_await bluetooth->pairedDevices();
            if (devices.empty()) error = SettingsTexts::btNonePaired();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A failure never comes with a partial list.
        devices.clear();
        error = SettingsTexts::btReadFailed().replace(QStringLiteral("{e}"), errorText(failure));
    }
    // The list is still returned when the controller is gone; only the members are left alone.
    if (!self) co_return devices;
    _printerError = error;
    _notify();
    co_return devices;
}

QCoro::Task<std::vector<UsbPrinterDevice>> SettingsController::scanUsbPrinters() {
    QPointer<SettingsController> self(this);
    _printerError.reset();
    std::shared_ptr<PrintService> print = _s.print;
    std::vector<UsbPrinterDevice> devices;
    std::optional<QString> error;
    std::exception_ptr failure;
    try {
        // Without a print service the list stays empty and gives the same message as finding no
        // USB printer.
        if (print) devices = co_await print->scanUsbDevices();
        if (devices.empty()) error = SettingsTexts::usbNone();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devices.clear();
        error = SettingsTexts::usbReadFailed().replace(QStringLiteral("{e}"), errorText(failure));
    }
    if (!self) co_return devices;
    _printerError = error;
    _notify();
    co_return devices;
}

// Asks for the list in a plain call and waits for nothing, so the controller cannot be destroyed
// halfway by a resumed caller and no QPointer is needed. The call holds up its thread until the
// list is there.
QCoro::Task<std::vector<SystemPrinterEntry>> SettingsController::scanSystemPrinters() {
    _printerError.reset();
    std::vector<SystemPrinterEntry> printers;
    try {
        printers = _s.systemPrinters();
        if (printers.empty()) _printerError = SettingsTexts::systemPrintersNone();
    } catch (...) {
        printers.clear();
        _printerError = SettingsTexts::systemPrintersReadFailed().replace(QStringLiteral("{e}"), errorText(std::current_exception()));
    }
    _notify();
    co_return printers;
}

// ---- actions --------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> SettingsController::testPrint() {
    // Touches no member after the wait, so holding the service is enough.
    std::shared_ptr<PrintService> print = _s.print;
    if (!print) co_return SettingsTexts::testPrintFailed();
    const PrintResult result = co_await print->testPrint();
    if (result.ok()) co_return std::nullopt;
    const QString message = printMessage(result);
    // An empty message is replaced by a general one, because the caller shows the text as it is
    // and would have nothing to say.
    co_return message.isEmpty() ? SettingsTexts::testPrintFailed() : message;
}

QCoro::Task<void> SettingsController::syncNow() {
    if (_syncing || (_s.sync && _s.sync->busy())) co_return;
    QPointer<SettingsController> self(this);
    std::shared_ptr<SettingsService> settings = _s.settings;
    std::shared_ptr<SyncController> sync = _s.sync;
    // Set before the first wait, so that a second call arriving during the run returns at the
    // guard above.
    _syncing = true;
    _syncError.reset();
    _notify();

    try {
        // A failed upload is remembered: the run must not end as a success while sales are
        // still waiting to reach the server, whatever the catalog download does.
        std::optional<QString> uploadError;
        try {
            const SyncStatus status = co_await settings->syncNow();
            if (self) _syncStatus = status;
        } catch (const ApiException &error) {
            uploadError = failureText(error);
        }
        if (!self) co_return;

        std::optional<QString> catalogError;
        // Runs even when the upload failed, so the catalog is refreshed regardless of it.
        if (sync) {
            const SyncResult result = co_await sync->fullSync();
            if (!self) co_return;
            if (!result.ok()) {
                const QString message = syncMessage(result);
                catalogError = message.isEmpty() ? SettingsTexts::syncCatalogFailed() : message;
            }
        }
        // The status and the counts are read again only after the catalog part succeeded or was
        // left out for lack of a sync controller.
        if (!catalogError) {
            const SyncStatus status = co_await settings->syncStatus();
            if (!self) co_return;
            _syncStatus = status;
            co_await _refreshPromotionsCount();
            if (!self) co_return;
        }
        // The catalog error wins when both parts failed. If only the upload failed, its text is
        // shown although the catalog arrived.
        _syncError = catalogError ? catalogError : uploadError;
    } catch (...) {
        // The flag has to be cleared before the exception goes on, or later runs would be turned
        // away at the guard.
        if (self) {
            _syncing = false;
            _notify();
        }
        throw;
    }
    _syncing = false;
    _notify();
}

}  // namespace kelu
