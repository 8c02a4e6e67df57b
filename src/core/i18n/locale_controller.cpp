#include "core/i18n/locale_controller.h"

#include "core/i18n/current_language_code.h"
#include "core/i18n/ui_language.h"
#include "core/l10n/text_table.h"
#include "core/services/storage_service.h"

#include <nlohmann/json.hpp>

namespace kelu {

namespace {

// Applies a language everywhere it shows, in an order where no frame or request sees a new
// text table with the old code: texts, code, then the application's direction and locale.
void switchTo(AppLanguage language) {
    TextTable::use(language);
    setCurrentLanguageCode(language.code());
    applyUiLanguage(language);
}

}  // namespace

LocaleController::LocaleController(StorageService &storage, QLocale systemLocale, QObject *parent)
    : Observable<AppLanguage>(initialLanguage(storage, systemLocale), parent), _storage(storage) {
    switchTo(value());
}

AppLanguage LocaleController::initialLanguage(const StorageService &storage,
                                              const QLocale &systemLocale) {
    if (const std::optional<QString> stored = storage.uiLanguage()) {
        return AppLanguage::fromCode(*stored);
    }
    // The toolkit reports current codes ("iw" arrives as "he"), which fromCode maps to Arabic.
    return AppLanguage::fromCode(QLocale::languageToCode(systemLocale.language()));
}

QCoro::Task<void> LocaleController::setLanguage(AppLanguage language) {
    if (language == value()) co_return;
    switchTo(language);
    setValue(language);
    const QString code = language.code();
    co_await _storage.saveUiLanguage(code);
    co_await _storage.saveLanguage(code);
    // The device's settings on the server learn the choice at their next read, which would
    // otherwise bring the server's older language back.
    nlohmann::ordered_json change = nlohmann::ordered_json::object();
    change["language"] = code.toStdString();
    co_await _storage.mergePendingDeviceChanges(std::move(change));
}

}  // namespace kelu
