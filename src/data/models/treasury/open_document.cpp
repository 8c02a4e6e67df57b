/*
 * Maps an open document to and from JSON through a single member list.
 */
#include "data/models/treasury/open_document.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// targetType and targetId name the document only as a pair; SettlementInput sends them under the
// same two keys, so the spellings must stay equal.
#define KELU_REST_OPEN_DOCUMENT_FIELDS(F) \
    F(targetType,   "target_type")    \
    F(targetId,     "target_id")      \
    F(number,       "number")         \
    F(documentDate, "document_date")  \
    F(dueDate,      "due_date")       \
    F(currency,     "currency")       \
    F(grandTotal,   "grand_total")    \
    F(remaining,    "remaining")

KELU_REST_JSON(OpenDocument, KELU_REST_OPEN_DOCUMENT_FIELDS)

}  // namespace rest

}  // namespace kelu
