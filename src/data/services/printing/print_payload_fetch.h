// The server's print payload of one document: its variables and, maybe, its print definition.
#pragma once

#include "base/json/json_utils.h"

#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace kelu {

class V2Api;


// GET "/pos/print/<kind>/<id>" with "paper" and "lang" as a device request. None when there is
// no client or tenant address yet, the request fails, its data is no object, or no answer came
// within `timeout` (a late answer is dropped).
QCoro::Task<std::optional<Json>> fetchPrintPayload(std::shared_ptr<V2Api> api, QString kind, qint64 systemId,
                                                   QString paper, QString lang,
                                                   std::chrono::milliseconds timeout = std::chrono::seconds(6));

}  // namespace kelu
