#include "support/erp_route_support.h"


#include <algorithm>

namespace kelu::erp_routes {

const QString kBase = QStringLiteral("/api/v2/");

std::string queryText(const StandInRequest &request, const char *key) {
    return request.queryValue(QString::fromLatin1(key)).toStdString();
}

int queryNumber(const StandInRequest &request, const char *key, int fallback) {
    bool ok = false;
    const int value = QString::fromStdString(queryText(request, key)).toInt(&ok);
    // Missing text, non-numbers, zero and negatives all give the fallback, which must be positive
    // where it serves as a page size, since paged() divides by it.
    return ok && value > 0 ? value : fallback;
}

// Case counts, and an empty needle matches every record.
bool contains(const Json &record, const char *key, const std::string &needle) {
    return asString(jsonField(record, key)).find(needle) != std::string::npos;
}

StandInReply paged(const std::vector<Json> &rows, const StandInRequest &request, int perPageFallback) {
    const int perPage = queryNumber(request, "per_page", perPageFallback);
    const int total = static_cast<int>(rows.size());
    // Rounds up: 41 rows at 20 a page make 3 pages. An empty list still has one page.
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    const int page = queryNumber(request, "page", 1);
    Json data = Json::array();
    // A page past the end gives empty data with the true total.
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) data.push_back(rows[static_cast<std::size_t>(i)]);
    return StandInReply::page(data, page, perPage, total, lastPage);
}

StandInReply refused(const char *key, const char *message) {
    Json errors = Json::object();
    errors[key] = Json::array({message});
    return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("البيانات المدخلة غير صالحة"),
                               Json::object(), errors);
}

StandInReply notFound() {
    return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("السجل غير موجود"));
}

StandInReply once(ErpStore &store, const StandInRequest &request, const std::function<StandInReply()> &write) {
    const std::string key = request.header("idempotency-key").value_or(QByteArray()).toStdString();
    if (!key.empty()) {
        // A repeated key gets the kept data and status without running the write again.
        if (const auto kept = store.answered.find(key); kept != store.answered.end()) {
            return StandInReply::ok(kept->second.data, kept->second.status);
        }
    }
    StandInReply reply = write();
    // Only successes are kept, so a refused write can be tried again under the same key.
    if (!key.empty() && reply.status >= 200 && reply.status < 300) {
        const Json body = Json::parse(reply.body.toStdString(), nullptr, false);
        store.answered[key] = ErpStore::Kept{reply.status, jsonField(body, "data")};
    }
    // These switches come after the answer is kept, so a retry with the same key receives the
    // result of the write whose reply was lost. Each switch works once.
    if (store.loseNextAnswer) {
        store.loseNextAnswer = false;
        return StandInReply::dropped(StandInReply::Drop::Close);
    }
    // The path is matched by its ending, and writes to other paths leave the switch set.
    const bool failThisOne = store.failAfterNextWriteTo &&
                             request.path.endsWith(QString::fromStdString(*store.failAfterNextWriteTo));
    if (failThisOne) store.failAfterNextWriteTo.reset();
    if (store.failAfterNextWrite || failThisOne) {
        store.failAfterNextWrite = false;
        return StandInReply::error(503, QStringLiteral("ERR_UNAVAILABLE"), QStringLiteral("الخادم غير متاح"));
    }
    return reply;
}

StandInReply onePagePdf(const QByteArray &line) {
    QByteArray pdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                     "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                     "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R"
                     "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n";
    // The text goes in unescaped, so the caller must escape parentheses and backslashes.
    const QByteArray stream = "BT /F1 12 Tf 40 800 Td (" + line + ") Tj ET";
    pdf += "4 0 obj<</Length " + QByteArray::number(stream.size()) + ">>stream\n" + stream + "\nendstream endobj\n";
    pdf += "5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
    return StandInReply::raw(200, pdf, "application/pdf");
}

}  // namespace kelu::erp_routes
