/*
 * Opens, closes and reads cash shifts through the server's POS endpoints, keeping no shift of its
 * own between calls. Opening and closing send a single action through _send(), which looks at the
 * answer only for a rejection; the resulting shift is then read back with a separate request. Each
 * session object from the server passes through shiftJsonOf() and summaryJsonOf(), which rename or
 * pick its fields for the models. Request failures reach the caller as exceptions, apart from the
 * two status codes byId() handles.
 */
#include "data/services/shift_service.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/shift_texts.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"

namespace kelu {

namespace {

const char *const kShiftNotFound = "الوردية غير موجودة";

// Amounts go out as the shortest text that reads back the same, always with a fraction.
std::string amountText(double value) { return shortestDoubleText(value); }

bool isOpenStatus(const Json &session) {
    // Only the exact text "open" counts; a missing status or any other value makes the shift
    // closed.
    const Json &status = jsonField(session, "status");
    return status.is_string() && status.get<std::string>() == "open";
}

// The first result the server rejected, read as an object; none without one.
std::optional<Json> rejectedResult(const Json &data) {
    const Json &results = jsonField(data, "results");
    // An answer without a results list holds no rejection, so _send() takes it as accepted.
    if (!results.is_array()) return std::nullopt;
    for (const Json &element : results) {
        const Json result = asMap(element);
        const Json &status = jsonField(result, "status");
        if (status.is_string() && status.get<std::string>() == "rejected") return result;
    }
    return std::nullopt;
}

}  // namespace

ShiftService::ShiftService(std::shared_ptr<V2Api> v2, CashAccountId cashAccountId)
    : _v2(std::move(v2)), _cashAccountId(std::move(cashAccountId)) {}

// ---- mapping --------------------------------------------------------------------------------

Json ShiftService::shiftJsonOf(const Json &session) {
    Json shift = Json::object();
    shift["id"] = jsonField(session, "id");
    const bool open = isOpenStatus(session);
    shift["status"] = open ? 1 : 2;
    shift["is_open"] = open;
    // These keys keep their names, and one the session lacks is still set, as null.
    for (const char *key : {"opened_at", "closed_at", "expected_cash", "counted_cash",
                            "client_uuid", "cash_account_name"}) {
        shift[key] = jsonField(session, key);
    }
    // The one amount that changes its name on the way: the session's "difference" is the shift's
    // "over_short".
    shift["over_short"] = jsonField(session, "difference");
    return shift;
}

Json ShiftService::summaryJsonOf(const Json &session) {
    Json summary = Json::object();
    for (const char *key : {"opening_float", "cash_receipts", "card_receipts", "other_receipts",
                            "returns_total", "expected_cash"}) {
        summary[key] = jsonField(session, key);
    }
    return summary;
}

ShiftWithSummary ShiftService::pairOf(const Json &session) {
    return {rest::CashShift::fromJson(shiftJsonOf(session)),
            rest::ShiftSummary::fromJson(summaryJsonOf(session))};
}

// ---- requests -------------------------------------------------------------------------------

QCoro::Task<std::optional<ShiftWithSummary>> ShiftService::current() {
    const Json data = co_await _v2->get(QStringLiteral("/pos/session"), Json(), true);
    if (!data.is_object()) co_return std::nullopt;
    co_return pairOf(data);
}

QCoro::Task<void> ShiftService::_send(Json action, QString fallbackMessage) {
    Json sessions = Json::array();
    sessions.push_back(std::move(action));
    Json body = Json::object();
    body["sessions"] = std::move(sessions);
    V2PostOptions options;
    options.device = true;
    const Json data = co_await _v2->post(QStringLiteral("/pos/sync"), std::move(body), options);
    // The request itself can succeed while the action inside it is refused, so the results must be
    // checked before the action counts as done.
    if (const std::optional<Json> rejected = rejectedResult(data)) {
        const Json &message = jsonField(*rejected, "message");
        // A missing or empty message is replaced by the caller's fallback text, so the exception
        // does not carry an empty one.
        QString text = message.is_null() ? QString() : QString::fromStdString(asString(message));
        if (text.isEmpty()) text = fallbackMessage;
        throw ApiException(text, 422, ApiErrorKind::unknown);
    }
}

QCoro::Task<std::vector<Json>> ShiftService::_recent(int count) {
    Json query = Json::object();
    query["page"] = 1;
    query["per_page"] = count;
    const Json envelope = co_await _v2->getEnvelope(QStringLiteral("/pos/sessions"), query, true);
    std::vector<Json> rows;
    const Json &data = jsonField(envelope, "data");
    if (data.is_array()) {
        for (const Json &element : data) {
            // Elements that are no objects are skipped, so callers can map each row directly but
            // may get fewer than they asked for.
            if (element.is_object()) rows.push_back(element);
        }
    }
    co_return rows;
}

QCoro::Task<ShiftWithSummary> ShiftService::open(double openingFloat) {
    Json action = Json::object();
    action["client_uuid"] = V2Api::newKey().toStdString();
    action["action"] = "open";
    action["opening_float"] = amountText(openingFloat);
    // The account key is left out both when no provider was given and when the provider has no
    // account.
    if (_cashAccountId) {
        if (const std::optional<std::int64_t> account = _cashAccountId()) {
            action["cash_account_id"] = *account;
        }
    }
    co_await _send(std::move(action), ConnectionTexts::genericError());

    const std::optional<ShiftWithSummary> now = co_await current();
    // The open action was accepted by this point, so finding no current shift is reported as an
    // unexpected failure, not as a rejection.
    if (!now) throw ApiException(RequestFailure::unexpected);
    co_return *now;
}

QCoro::Task<ShiftWithSummary> ShiftService::close(double countedCash) {
    // The shift is read before closing because its UUID tells the server which session to close,
    // and because it is the fallback result below. Without a UUID the action goes out with no
    // "session_uuid".
    const std::optional<ShiftWithSummary> before = co_await current();

    Json action = Json::object();
    action["client_uuid"] = V2Api::newKey().toStdString();
    if (before && before->first.clientUuid) {
        action["session_uuid"] = before->first.clientUuid->toStdString();
    }
    action["action"] = "close";
    action["counted_cash"] = amountText(countedCash);
    co_await _send(std::move(action), ShiftTexts::shiftCloseFailed());

    const std::vector<Json> recent = co_await _recent(5);
    // The first row, in the server's own order, is taken as the shift just closed. If the list is
    // empty, the answer is the shift as read before the close, so its figures do not include the
    // new count.
    if (!recent.empty()) co_return pairOf(recent.front());
    if (before) co_return *before;
    throw ApiException(ShiftTexts::shiftCloseFailed(), 422, ApiErrorKind::unknown);
}

QCoro::Task<rest::ShiftDetail> ShiftService::byId(std::int64_t id) {
    Json data;
    bool answered = false;
    try {
        data = co_await _v2->get(QStringLiteral("/pos/sessions/") + QString::number(id), Json(), true);
        answered = true;
    } catch (const ApiException &error) {
        // A server without the detail endpoint: fall back to the list below.
        if (error.statusCode() != 404 && error.statusCode() != 405) throw;
    }
    // An answer that is no object also falls through to the list, like a 404 or 405.
    if (answered && data.is_object()) {
        Json detail = Json::object();
        detail["shift"] = shiftJsonOf(data);
        detail["summary"] = summaryJsonOf(data);
        for (const char *key : {"counts", "invoices", "returns", "receipts"}) {
            detail[key] = jsonField(data, key);
        }
        co_return rest::ShiftDetail::fromJson(detail);
    }

    const std::vector<Json> recent = co_await _recent(100);
    for (const Json &row : recent) {
        const Json &rowId = jsonField(row, "id");
        // The id may come as a number or as text: 42, 42.0 and "42" all match 42, and a row whose
        // id is neither is passed over.
        std::optional<double> number;
        if (rowId.is_number()) number = rowId.get<double>();
        else if (rowId.is_string()) number = parseDecimalText(rowId.get<std::string>());
        if (number && static_cast<std::int64_t>(*number) == id) {
            // A list row fills only the shift and its summary; the counts and document lists of
            // the detail answer are not set on this path.
            Json detail = Json::object();
            detail["shift"] = shiftJsonOf(row);
            detail["summary"] = summaryJsonOf(row);
            co_return rest::ShiftDetail::fromJson(detail);
        }
    }
    // The search covers one page of up to 100 rows, so a shift beyond it also ends here.
    throw ApiException(QString::fromUtf8(kShiftNotFound), 404, ApiErrorKind::unknown);
}

}  // namespace kelu
