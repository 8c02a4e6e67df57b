// StorageService: the one typed door to the preferences and the secure store.
//
// Preference reads are synchronous (they read the in-memory copy of the preferences); writes
// update that copy at once and complete when the store has persisted the value. Secure-store
// operations are all asynchronous. Failures of the stores themselves reach the caller as
// exceptions of the task (PreferenceStoreError, SecureStoreError); so does a value the service
// refuses to store (std::invalid_argument), in which case nothing is written.
#pragma once

#include "core/models/printer_kind.h"
#include "core/models/theme_mode.h"

#include <QCoro/QCoroTask>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace kelu {

class AppSession;
class Cashier;
class DeviceSettings;
class StoreConfig;
class PreferenceStore;
class SecureStore;

class StorageService {
public:
    // Makes the service over the default stores: the preferences file in the per-user
    // configuration folder and the platform keychain.
    static QCoro::Task<std::shared_ptr<StorageService>> create();
    // Makes the service over the given stores (tests, other set-ups).
    static QCoro::Task<std::shared_ptr<StorageService>> create(
        std::unique_ptr<PreferenceStore> preferences, std::unique_ptr<SecureStore> secure);

    ~StorageService();
    StorageService(const StorageService &) = delete;
    StorageService &operator=(const StorageService &) = delete;

    // ---- preference reads -------------------------------------------------------------
    // The stored subdomain when it follows the subdomain rule; anything else reads as none.
    std::optional<QString> subdomain() const;
    std::optional<QString> baseUrl() const;
    std::optional<QString> rememberedUsername() const;
    std::optional<QString> uiLanguage() const;  // "ui_language"
    // "last_sync_at": always an ISO-8601 UTC time ending in "Z" (older local forms are
    // converted on read); lastSyncAtForDisplay gives it in local time for the screens.
    std::optional<QString> lastSyncAt() const;
    std::optional<QDateTime> lastSyncAtForDisplay() const;
    std::optional<QString> printerName() const;
    std::optional<QString> printerAddress() const;
    QString printerType() const;       // default "bluetooth"
    PrinterKind printerKind() const;   // printerType read as its kind
    QString printerPaperSize() const;  // default "80mm"
    QString printerDarkness() const;   // default "normal"
    QString deviceRole() const;        // default "pos"
    QString printerLang() const;       // "printer_lang", else the device settings' language
    double printerContentScale() const;  // 100 when absent, within 50..100
    double printerMarginLeft() const;
    double printerMarginRight() const;
    bool printerDevPreview() const;
    int pendingInvoices() const;
    bool hasPrinter() const;
    // "https://<subdomain>.<api domain>/api/v2", or none when the stored subdomain is absent,
    // empty or not a valid subdomain.
    std::optional<QString> v2BaseUrl() const;
    std::optional<AppSession> appSession() const;
    // The stored profile only when its integrity tag (keyed by a secret of the secure store)
    // matches: an edited profile reads as none.
    std::optional<Cashier> cashier() const;
    // True when a cashier profile is stored but its tag does not match (edited, or stored by a
    // version without tags): the cashier must be signed out and the profile read anew.
    bool hasUntrustedCashier() const;
    std::optional<StoreConfig> cachedStoreConfig() const;
    DeviceSettings deviceSettings() const;
    // A fresh copy of the stored map (a JSON object), empty when absent or unreadable.
    nlohmann::ordered_json pendingDeviceChanges() const;
    std::optional<QString> prefString(const QString &key) const;

    // ---- preference writes ------------------------------------------------------------
    // Refuses a subdomain that does not follow the subdomain rule (Validators).
    QCoro::Task<void> saveAccount(QString baseUrl, QString subdomain);
    QCoro::Task<void> saveAppSession(const AppSession &session);
    // Also writes the profile's integrity tag ("cashier_tag"), making the key on first use.
    QCoro::Task<void> saveCashier(const Cashier &cashier);
    QCoro::Task<void> saveStoreConfig(const StoreConfig &config);
    QCoro::Task<void> saveDeviceSettings(const DeviceSettings &settings);
    QCoro::Task<void> saveRememberedUsername(QString name);
    QCoro::Task<void> saveUiLanguage(QString code);
    QCoro::Task<void> savePrinterLang(QString code);
    QCoro::Task<void> savePrinterPaperSize(QString size);
    QCoro::Task<void> savePrinterDarkness(QString name);
    QCoro::Task<void> savePrinterDevPreview(bool on);
    QCoro::Task<void> saveDeviceRole(std::optional<QString> role);
    // Sets "language" of the cached device settings.
    QCoro::Task<void> saveLanguage(QString code);
    // Sets "theme" of the cached device settings: "dark" for Dark, "light" otherwise.
    QCoro::Task<void> saveThemeMode(ThemeMode mode);
    QCoro::Task<void> savePrinter(QString address, QString name, QString type);
    QCoro::Task<void> savePrinterContentScale(double percent);
    QCoro::Task<void> savePrinterMargins(double left, double right);
    // time: an ISO-8601 time; one with an offset or "Z" is taken as given, one without a zone
    // as local time. Stored as UTC ending in "Z". A text that is no time is refused
    // (std::invalid_argument) and nothing is written.
    QCoro::Task<void> saveSyncResult(QString time, std::optional<int> pending = std::nullopt);
    QCoro::Task<void> saveSyncResult(QDateTime time, std::optional<int> pending = std::nullopt);
    QCoro::Task<void> mergePendingDeviceChanges(nlohmann::ordered_json patch);
    QCoro::Task<QString> getOrCreateDeviceUuid();
    QCoro::Task<void> savePrefString(QString key, QString value);

    // ---- removals ---------------------------------------------------------------------
    QCoro::Task<void> clearAppSession();
    QCoro::Task<void> clearCashier();
    QCoro::Task<void> clearRememberedUsername();
    QCoro::Task<void> clearPendingDeviceChanges();
    QCoro::Task<void> removePref(QString key);
    QCoro::Task<void> clearForAccountChange();

    // ---- secure store -----------------------------------------------------------------
    QCoro::Task<std::optional<QString>> deviceToken();
    QCoro::Task<std::optional<QString>> cashierToken();
    QCoro::Task<void> saveDeviceToken(QString token);
    QCoro::Task<void> saveCashierToken(QString token);
    QCoro::Task<void> clearDeviceToken();
    QCoro::Task<void> clearCashierToken();
    // False once the secure store keeps the secrets for this run only (no usable platform store):
    // the tokens are then asked for again at the next start.
    bool secretsPersist() const;
    // True exactly once after the secrets stopped persisting, so the user is told once.
    bool takeSecretsNotice();

private:
    StorageService(std::unique_ptr<PreferenceStore> preferences,
                   std::unique_ptr<SecureStore> secure);
    bool _cashierTrusted() const;
    QCoro::Task<void> _saveCashierText(std::string text);

    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<SecureStore> _secure;
    QByteArray _cashierKey;  // the key of the cashier profile's tag, from the secure store
    bool _secretsNoticeGiven = false;
};

}  // namespace kelu
