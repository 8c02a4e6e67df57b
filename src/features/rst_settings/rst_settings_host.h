// RstSettingsHost: what a tab of the restaurant settings screen gets from the screen, made anew
// at every build while the setup data exists: the screen's parts, its text table, a REST access,
// the setup data (the same object until the next successful load, so a section tells a reload by
// its identity) and the screen's silent reload.
#pragma once

#include "features/rst_settings/rst_settings_api.h"
#include "features/rst_settings/rst_settings_deps.h"
#include "features/rst_settings/rst_settings_strings.h"
#include "restaurant/rst_call_results.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace kelu {

struct RstSettingsHost {
    using Json = nlohmann::ordered_json;

    RstSettingsDeps deps;
    const RstSettingsStrings *strings = nullptr;
    std::shared_ptr<RstSettingsApi> api;
    std::shared_ptr<const Json> setup;
    std::function<QCoro::Task<void>()> onReload;

    const RstSettingsStrings &t() const { return *strings; }
    QString text(const char *key) const { return (*strings)[QString::fromLatin1(key)]; }
    Json settings() const;
    std::vector<RstSetupArea> areas() const;
    Json stations() const;
    // The app's language code ("ar", "en", "he").
    static QString language();

    // After a successful change: the configuration pull (its outcome not looked at), the silent
    // reload, then "saved" while the section is still there when `toast`.
    QCoro::Task<void> afterSave(QWidget *context, bool toast = true) const;
    // Whether the result is successful; otherwise its failure's words (settingsFailureText) in red
    // while the section is still there.
    bool check(QWidget *context, const RstApiResult &result) const;
    // The confirmation dialog: the action as title and destructive confirm button, "cancel".
    QCoro::Task<bool> confirm(QWidget *context, QString message, QString action) const;
};

}  // namespace kelu
