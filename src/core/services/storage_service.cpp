/*
 * Keeps the app's settings, session, cashier profile and tokens in two stores the service owns,
 * one for preferences and one for secrets. Whole records are held as JSON text under a single
 * preference name; reads decode that text on each call and turn absent or malformed data into none
 * or a default. The cashier profile needs both stores: its text and tag sit in the preferences,
 * while the key behind the tag comes from the secure store and is loaded by create() before a
 * caller gets the service. Small changes to the cached device settings read the record, patch it
 * and write it back whole.
 */
#include "core/services/storage_service.h"

#include "core/models/cashier.h"
#include "core/models/device_settings.h"
#include "base/json/json_type_error.h"
#include "core/models/store_config.h"
#include "core/services/api_config.h"
#include "core/services/fallback_secure_store.h"
#include "core/services/keychain_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/secure_store.h"
#include "core/session/app_session.h"
#include "core/utils/iso_date_time.h"
#include "base/json/json_utils.h"
#include "core/utils/validators.h"

#include <QCoreApplication>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kelu {

namespace {

namespace key {
// These names are the format on disk: after a rename, a value saved under the old name reads as
// absent.
constexpr char kSubdomain[] = "subdomain";
constexpr char kBaseUrl[] = "base_url";
constexpr char kAppSession[] = "app_session";
constexpr char kCashier[] = "cashier";
constexpr char kCashierTag[] = "cashier_tag";
constexpr char kRememberedUsername[] = "remembered_username";
constexpr char kDeviceUuid[] = "device_uuid";
constexpr char kDeviceRole[] = "rst.device_role";
constexpr char kDeviceSettings[] = "device_settings_cache";
constexpr char kPendingDeviceChanges[] = "device_settings_pending";
constexpr char kStoreConfig[] = "store_config_cache";
constexpr char kUiLanguage[] = "ui_language";
constexpr char kLastSyncAt[] = "last_sync_at";
constexpr char kPendingInvoices[] = "pending_invoices";
constexpr char kPrinterName[] = "printer_name";
constexpr char kPrinterAddress[] = "printer_address";
constexpr char kPrinterType[] = "printer_type";
constexpr char kPrinterPaperSize[] = "printer_paper_size";
constexpr char kPrinterLang[] = "printer_lang";
constexpr char kPrinterDarkness[] = "printer_darkness";
constexpr char kPrinterContentScale[] = "printer_content_scale";
constexpr char kPrinterMarginLeft[] = "printer_margin_left";
constexpr char kPrinterMarginRight[] = "printer_margin_right";
constexpr char kPrinterDevPreview[] = "printer_dev_preview";
// secure store
constexpr char kDeviceToken[] = "device_token";
constexpr char kCashierToken[] = "cashier_token";
// Holds the key of the cashier tag as base64 text. Neither clearCashier nor clearForAccountChange
// removes it, so one key serves the cashiers that follow each other.
constexpr char kCashierKey[] = "cashier_key";
}  // namespace key

// Percent bounds, applied both when the scale is saved and when it is read.
constexpr double kMinContentScale = 50;
constexpr double kMaxContentScale = 100;

// toStdString() encodes as UTF-8, which the JSON library requires of its strings; dump() throws on
// other bytes.
std::string utf8(const QString &text) { return text.toStdString(); }

// The conversion to UTC comes first because Qt writes the "Z" suffix only for a UTC time: 12:30 at
// +02:00 becomes 10:30:00.000Z.
QString formatUtc(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A JSON-valued preference: its stored text decoded as a JSON object, or none.
std::optional<Json> storedObject(const Json &stored) {
    // The save methods below store records as text, but a value that is already an object is taken
    // as it is.
    if (stored.is_object()) return stored;
    if (!stored.is_string()) return std::nullopt;
    // The last argument turns parse exceptions off. Malformed text then yields a discarded value,
    // which is no object and so falls into the next check.
    Json parsed = Json::parse(stored.get_ref<const std::string &>(), nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

// Reads a record from a JSON-valued preference; an unreadable stored copy reads as absent and is
// left as it is.
template <typename Record>
std::optional<Record> storedRecord(const Json &stored) {
    const auto object = storedObject(stored);
    if (!object) return std::nullopt;
    // Text that parses as JSON can still hold a field of the wrong type. Both kinds of exception
    // become none, so a damaged record costs the caller only that record; other exceptions pass
    // through.
    try {
        return Record::fromJson(*object);
    } catch (const JsonTypeError &) {
        return std::nullopt;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

// The integrity tag of a stored cashier profile: HMAC-SHA256 of its exact stored text, in hex.
std::string cashierTag(const QByteArray &key, const std::string &text) {
    // The message goes first and the key second. The result is 64 hex characters, two for each of
    // the 32 bytes of a SHA-256 digest.
    return QMessageAuthenticationCode::hash(QByteArray::fromStdString(text), key, QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Looks at every character even after a difference, so the time taken does not tell where two tags
// of equal length part. The early return on length gives away little, as a proper tag has a fixed
// length.
bool sameText(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // XOR leaves the differing bits and OR collects them: 'a' (0x61) against 'c' (0x63) gives
    // 0x02, and no later character can set diff back to 0.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Gives the text the cashier tag is computed over. A stored string is used raw, since dump() would
// add quotes and escapes and the tag made from the raw text in _saveCashierText would no longer
// match.
std::string storedText(const Json &stored) {
    return stored.is_string() ? stored.get<std::string>() : stored.dump();
}

}  // namespace

// ---- creation -------------------------------------------------------------------------------

StorageService::StorageService(std::unique_ptr<PreferenceStore> preferences,
                               std::unique_ptr<SecureStore> secure)
    : _preferences(std::move(preferences)), _secure(std::move(secure)) {}

// Defined here because the header only forward-declares both store types, and unique_ptr needs the
// complete types to delete them.
StorageService::~StorageService() = default;

// Sets up the default stores and hands them to the other overload. The application name has to be
// set before this runs: the folder and the service name given to the keychain store both depend on
// it, so a different name leads to different data.
QCoro::Task<std::shared_ptr<StorageService>> StorageService::create() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QString service = QCoreApplication::applicationName();
    if (service.isEmpty()) service = QStringLiteral("kelu");
    auto preferences = PreferenceStore::open(folder + QStringLiteral("/preferences.json"));
    std::unique_ptr<SecureStore> secure =
        std::make_unique<FallbackSecureStore>(std::make_unique<KeychainSecureStore>(service));
    std::shared_ptr<StorageService> storage =
        co_await create(std::move(preferences), std::move(secure));
    co_return storage;
}

QCoro::Task<std::shared_ptr<StorageService>> StorageService::create(
    std::unique_ptr<PreferenceStore> preferences, std::unique_ptr<SecureStore> secure) {
    // From here on the methods use both pointers without a null test. As this is a coroutine, the
    // exception reaches the caller when the task is awaited, not at the call itself.
    if (!preferences || !secure) throw std::invalid_argument("StorageService needs both stores");
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<StorageService> storage(new StorageService(std::move(preferences), std::move(secure)));
    // The key of the cashier profile's tag is read once: the profile is read synchronously. A
    // secure store that cannot be read leaves no key, so a stored profile reads as untrusted.
    try {
        const std::optional<QString> key = co_await storage->_secure->read(QString::fromLatin1(key::kCashierKey));
        // Undoes the base64 step of _saveCashierText. Without a stored key _cashierKey stays
        // empty, which _cashierTrusted takes as no match and the next saveCashier takes as the
        // sign to make a key.
        if (key) storage->_cashierKey = QByteArray::fromBase64(key->toLatin1());
    } catch (const std::exception &) {
        storage->_cashierKey.clear();
    }
    co_return storage;
}

// ---- typed reads ----------------------------------------------------------------------------

namespace {

// Values of another type are not converted: a stored number 5 reads as none. An empty string is
// returned as it is, so callers that need content must test for it, as hasPrinter does.
std::optional<QString> textOf(const Json &value) {
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

// Unlike textOf, treats an empty string as absent and gives the fallback for it.
QString textOr(const Json &value, const char *fallback) {
    auto text = textOf(value);
    return text && !text->isEmpty() ? *text : QString::fromUtf8(fallback);
}

// Accepts a number kept as text as well as a JSON number. A boolean is neither and reads as none.
std::optional<double> numberOf(const Json &value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseDecimalText(value.get_ref<const std::string &>());
    return std::nullopt;
}

// 30 becomes 50, 120 becomes 100 and 75 stays as it is.
double clampScale(double percent) {
    return std::clamp(percent, kMinContentScale, kMaxContentScale);
}

}  // namespace

std::optional<QString> StorageService::subdomain() const {
    auto stored = textOf(_preferences->value(key::kSubdomain));
    // Only a subdomain that follows the rule names an account; anything else (a value edited by
    // hand, or written before the rule) must not end up in a host name.
    if (!stored || !Validators::isValidSubdomain(*stored)) return std::nullopt;
    return stored;
}

std::optional<QString> StorageService::baseUrl() const {
    return textOf(_preferences->value(key::kBaseUrl));
}

std::optional<QString> StorageService::rememberedUsername() const {
    return textOf(_preferences->value(key::kRememberedUsername));
}

std::optional<QString> StorageService::uiLanguage() const {
    return textOf(_preferences->value(key::kUiLanguage));
}

// Goes through the parsed time instead of returning the stored text, so a zoneless 12:00 on a
// device at +02:00 comes out as 10:00 with "Z". Text that cannot be parsed reads as none.
std::optional<QString> StorageService::lastSyncAt() const {
    const auto time = lastSyncAtForDisplay();
    if (!time) return std::nullopt;
    return formatUtc(*time);
}

std::optional<QDateTime> StorageService::lastSyncAtForDisplay() const {
    const auto stored = textOf(_preferences->value(key::kLastSyncAt));
    if (!stored) return std::nullopt;
    // Older copies may hold a local time without a zone; it reads as local time.
    const auto time = parseIsoDateTime(*stored);
    if (!time) return std::nullopt;
    return time->toLocalTime();
}

std::optional<QString> StorageService::printerName() const {
    return textOf(_preferences->value(key::kPrinterName));
}

std::optional<QString> StorageService::printerAddress() const {
    return textOf(_preferences->value(key::kPrinterAddress));
}

QString StorageService::printerType() const {
    return textOr(_preferences->value(key::kPrinterType), "bluetooth");
}

// Builds on printerType(), so an absent or empty type gives the kind of "bluetooth".
PrinterKind StorageService::printerKind() const { return printerKindOf(printerType()); }

QString StorageService::printerPaperSize() const {
    return textOr(_preferences->value(key::kPrinterPaperSize), "80mm");
}

QString StorageService::printerDarkness() const {
    return textOr(_preferences->value(key::kPrinterDarkness), "normal");
}

QString StorageService::deviceRole() const {
    return textOr(_preferences->value(key::kDeviceRole), "pos");
}

// An empty stored text counts as present here and is returned; only an absent or non-text value
// falls back to the device settings.
QString StorageService::printerLang() const {
    if (auto lang = textOf(_preferences->value(key::kPrinterLang))) return *lang;
    return QString::fromStdString(deviceSettings().language);
}

// Clamped on reading too, because the preferences may hold a value that did not pass through
// savePrinterContentScale.
double StorageService::printerContentScale() const {
    const auto stored = numberOf(_preferences->value(key::kPrinterContentScale));
    return stored ? clampScale(*stored) : kMaxContentScale;
}

// Margins have no range of their own; an absent or unreadable one is 0.
double StorageService::printerMarginLeft() const {
    return numberOf(_preferences->value(key::kPrinterMarginLeft)).value_or(0.0);
}

double StorageService::printerMarginRight() const {
    return numberOf(_preferences->value(key::kPrinterMarginRight)).value_or(0.0);
}

bool StorageService::printerDevPreview() const {
    const Json &stored = _preferences->value(key::kPrinterDevPreview);
    // Only a real JSON true switches the preview on; the text "true" or the number 1 reads as off.
    return stored.is_boolean() && stored.get<bool>();
}

int StorageService::pendingInvoices() const {
    const Json &stored = _preferences->value(key::kPendingInvoices);
    if (!stored.is_number()) return 0;
    // The clamp runs in 64 bits before the cast, so the value always fits an int: -3 becomes 0 and
    // 5000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(asInt(stored), 0, std::numeric_limits<int>::max()));
}

// The address decides; a printer saved with a name but an empty address does not count.
bool StorageService::hasPrinter() const {
    const auto address = printerAddress();
    return address && !address->isEmpty();
}

// Takes the subdomain through subdomain(), so text that breaks the subdomain rule never becomes
// part of the URL.
std::optional<QString> StorageService::v2BaseUrl() const {
    const auto sub = subdomain();
    if (!sub) return std::nullopt;
    return ApiConfig::v2BaseUrl(*sub);
}

std::optional<AppSession> StorageService::appSession() const {
    const auto object = storedObject(_preferences->value(key::kAppSession));
    if (!object) return std::nullopt;
    return AppSession::fromJson(*object);  // lenient: never fails on a JSON object
}

// Computes the tag anew from the stored text on each call and compares it with the stored tag. A
// missing profile, key or tag gives false, so false alone does not tell an absent profile from an
// altered one; hasUntrustedCashier makes that distinction.
bool StorageService::_cashierTrusted() const {
    const Json &stored = _preferences->value(key::kCashier);
    const Json &tag = _preferences->value(key::kCashierTag);
    if (stored.is_null() || _cashierKey.isEmpty() || !tag.is_string()) return false;
    return sameText(cashierTag(_cashierKey, storedText(stored)), tag.get<std::string>());
}

// The tag is checked before the text is decoded. A profile with a matching tag that still cannot
// be decoded also gives none, although hasUntrustedCashier is then false.
std::optional<Cashier> StorageService::cashier() const {
    if (!_cashierTrusted()) return std::nullopt;
    return storedRecord<Cashier>(_preferences->value(key::kCashier));
}

// False both when no profile is stored and when the tag matches. It is also true when the key
// could not be loaded in create(), even if nobody changed the profile.
bool StorageService::hasUntrustedCashier() const {
    return _preferences->contains(key::kCashier) && !_cashierTrusted();
}

std::optional<StoreConfig> StorageService::cachedStoreConfig() const {
    return storedRecord<StoreConfig>(_preferences->value(key::kStoreConfig));
}

// Falls back to a default record, so saveLanguage and saveThemeMode work without a cache; they
// then store the defaults with their one change.
DeviceSettings StorageService::deviceSettings() const {
    return storedRecord<DeviceSettings>(_preferences->value(key::kDeviceSettings))
        .value_or(DeviceSettings{});
}

Json StorageService::pendingDeviceChanges() const {
    return storedObject(_preferences->value(key::kPendingDeviceChanges)).value_or(Json::object());
}

// The key shares one namespace with the fixed names above: "ui_language" gives the same value as
// uiLanguage().
std::optional<QString> StorageService::prefString(const QString &key) const {
    return textOf(_preferences->value(utf8(key)));
}

// ---- writes ---------------------------------------------------------------------------------

QCoro::Task<void> StorageService::saveAccount(QString baseUrl, QString subdomain) {
    // Checked ahead of both writes, so a refused subdomain leaves the stored account as it was.
    if (!Validators::isValidSubdomain(subdomain)) {
        throw std::invalid_argument("not a valid account subdomain: " + utf8(subdomain));
    }
    co_await _preferences->set(key::kSubdomain, utf8(subdomain));
    co_await _preferences->set(key::kBaseUrl, utf8(baseUrl));
}

// Not a coroutine: the session becomes text before the call returns, so the caller's object need
// not live until the task is done. The other record writers work the same way.
QCoro::Task<void> StorageService::saveAppSession(const AppSession &session) {
    return _preferences->set(key::kAppSession, session.toJson().dump());
}

QCoro::Task<void> StorageService::saveCashier(const Cashier &cashier) {
    // Passes the text by value, as _saveCashierText can suspend and a reference to the caller's
    // profile might be gone when it resumes.
    return _saveCashierText(cashier.toJson().dump());
}

QCoro::Task<void> StorageService::_saveCashierText(std::string text) {
    if (_cashierKey.isEmpty()) {
        QByteArray fresh(32, Qt::Uninitialized);
        // The array starts uninitialized, so each of its 32 bytes is filled from the system's
        // random source before use.
        QRandomGenerator::system()->generate(fresh.begin(), fresh.end());
        const QString name = QString::fromLatin1(key::kCashierKey);
        const QString encoded = QString::fromLatin1(fresh.toBase64());
        // The key is adopted only after the secure store has taken it. If the write throws,
        // _cashierKey stays empty, no profile is stored and the next save tries again; adopting it
        // first could produce tags that no later run can check.
        co_await _secure->write(name, encoded);
        _cashierKey = fresh;
    }
    const std::string tag = cashierTag(_cashierKey, text);
    // Profile first, then tag. Between the two writes a changed profile has no matching tag, so
    // cashier() gives none until the second one lands.
    co_await _preferences->set(key::kCashier, text);
    co_await _preferences->set(key::kCashierTag, tag);
}

QCoro::Task<void> StorageService::saveStoreConfig(const StoreConfig &config) {
    return _preferences->set(key::kStoreConfig, config.toJson().dump());
}

QCoro::Task<void> StorageService::saveDeviceSettings(const DeviceSettings &settings) {
    return _preferences->set(key::kDeviceSettings, settings.toJson().dump());
}

QCoro::Task<void> StorageService::saveRememberedUsername(QString name) {
    return _preferences->set(key::kRememberedUsername, utf8(name));
}

QCoro::Task<void> StorageService::saveUiLanguage(QString code) {
    return _preferences->set(key::kUiLanguage, utf8(code));
}

QCoro::Task<void> StorageService::savePrinterLang(QString code) {
    return _preferences->set(key::kPrinterLang, utf8(code));
}

QCoro::Task<void> StorageService::savePrinterPaperSize(QString size) {
    return _preferences->set(key::kPrinterPaperSize, utf8(size));
}

QCoro::Task<void> StorageService::savePrinterDarkness(QString name) {
    return _preferences->set(key::kPrinterDarkness, utf8(name));
}

QCoro::Task<void> StorageService::savePrinterDevPreview(bool on) {
    return _preferences->set(key::kPrinterDevPreview, on);
}

QCoro::Task<void> StorageService::saveDeviceRole(std::optional<QString> role) {
    // An absent role is expressed by removing the name, which brings deviceRole() back to its
    // default.
    if (!role || role->isEmpty()) return _preferences->remove(key::kDeviceRole);
    return _preferences->set(key::kDeviceRole, utf8(*role));
}

// Touches the cached device settings only; the "ui_language" preference is separate and belongs to
// saveUiLanguage. printerLang() follows this value while no printer language is stored.
QCoro::Task<void> StorageService::saveLanguage(QString code) {
    // Read, change and write without yielding in between, so no concurrent change is lost.
    Json patch = Json::object();
    patch["language"] = utf8(code);
    return saveDeviceSettings(deviceSettings().applyPatch(patch));
}

QCoro::Task<void> StorageService::saveThemeMode(ThemeMode mode) {
    Json patch = Json::object();
    patch["theme"] = mode == ThemeMode::Dark ? "dark" : "light";
    // Reads and writes back in one expression without an await between, for the same reason as
    // saveLanguage.
    return saveDeviceSettings(deviceSettings().applyPatch(patch));
}

// All three parameters are QString, so swapping the address and the name compiles without a
// warning.
QCoro::Task<void> StorageService::savePrinter(QString address, QString name, QString type) {
    co_await _preferences->set(key::kPrinterName, utf8(name));
    co_await _preferences->set(key::kPrinterAddress, utf8(address));
    co_await _preferences->set(key::kPrinterType, utf8(type));
}

QCoro::Task<void> StorageService::savePrinterContentScale(double percent) {
    // NaN has to be stopped before the clamp, whose comparisons are all false for it and would let
    // it through. Infinities are accepted and end up at 50 or 100.
    if (std::isnan(percent)) throw std::invalid_argument("content scale is not a number");
    co_await _preferences->set(key::kPrinterContentScale, clampScale(percent));
}

QCoro::Task<void> StorageService::savePrinterMargins(double left, double right) {
    // JSON has no form for NaN or infinity; the library writes them as null, which would read back
    // as margin 0. Both sides are tested before either is written.
    if (!std::isfinite(left) || !std::isfinite(right)) {
        throw std::invalid_argument("printer margins must be finite numbers");
    }
    co_await _preferences->set(key::kPrinterMarginRight, right);
    co_await _preferences->set(key::kPrinterMarginLeft, left);
}

QCoro::Task<void> StorageService::saveSyncResult(QString time, std::optional<int> pending) {
    const auto parsed = parseIsoDateTime(time);
    if (!parsed) throw std::invalid_argument("not an ISO-8601 time: " + utf8(time));
    co_await saveSyncResult(*parsed, pending);
}

QCoro::Task<void> StorageService::saveSyncResult(QDateTime time, std::optional<int> pending) {
    // Formatting an invalid time gives an empty string, so it must be refused before the write.
    if (!time.isValid()) throw std::invalid_argument("the sync time is not valid");
    // One form for every writer: UTC ending in "Z"; screens convert it for display.
    co_await _preferences->set(key::kLastSyncAt, utf8(formatUtc(time)));
    // Without a count the stored one stays; a count of 0 is written and resets it.
    if (pending) co_await _preferences->set(key::kPendingInvoices, *pending);
}

QCoro::Task<void> StorageService::mergePendingDeviceChanges(Json patch) {
    if (!patch.is_object()) throw std::invalid_argument("device changes must be a JSON object");
    Json pending = pendingDeviceChanges();
    // Merges top-level names only, and the newer value wins: {"language":"en","theme":"dark"} with
    // {"theme":"light"} gives {"language":"en","theme":"light"}. A nested object is replaced
    // whole, and null is stored as a value instead of removing the name.
    for (auto &[name, value] : patch.items()) pending[name] = value;
    co_await _preferences->set(key::kPendingDeviceChanges, pending.dump());
}

// Returns the stored identifier when there is one, so the device keeps it across calls and starts.
// An empty stored text counts as absent and is replaced.
QCoro::Task<QString> StorageService::getOrCreateDeviceUuid() {
    if (auto stored = textOf(_preferences->value(key::kDeviceUuid)); stored && !stored->isEmpty())
        co_return std::move(*stored);
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The in-memory copy changes at once, so a second call made while this write is still pending
    // finds the same identifier.
    co_await _preferences->set(key::kDeviceUuid, utf8(uuid));
    co_return uuid;
}

QCoro::Task<void> StorageService::savePrefString(QString key, QString value) {
    return _preferences->set(utf8(key), utf8(value));
}

// ---- removals -------------------------------------------------------------------------------

QCoro::Task<void> StorageService::clearAppSession() {
    return _preferences->remove(key::kAppSession);
}

QCoro::Task<void> StorageService::clearCashier() {
    // The profile goes first: a tag left alone is ignored, whereas a profile left without its tag
    // would be reported by hasUntrustedCashier.
    co_await _preferences->remove(key::kCashier);
    co_await _preferences->remove(key::kCashierTag);
}

QCoro::Task<void> StorageService::clearRememberedUsername() {
    return _preferences->remove(key::kRememberedUsername);
}

QCoro::Task<void> StorageService::clearPendingDeviceChanges() {
    return _preferences->remove(key::kPendingDeviceChanges);
}

QCoro::Task<void> StorageService::removePref(QString key) {
    return _preferences->remove(utf8(key));
}

// Removes what belongs to the account, in both stores. The printer settings, device UUID, device
// role and UI language are not in the table and so carry over to the next account.
QCoro::Task<void> StorageService::clearForAccountChange() {
    static constexpr const char *kAccountKeys[] = {
        key::kSubdomain,       key::kBaseUrl,         key::kCashier,  key::kCashierTag,
        key::kAppSession,      key::kRememberedUsername, key::kStoreConfig,
        key::kDeviceSettings,  key::kPendingDeviceChanges, key::kLastSyncAt,
        key::kPendingInvoices,
    };
    // The subdomain is the first entry, so v2BaseUrl() already gives none while the remaining
    // values are being removed.
    for (const char *name : kAccountKeys) co_await _preferences->remove(name);
    co_await _secure->remove(QString::fromLatin1(key::kDeviceToken));
    co_await _secure->remove(QString::fromLatin1(key::kCashierToken));
}

// ---- secure store ---------------------------------------------------------------------------

bool StorageService::secretsPersist() const { return _secure->persistent(); }

// While the store persists, this returns false without using up the notice. The flag lives in
// memory only, so a new run can give the notice again.
bool StorageService::takeSecretsNotice() {
    if (_secure->persistent() || _secretsNoticeGiven) return false;
    _secretsNoticeGiven = true;
    return true;
}

// Asks the secure store on each call; unlike the cashier key, the tokens are not kept in the
// service.
QCoro::Task<std::optional<QString>> StorageService::deviceToken() {
    return _secure->read(QString::fromLatin1(key::kDeviceToken));
}

QCoro::Task<std::optional<QString>> StorageService::cashierToken() {
    return _secure->read(QString::fromLatin1(key::kCashierToken));
}

QCoro::Task<void> StorageService::saveDeviceToken(QString token) {
    return _secure->write(QString::fromLatin1(key::kDeviceToken), token);
}

QCoro::Task<void> StorageService::saveCashierToken(QString token) {
    return _secure->write(QString::fromLatin1(key::kCashierToken), token);
}

// Callers need not check for a token first, since the SecureStore contract accepts removing an
// absent key.
QCoro::Task<void> StorageService::clearDeviceToken() {
    return _secure->remove(QString::fromLatin1(key::kDeviceToken));
}

QCoro::Task<void> StorageService::clearCashierToken() {
    return _secure->remove(QString::fromLatin1(key::kCashierToken));
}

}  // namespace kelu
