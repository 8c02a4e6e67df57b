// ApiResponse: one HTTP reply as ApiClient returns it, whatever its status below 500.
#pragma once

#include "base/json/json_utils.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <optional>

namespace kelu {

struct ApiResponse {
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The body: decoded JSON when the reply is JSON; the raw text as a JSON string otherwise;
    // null when the reply has no body.
    Json body;
    bool bodyIsJson = false;
    // The body's bytes as received (what getBytes is for).
    QByteArray bytes;

    // The value of a header (name in any case), or none when absent.
    std::optional<QByteArray> header(QByteArrayView name) const {
        for (const auto &[key, value] : headers) {
            if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0) return value;
        }
        return std::nullopt;
    }
};

}  // namespace kelu
