#include "data/models/updates/app_update_info.h"

#include <QUrl>

namespace kelu {

namespace rest {

namespace {

std::optional<QString> textOrNull(const Json &value) {
    if (value.is_null()) return std::nullopt;
    return QString::fromStdString(asString(value));
}

}  // namespace

AppUpdateInfo AppUpdateInfo::fromJson(const Json &json) {
    AppUpdateInfo info;
    info.installed = QString::fromStdString(asString(jsonField(json, "installed")));
    info.latest = QString::fromStdString(asString(jsonField(json, "latest")));
    info.url = textOrNull(jsonField(json, "url"));
    info.storeUrl = textOrNull(jsonField(json, "store_url"));
    info.notes = textOrNull(jsonField(json, "notes"));
    const Json &mandatory = jsonField(json, "mandatory");
    info.mandatory = mandatory.is_boolean() && mandatory.get<bool>();
    return info;
}

std::optional<QString> AppUpdateInfo::downloadUrl() const {
    QString chosen;
    if (storeUrl && !storeUrl->trimmed().isEmpty()) chosen = storeUrl->trimmed();
    else if (url && !url->trimmed().isEmpty()) chosen = url->trimmed();
    if (chosen.isEmpty()) return std::nullopt;
    // The address comes from outside: the browser is sent only to a plain https address.
    const QUrl address(chosen, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QStringLiteral("https") ||
        address.host().isEmpty() || !address.userInfo().isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

}  // namespace rest

}  // namespace kelu
