// The pieces the back office's stand-in endpoints answer with: the query's values, one page of
// a list in its envelope, a body refused under one field (422), and a write done once per
// idempotency key (a key answered before gets its first answer again; a lost answer on
// request of the store's test control).
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kelu {

inline const QString kErpBase = QStringLiteral("/api/v2/");

std::string queryText(const StandInRequest &request, const char *key);
int queryNumber(const StandInRequest &request, const char *key, int fallback);
// Whether a record's text under the key holds the needle.
bool contains(const Json &record, const char *key, const std::string &needle);
// The page the request asks for, in the envelope with its pagination.
StandInReply paged(const std::vector<Json> &rows, const StandInRequest &request, int perPageFallback);
StandInReply refused(const char *key, const char *message);
StandInReply once(ErpStore &store, const StandInRequest &request, const std::function<StandInReply()> &write);
// 404 for a record that is not there.
StandInReply notFound();

}  // namespace kelu
