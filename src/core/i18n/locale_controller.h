// LocaleController: the current interface language, one for the whole run. It switches the
// text table, the process-wide language code and the application's layout direction and
// locale, and remembers the choice in the preferences ("ui_language" and the cached device
// settings' "language", with the change pending for the server's copy of those settings).
#pragma once

#include "core/i18n/app_language.h"
#include "core/utils/observable.h"

#include <QCoro/QCoroTask>
#include <QLocale>

namespace kelu {

class StorageService;

class LocaleController : public Observable<AppLanguage> {
public:
    // Reads the stored choice synchronously; ready when it returns. systemLocale stands for the
    // platform's current locale, consulted when nothing is stored. Nothing is written here.
    explicit LocaleController(StorageService &storage, QLocale systemLocale = QLocale::system(),
                              QObject *parent = nullptr);

    // The stored choice, else the system's language; any code the program does not offer
    // gives Arabic.
    static AppLanguage initialLanguage(const StorageService &storage, const QLocale &systemLocale);

    // The locale of the current language's code.
    QLocale locale() const { return value().locale(); }

    // Switches at once (texts, language code, layout, then the listeners), then persists the
    // choice; completes after both writes. The current language again is a no-op that writes
    // nothing. A failed write fails the task; the interface stays switched for this run.
    QCoro::Task<void> setLanguage(AppLanguage language);

private:
    StorageService &_storage;
};

}  // namespace kelu
