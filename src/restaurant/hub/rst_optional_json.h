// Optional values to JSON (none is null) and a JSON text back to an optional QString.
#pragma once

#include "base/json/json_utils.h"
#include "restaurant/data/rst_json.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

inline Json optText(const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(); }
inline Json optInt(const std::optional<std::int64_t> &v) { return v ? Json(*v) : Json(); }
inline std::optional<QString> qText(const Json &v) {
    auto t = J::stringOrNull(v);
    return t ? std::optional<QString>(QString::fromStdString(*t)) : std::nullopt;
}

}  // namespace kelu
