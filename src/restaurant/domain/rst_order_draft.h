// The draft of one new order as the order composer builds it, and the commands it becomes.
// Pure values: nothing here reads storage, makes ids or throws.
//
// RstDraftLine: one line; its merge key is the line merge key of (product, options, note, seat),
// then "|" and "T" for a takeaway line. Its amount is (unit price + options total) x quantity.
// RstComposerDraft: the lines in the order they were added.
//   add: a line with the merge key of an existing one raises that line's quantity (its uuid,
//     name and prices stay); any other line is appended. Gives the index of the line that holds it.
//   plus / minus: one more; one less, or the line removed at 1 or less. Lines never merge again.
// RstDeliveryDetails::read: the delivery dialog's four texts, trimmed; none without an address.
//   The fee text read as a number (0 when empty or no number), a negative fee raised to 0.
// rstCreateOrderPayload / rstDeliveryDetailsPayload: the CREATE_ORDER and SET_DELIVERY_DETAILS
//   payloads, keys in the order the engine documents them.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct RstDraftLine {
    std::string uuid;
    std::string productId;
    std::string name;
    double unitPrice = 0;
    std::vector<std::int64_t> valueIds;
    std::vector<std::string> valueLabels;
    double optionsTotal = 0;
    double qty = 1;
    std::optional<std::string> note;
    std::optional<std::int64_t> seatNo;
    bool takeaway = false;

    std::string mergeKey() const;
    double amount() const { return (unitPrice + optionsTotal) * qty; }
    nlohmann::ordered_json toCommandItem() const;
};

// The trimmed note, none when blank.
std::optional<std::string> rstDraftNote(const std::string &text);

class RstComposerDraft {
public:
    const std::vector<RstDraftLine> &lines() const { return _lines; }
    bool empty() const { return _lines.empty(); }
    std::size_t add(RstDraftLine line);
    void plus(std::size_t index);
    void minus(std::size_t index);
    // The line as the line editor leaves it (not merged with an equal one).
    void replace(std::size_t index, RstDraftLine line);
    double total() const;

private:
    std::vector<RstDraftLine> _lines;
};

struct RstDeliveryDetails {
    std::string address;
    double fee = 0;
    std::string mobile;
    std::string name;
    std::optional<std::int64_t> zoneId;

    static std::optional<RstDeliveryDetails> read(const std::string &name, const std::string &phone,
                                                  const std::string &address, const std::string &fee);
};

nlohmann::ordered_json rstCreateOrderPayload(const std::string &orderUuid, const std::optional<std::string> &sessionUuid,
                                             const std::string &orderType, bool send,
                                             const std::vector<RstDraftLine> &lines,
                                             const std::optional<RstDeliveryDetails> &delivery);
nlohmann::ordered_json rstDeliveryDetailsPayload(const std::string &orderUuid, const RstDeliveryDetails &details);

}  // namespace kelu
