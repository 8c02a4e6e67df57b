// J: the lenient readers of every restaurant value that arrives as decoded JSON (command
// payloads, the cloud's configuration, stored JSON columns): the Qt-free readers of the domain
// and the date reader. None of them fails: a value of an unexpected kind gives the default,
// none, or an empty collection.
#pragma once

#include "restaurant/domain/rst_json_readers.h"

#include <QDateTime>

#include <optional>

namespace kelu {

struct J : RstJsonReaders {
    // An ISO-8601 date or date-time text: UTC with a zone designator, local time without.
    static std::optional<QDateTime> dateOrNull(const Json &value);
};

}  // namespace kelu
