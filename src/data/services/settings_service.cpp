/*
 * Keeps the local device settings in step with the server and builds the store configuration from
 * the sync metadata. Reading and saving the settings both send the whole pending patch, remove
 * what the server accepted through _dropAccepted(), and lay whatever is still pending over the
 * server's answer before storing it. In those two paths an ApiException from a request is absorbed
 * and leads to the local copy or to a change that stays pending; other exceptions reach the
 * caller. The push, the metadata reads and the unsent count come in as functions, which the static
 * factories at the end bind to the real services.
 */
#include "data/services/settings_service.h"

#include "core/l10n/settings_texts.h"
#include "core/l10n/sync_texts.h"
#include "core/services/storage_service.h"
#include "data/network/api_exception.h"
#include "data/db/app_database.h"
#include "data/repositories/sale_storage.h"
#include "data/services/v2_push_service.h"
#include "data/services/v2_sync_service.h"
#include "data/v2/v2_api.h"

#include <QDateTime>

#include <stdexcept>

namespace kelu {

namespace {

const QString kSettingsPath = QStringLiteral("/device/settings");

// The JSON object of a sync-metadata text; none for an absent or blank text. A text that is no
// JSON fails with a clear error (it is passed on to the screen).
std::optional<Json> metaJson(const std::optional<QString> &text, const char *key) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    Json parsed = Json::parse(text->toStdString(), nullptr, false);
    if (parsed.is_discarded()) {
        throw std::runtime_error(std::string("the sync metadata \"") + key + "\" is not readable");
    }
    // Only readability is checked here: a text such as "[1]" comes back as a value, so callers
    // test for an object themselves.
    return parsed;
}

// A present, non-null value as text; none otherwise.
std::optional<std::string> presentText(const Json &object, std::string_view key) {
    const Json &value = jsonField(object, key);
    // An empty text still counts as present; only a null or missing value gives none.
    if (value.is_null()) return std::nullopt;
    return asString(value);
}

// The tax rate: the value's text read as a whole or decimal number (so 15 and "15" agree);
// none when that text is no number.
Json taxRateOf(const Json &posSettings) {
    if (!jsonHas(posSettings, "default_tax_rate")) return 0;
    const Json &value = jsonField(posSettings, "default_tax_rate");
    if (value.is_null()) return 0;
    const std::string text = asString(value);
    // The whole number is tried first, so "15" stays the integer 15 and "15.5" becomes a decimal.
    // A missing or null rate was already answered with 0 above, which differs from the null
    // returned for unreadable text.
    if (const auto whole = parseIntegerText(text)) return *whole;
    if (const auto real = parseDecimalText(text)) return *real;
    return Json();
}

}  // namespace

SettingsService::SettingsService(std::shared_ptr<V2Api> v2, std::shared_ptr<StorageService> storage,
                                 MetaReader readMeta, PendingPush pushPending,
                                 UnsentCount countUnsent)
    : _v2(std::move(v2)),
      _storage(std::move(storage)),
      _readMeta(std::move(readMeta)),
      _pushPending(std::move(pushPending)),
      _countUnsent(std::move(countUnsent)) {}

// ---- device settings ------------------------------------------------------------------------

QCoro::Task<void> SettingsService::_dropAccepted(const Json &sent) {
    // The sent patch is held by reference across the waits below, so the caller must keep it alive
    // until this task ends; both callers await it with a local of their own.
    const Json pending = _storage->pendingDeviceChanges();
    Json remaining = Json::object();
    // If {a: 1, b: 2} was sent and b was set to 3 meanwhile, a is dropped and {b: 3} remains.
    for (const auto &[name, value] : pending.items()) {
        // A key changed again after the request left is still unsent in its new value.
        if (!sent.contains(name) || sent.at(name) != value) remaining[name] = value;
    }
    // The remaining keys are a subset of the pending ones, so equal sizes mean nothing was
    // accepted and no write is needed.
    if (remaining.size() == pending.size()) co_return;
    co_await _storage->clearPendingDeviceChanges();
    if (!remaining.empty()) co_await _storage->mergePendingDeviceChanges(remaining);
}

QCoro::Task<CacheResult<DeviceSettings>> SettingsService::fetchDeviceSettings() {
    // Pending changes go out before the read, so that the settings read afterwards can already
    // include them.
    const Json pending = _storage->pendingDeviceChanges();
    if (!pending.empty()) {
        bool accepted = false;
        try {
            co_await _v2->put(kSettingsPath, pending, true);
            accepted = true;
        } catch (const ApiException &) {
            // Stays pending; the read goes on.
        }
        // This runs outside the try, so only a failure of the request itself counts as not
        // accepted.
        if (accepted) co_await _dropAccepted(pending);
    }

    Json data;
    bool answered = false;
    try {
        data = co_await _v2->get(kSettingsPath, Json(), true);
        answered = true;
    } catch (const ApiException &) {
    }
    // An answer that is no object is treated like a failed read. The stored copy already shows the
    // pending changes, because saveDeviceChanges() writes them there first.
    if (!answered || !data.is_object()) {
        CacheResult<DeviceSettings> stored{_storage->deviceSettings(), true};
        co_return stored;
    }

    DeviceSettings settings = DeviceSettings::fromJson(data);
    // The patch is read again because a change may have been saved while the requests ran; the
    // copy taken at the start would let the server's older value overwrite it.
    const Json stillPending = _storage->pendingDeviceChanges();
    if (!stillPending.empty()) settings = settings.applyPatch(stillPending);
    co_await _storage->saveDeviceSettings(settings);
    CacheResult<DeviceSettings> fresh{settings, false};
    co_return fresh;
}

QCoro::Task<bool> SettingsService::saveDeviceChanges(Json patch) {
    if (!patch.is_object()) throw std::invalid_argument("a settings change must be a JSON object");
    // Applying the patch must stay ahead of both writes: a value of the wrong kind throws here,
    // while the stored settings and the pending patch are still untouched.
    const DeviceSettings local = _storage->deviceSettings().applyPatch(patch);
    co_await _storage->saveDeviceSettings(local);

    // The change joins the pending patch before it is sent, so it is kept even when the program
    // ends during the request; the request carries every pending change (this one overwriting
    // older values of its keys), so the server's answer holds them all when it replaces the
    // local copy.
    co_await _storage->mergePendingDeviceChanges(patch);
    const Json outgoing = _storage->pendingDeviceChanges();

    Json data;
    bool accepted = false;
    try {
        data = co_await _v2->put(kSettingsPath, outgoing, true);
        accepted = true;
    } catch (const ApiException &) {
    }
    // The change remains in the local copy and in the pending patch, and the next fetch or save
    // sends it again.
    if (!accepted) co_return false;

    co_await _dropAccepted(outgoing);
    // Without an object in the answer the change still counts as accepted, and the local copy
    // written above stays in place.
    if (data.is_object()) {
        DeviceSettings server = DeviceSettings::fromJson(data);
        const Json stillPending = _storage->pendingDeviceChanges();
        if (!stillPending.empty()) server = server.applyPatch(stillPending);
        co_await _storage->saveDeviceSettings(server);
    }
    co_return true;
}

// ---- store configuration --------------------------------------------------------------------

Json SettingsService::storeConfigJson(const Json &company, const Json &posSettings) {
    Json config = Json::object();
    // Name, logo and tax number are left out when the company has none, while the currency, its
    // symbol and the footer are always set, as empty text if need be.
    if (auto name = presentText(company, "name")) config["company_name"] = *name;
    if (auto logo = asStringOrNull(jsonField(company, "logo_url"))) config["logo_url"] = *logo;
    if (auto vat = presentText(company, "tax_number")) config["vat_number"] = *vat;
    config["tax_rate"] = taxRateOf(posSettings);
    config["tax_inclusive"] = asBool(jsonField(posSettings, "prices_include_tax"), false);
    // The sale currency wins; the base currency is looked at only when the first gives no text.
    std::optional<std::string> currency = asStringOrNull(jsonField(posSettings, "sale_currency"));
    if (!currency) currency = asStringOrNull(jsonField(posSettings, "base_currency"));
    config["currency"] = currency.value_or("");
    config["currency_symbol"] = presentText(company, "currency_symbol").value_or("");
    config["receipt_footer"] = presentText(company, "address").value_or("");
    config["config_version"] = 0;
    return config;
}

QCoro::Task<CacheResult<StoreConfig>> SettingsService::fetchStoreConfig() {
    const std::optional<QString> companyText = co_await _readMeta(QStringLiteral("v2_company"));
    const std::optional<Json> company = metaJson(companyText, "v2_company");
    // Absent, blank or non-object company metadata leads to the stored copy below, but unreadable
    // text has already thrown in metaJson().
    if (company && company->is_object()) {
        const std::optional<QString> posText = co_await _readMeta(QStringLiteral("v2_pos_settings"));
        const std::optional<Json> pos = metaJson(posText, "v2_pos_settings");
        if (pos && !pos->is_object()) {
            throw std::runtime_error("the sync metadata \"v2_pos_settings\" is not an object");
        }
        // Missing POS metadata counts as an empty object, which gives a tax rate of 0, prices
        // without tax and an empty currency.
        const StoreConfig config =
            StoreConfig::fromJson(storeConfigJson(*company, pos.value_or(Json::object())));
        co_await _storage->saveStoreConfig(config);
        CacheResult<StoreConfig> fresh{config, false};
        co_return fresh;
    }

    const std::optional<StoreConfig> stored = _storage->cachedStoreConfig();
    if (!stored) {
        throw ApiException(SettingsTexts::settingsUpdateFailed(), std::nullopt, ApiErrorKind::network);
    }
    CacheResult<StoreConfig> kept{*stored, true};
    co_return kept;
}

// ---- sync -----------------------------------------------------------------------------------

QCoro::Task<SyncStatus> SettingsService::syncNow() {
    const PushResult pushed = co_await _pushPending();
    if (!pushed.ok()) throw ApiException(SyncTexts::syncFailed(), std::nullopt, ApiErrorKind::server);
    // The time is stamped only after a successful push, so a failed one leaves the previous sync
    // time standing.
    co_await _storage->saveSyncResult(QDateTime::currentDateTime());
    // Counting after the push makes the returned number cover whatever is still unsent.
    const SyncStatus status = co_await syncStatus();
    co_return status;
}

QCoro::Task<SyncStatus> SettingsService::syncStatus() {
    SyncStatus status;
    status.lastSyncAt = _storage->lastSyncAt();
    status.pendingInvoices = co_await _countUnsent();
    co_return status;
}

namespace {

// A free coroutine holding its own reference to the database for the whole count.
QCoro::Task<int> countUnsentIn(std::shared_ptr<AppDatabase> db) {
    QCoro::Task<std::int64_t> counting =
        db->run([](DbConnection &connection) { return SaleStorage::unsentCount(connection); });
    const std::int64_t count = co_await std::move(counting);
    co_return static_cast<int>(count);
}

}  // namespace

SettingsService::UnsentCount SettingsService::unsentCountOf(std::shared_ptr<AppDatabase> db) {
    // The closure is a plain function that hands a copy of the pointer to the coroutine, so a
    // running count does not depend on the closure staying alive.
    return [db]() { return countUnsentIn(db); };
}

SettingsService::MetaReader SettingsService::metaReaderOf(std::shared_ptr<V2SyncService> sync) {
    // The closure shares ownership of the service, which therefore lives at least as long as the
    // reader.
    return [sync](QString key) { return sync->getMeta(std::move(key)); };
}

SettingsService::PendingPush SettingsService::pushOf(std::shared_ptr<V2PushService> push) {
    return [push]() { return push->pushPending(); };
}

}  // namespace kelu
