// A newer version of the program that the vendor's web service offers.
#pragma once

#include "base/json/json_utils.h"

#include <QString>

#include <optional>

namespace kelu {

namespace rest {

struct AppUpdateInfo {
    QString installed;
    QString latest;
    std::optional<QString> url;
    std::optional<QString> storeUrl;
    std::optional<QString> notes;
    bool mandatory = false;  // true only for the JSON value true

    static AppUpdateInfo fromJson(const Json &json);

    // Where the update prompt may send the user: the store URL trimmed when not empty, else the
    // URL trimmed when not empty, and only when that address is an https address with a host;
    // none otherwise.
    std::optional<QString> downloadUrl() const;
};

}  // namespace rest

}  // namespace kelu
