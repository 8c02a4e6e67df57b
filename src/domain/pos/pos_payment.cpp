/*
 * Moves tenders between their stored JSON text and PosPayment values, and sums their amounts.
 * decode parses the text and hands each object to fromJson; encode does the reverse through
 * toJson. Amounts stay text throughout and become numbers only inside the two sums.
 */
#include "domain/pos/pos_payment.h"

#include "domain/pos/pos_config_readers.h"

namespace kelu {

using namespace pos_config_readers;

PosPayment PosPayment::fromJson(const Json &object) {
    PosPayment p;
    p.method = asString(jsonField(object, "method"), "cash");
    p.amount = asString(jsonField(object, "amount"), "0");
    p.cashAccountId = intOrNull(jsonField(object, "cash_account_id"));
    p.currency = optionalText(jsonField(object, "currency"));
    p.reference = optionalText(jsonField(object, "reference"));
    p.feeAmount = optionalText(jsonField(object, "fee_amount"));
    const Json &cheque = jsonField(object, "cheque");
    // Anything but an object leaves the cheque unset, and toJson then writes no "cheque" key.
    if (cheque.is_object()) p.cheque = ChequeInfo::fromJson(cheque);
    return p;
}

Json PosPayment::toJson() const {
    Json j = Json::object();
    j["method"] = method;
    j["amount"] = amount;
    // Optional fields are written only when they hold something, so an empty reference is dropped
    // here and reads back as none.
    if (cashAccountId) j["cash_account_id"] = *cashAccountId;
    if (currency && !currency->empty()) j["currency"] = *currency;
    if (reference && !reference->empty()) j["reference"] = *reference;
    if (feeAmount && !feeAmount->empty()) j["fee_amount"] = *feeAmount;
    if (cheque) j["cheque"] = cheque->toJson();
    return j;
}

std::vector<PosPayment> PosPayment::decode(std::optional<std::string_view> text) {
    std::vector<PosPayment> out;
    if (!text) return out;
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // array and so ends at the next test.
    const Json root = Json::parse(*text, nullptr, false);
    if (!root.is_array()) return out;
    for (const Json &element : root) {
        if (element.is_object()) out.push_back(fromJson(element));
    }
    return out;
}

std::string PosPayment::encode(const std::vector<PosPayment> &tenders) {
    Json arr = Json::array();
    for (const PosPayment &t : tenders) arr.push_back(t.toJson());
    return arr.dump();
}

double PosPayment::total(const std::vector<PosPayment> &tenders) {
    double sum = 0;
    // Amounts of "12.50", "abc" and "7.5" add up to 20.
    for (const PosPayment &t : tenders) sum += parseDecimalText(t.amount).value_or(0);
    return sum;
}

double PosPayment::totalOf(const std::vector<PosPayment> &tenders, std::string_view method) {
    double sum = 0;
    for (const PosPayment &t : tenders) {
        // The method code must match exactly, including its case.
        if (t.method == method) sum += parseDecimalText(t.amount).value_or(0);
    }
    return sum;
}

}  // namespace kelu
