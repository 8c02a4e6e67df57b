// One change notice for the screens: an event's type, payload and sequence number. The engine
// gives one for each event it publishes; the gateways hand them on to the screens.
#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace kelu {

struct RstChange {
    QString type;
    nlohmann::ordered_json payload;
    std::int64_t seq = 0;
};

}  // namespace kelu
Q_DECLARE_METATYPE(kelu::RstChange)
