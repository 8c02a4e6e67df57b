/*
 * Gives the settings tabs their readings of the shared setup data and the steps around a change:
 * asking first, judging the reply, refreshing afterwards. The readers build new values at each
 * call and give empty ones without a setup, so a section may edit what it gets without touching
 * the shared data.
 */
#include "features/rst_settings/rst_settings_host.h"

#include "base/json/json_utils.h"
#include "features/rst_settings/rst_settings_failure_text.h"
#include "core/l10n/text_table.h"
#include "presentation/kit/confirm_action.h"
#include "restaurant/domain/rst_json_readers.h"
#include "rst_kit/rst_run.h"

namespace kelu {

using Json = nlohmann::ordered_json;

Json RstSettingsHost::settings() const { return setup ? RstJsonReaders::map(jsonField(*setup, "settings")) : Json::object(); }

std::vector<RstSetupArea> RstSettingsHost::areas() const {
    return setup ? RstSetupArea::listOf(jsonField(*setup, "areas")) : std::vector<RstSetupArea>();
}

Json RstSettingsHost::stations() const {
    return setup ? RstJsonReaders::mapList(jsonField(*setup, "stations")) : Json::array();
}

QString RstSettingsHost::language() {
    switch (TextTable::current()) {
    case AppLanguage::en: return QStringLiteral("en");
    case AppLanguage::he: return QStringLiteral("he");
    case AppLanguage::ar: break;
    }
    return QStringLiteral("ar");
}

QCoro::Task<void> RstSettingsHost::afterSave(QWidget *contextWidget, bool toast) const {
    // The callbacks and the text are copied before the first wait, because the reload hands the
    // section a new host and this one may be gone by then. The QPointer turns null if the widget
    // is destroyed meanwhile.
    QPointer<QWidget> context = contextWidget;
    const std::function<QCoro::Task<void>()> refresh = deps.refreshConfig;
    const std::function<QCoro::Task<void>()> reload = onReload;
    const QString saved = text("saved");
    if (refresh) {
        QCoro::Task<void> pulling = refresh();
        co_await std::move(pulling);
    }
    if (reload) {
        QCoro::Task<void> reloading = reload();
        co_await std::move(reloading);
    }
    if (toast && context) showRstMessage(context, saved);
}

bool RstSettingsHost::check(QWidget *context, const RstApiResult &result) const {
    if (result.ok()) return true;
    // A missing widget only drops the message; the answer is still false. `strings` must be set
    // before this is called.
    if (context) {
        showRstMessage(context, settingsFailureText(result.failure, *strings), true);
    }
    return false;
}

QCoro::Task<bool> RstSettingsHost::confirm(QWidget *context, QString message, QString action) const {
    ConfirmOptions options;
    options.cancelLabel = text("cancel");
    // The label is copied here before `action` is moved into the call below as the title.
    options.confirmLabel = action;
    options.destructive = true;
    QCoro::Task<bool> asking = confirmAction(context, std::move(message), std::move(action), std::move(options));
    co_return co_await std::move(asking);
}

}  // namespace kelu
