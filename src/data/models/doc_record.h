// DocRecord: what every back-office document of the trade and the stock holds first: its id,
// number, status and date, and its member list, which a document's own list starts with (the
// keys "id", "number", "status", "document_date", in that order).
#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct DocRecord {
    std::int64_t id = 0;
    std::string number;
    // "draft", "posted", "cancelled" (or "closed", for the stock documents).
    std::string status = "draft";
    std::optional<QDateTime> documentDate;

    bool isDraft() const { return status == "draft"; }
    bool isPosted() const { return status == "posted"; }
    bool isCancelled() const { return status == "cancelled"; }

    bool operator==(const DocRecord &) const = default;
};

#define KELU_REST_DOC_RECORD_FIELDS(F) \
    F(id,           "id")             \
    F(number,       "number")         \
    F(status,       "status")         \
    F(documentDate, "document_date")

}  // namespace rest

}  // namespace kelu
