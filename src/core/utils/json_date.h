// The lenient date reader of the JSON models (beside the readers of json_utils.h).
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <optional>

namespace kelu {

// Text: an ISO-8601 date or date-time (UTC when it carries a zone, local otherwise); an integer:
// its text form read the same way; anything else, or a text that does not parse, none.
std::optional<QDateTime> asDate(const Json &value);

}  // namespace kelu
