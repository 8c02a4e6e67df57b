// What the back office's endpoints of the tenant API stand-in share: the query's values, the
// page a list request asks for in its envelope, a 422 refusal under one body key, and the
// write that runs once per idempotency key.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <functional>
#include <string>
#include <vector>

namespace kelu::erp_routes {

extern const QString kBase;  // "/api/v2/"

std::string queryText(const StandInRequest &request, const char *key);
// A positive whole number of the query, else the fallback.
int queryNumber(const StandInRequest &request, const char *key, int fallback);
// Whether the record's text under the key holds the needle.
bool contains(const Json &record, const char *key, const std::string &needle);
// The page the request asks for ("page", "per_page"), in the envelope with its pagination.
StandInReply paged(const std::vector<Json> &rows, const StandInRequest &request, int perPageFallback);
// 422 with one field error.
StandInReply refused(const char *key, const char *message);
StandInReply notFound();
// Runs a write once per idempotency key: a key answered before gets its first answer again.
// The store's loseNextAnswer drops the answer of the write after it was done, and its
// failAfterNextWrite (or failAfterNextWriteTo, for a path's end) answers the write it did with a
// server failure.
StandInReply once(ErpStore &store, const StandInRequest &request, const std::function<StandInReply()> &write);
// A one-page PDF that writes the line given, as the server's print endpoints answer.
StandInReply onePagePdf(const QByteArray &line);

}  // namespace kelu::erp_routes
