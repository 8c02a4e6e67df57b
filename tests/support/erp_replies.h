// The back-office stand-in's replies shared by its modules: a body refused with one field's
// error (422), and a write done once per "Idempotency-Key" (a key answered before gets its first
// answer again and changes nothing; the store's lost-answer control drops the connection after
// the write).
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <functional>

namespace kelu {

inline StandInReply refused(const char *key, const char *message) {
    Json errors = Json::object();
    errors[key] = Json::array({message});
    return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("البيانات المدخلة غير صالحة"),
                               Json::object(), errors);
}

// Runs a write once per idempotency key: a key answered before gets its first answer again.
inline StandInReply once(ErpStore &store, const StandInRequest &request, const std::function<StandInReply()> &write) {
    const std::string key = request.header("idempotency-key").value_or(QByteArray()).toStdString();
    if (!key.empty()) {
        if (const auto kept = store.answered.find(key); kept != store.answered.end()) {
            return StandInReply::ok(kept->second.data, kept->second.status);
        }
    }
    StandInReply reply = write();
    if (!key.empty() && reply.status >= 200 && reply.status < 300) {
        const Json body = Json::parse(reply.body.toStdString(), nullptr, false);
        store.answered[key] = ErpStore::Kept{reply.status, jsonField(body, "data")};
    }
    if (store.loseNextAnswer) {
        store.loseNextAnswer = false;
        return StandInReply::dropped(StandInReply::Drop::Close);
    }
    return reply;
}

}  // namespace kelu
