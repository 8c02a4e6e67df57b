/*
 * Holds the lines of an order being composed, joins like ones, and turns lines and delivery texts
 * into command payloads. Lines enter through add, are changed by index, and are converted one by
 * one with toCommandItem when the order payload is built. An index is a position in the vector, so
 * removing a line shifts all later ones and an index kept from before may point to another line.
 */
#include "restaurant/domain/rst_order_draft.h"

#include "base/text/trimmed.h"
#include "base/text/user_number.h"
#include "restaurant/domain/rst_option_selection.h"

#include <algorithm>
#include <cmath>

namespace kelu {

using Json = nlohmann::ordered_json;

// Name and prices take no part, so lines that differ only in these are joined by add.
std::string RstDraftLine::mergeKey() const {
    return RstOptionSelection::lineMergeKey(note, productId, seatNo, valueIds) + "|" + (takeaway ? "T" : "");
}

Json RstDraftLine::toCommandItem() const {
    Json options = Json::array();
    // The ids keep the order in which the line holds them; only the hash in the merge key sorts
    // them.
    for (const std::int64_t id : valueIds) options.push_back(Json{{"value_id", id}});
    Json item{{"uuid", uuid}, {"product_id", productId}, {"qty", qty}, {"options", std::move(options)}};
    // Note, seat and takeaway are left out when unset, not sent as null or false.
    if (note && !note->empty()) item["note"] = *note;
    if (seatNo) item["seat_no"] = *seatNo;
    if (takeaway) item["takeaway"] = true;
    return item;
}

std::optional<std::string> rstDraftNote(const std::string &text) {
    std::string note = trimmed(text);
    if (note.empty()) return std::nullopt;
    return note;
}

std::size_t RstComposerDraft::add(RstDraftLine line) {
    const std::string key = line.mergeKey();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (_lines[i].mergeKey() != key) continue;
        // The first match takes the whole quantity and ends the search; replace can leave two
        // lines with equal keys, and the later one then stays as it is.
        _lines[i].qty += line.qty;
        return i;
    }
    _lines.push_back(std::move(line));
    return _lines.size() - 1;
}

void RstComposerDraft::plus(std::size_t index) {
    if (index < _lines.size()) _lines[index].qty += 1;
}

void RstComposerDraft::minus(std::size_t index) {
    if (index >= _lines.size()) return;
    // Quantities may be fractional: 1.5 becomes 0.5, and the next call removes the line.
    if (_lines[index].qty > 1) _lines[index].qty -= 1;
    else _lines.erase(_lines.begin() + std::ptrdiff_t(index));
}

void RstComposerDraft::replace(std::size_t index, RstDraftLine line) {
    if (index < _lines.size()) _lines[index] = std::move(line);
}

double RstComposerDraft::total() const {
    double sum = 0;
    for (const RstDraftLine &line : _lines) sum += line.amount();
    return sum;
}

std::optional<RstDeliveryDetails> RstDeliveryDetails::read(const std::string &name, const std::string &phone,
                                                           const std::string &address, const std::string &fee) {
    RstDeliveryDetails out;
    out.address = trimmed(address);
    if (out.address.empty()) return std::nullopt;
    out.name = trimmed(name);
    out.mobile = trimmed(phone);
    const std::string feeText = trimmed(fee);
    const double typed = userNumberOrZero(std::string_view(feeText));
    // The finite check is needed because max alone would let NaN and positive infinity through as
    // a fee.
    out.fee = std::isfinite(typed) ? std::max(typed, 0.0) : 0.0;
    return out;
}

Json rstCreateOrderPayload(const std::string &orderUuid, const std::optional<std::string> &sessionUuid,
                           const std::string &orderType, bool send, const std::vector<RstDraftLine> &lines,
                           const std::optional<RstDeliveryDetails> &delivery) {
    Json items = Json::array();
    for (const RstDraftLine &line : lines) items.push_back(line.toCommandItem());
    // Each inner pair starts with a string, which makes the library build an object here and not
    // an array. A missing session is sent as an explicit null.
    Json payload{{"order_uuid", orderUuid},
                 {"session_uuid", sessionUuid ? Json(*sessionUuid) : Json()},
                 {"order_type", orderType},
                 {"send", send},
                 {"items", std::move(items)}};
    // Only delivery orders carry the customer keys, and they carry them as empty texts when no
    // details are given. Address and fee travel in the separate details payload.
    if (orderType == "DELIVERY") {
        payload["customer_name"] = delivery ? delivery->name : std::string();
        payload["customer_mobile"] = delivery ? delivery->mobile : std::string();
    }
    return payload;
}

Json rstDeliveryDetailsPayload(const std::string &orderUuid, const RstDeliveryDetails &details) {
    Json payload{{"order_uuid", orderUuid},
                 {"address", details.address},
                 {"zone_id", details.zoneId ? Json(*details.zoneId) : Json()}};
    // A fee of 0 is left out, so the payload does not tell a free delivery from one without a fee.
    if (details.fee > 0) payload["delivery_fee"] = details.fee;
    return payload;
}

}  // namespace kelu
