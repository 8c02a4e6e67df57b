#include "data/models/updates/app_update_info.h"

#include "data/models/model_fields.h"

#include <QUrl>

namespace kelu {

namespace rest {

namespace {

// None only for a null: an empty text stays a text.
struct TextUnlessNull {
    static void read(const Json &object, const char *key, std::optional<QString> &out) {
        const Json &value = jsonField(object, key);
        if (value.is_null()) out.reset();
        else out = QString::fromStdString(asString(value));
    }
};

}  // namespace

#define KELU_REST_APP_UPDATE_INFO_FIELDS(F)   \
    F(installed, "installed")                 \
    F(latest,    "latest")                    \
    F(url,       "url", TextUnlessNull)       \
    F(storeUrl,  "store_url", TextUnlessNull) \
    F(notes,     "notes", TextUnlessNull)     \
    F(mandatory, "mandatory", fields::TrueOnly)

KELU_REST_FROM_JSON(AppUpdateInfo, KELU_REST_APP_UPDATE_INFO_FIELDS)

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
