/*
 * Reads each text of the entry trimmed and puts it under its key, with the trimmed type deciding
 * both the type sent and whether the bank keys follow.
 */
#include "features/accounting/cash_account_body.h"

#include "base/text/trimmed.h"

#include <algorithm>

namespace kelu::features::accounting {

namespace {

std::string capitals(std::string text) {
    // Only a to z are shifted, byte by byte, so the locale plays no part and the bytes of other
    // UTF-8 letters stay whole: "ils" becomes "ILS".
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

void putWhenTyped(Json &body, const char *key, const std::string &text) {
    const std::string value = trimmed(text);
    if (!value.empty()) body[key] = value;
}

}  // namespace

Json cashAccountBody(const CashAccountEntry &entry) {
    Json body = Json::object();
    putWhenTyped(body, "code", entry.code);
    body["name"] = trimmed(entry.name);
    const std::string type = trimmed(entry.type);
    body["type"] = type.empty() ? kDefaultCashType : type;
    body["currency"] = capitals(trimmed(entry.currency));
    // Compares the typed choice, before the default is put in.
    if (type == kBankCashType) {
        putWhenTyped(body, "bank_name", entry.bankName);
        putWhenTyped(body, "iban", entry.iban);
        putWhenTyped(body, "account_number", entry.accountNumber);
    }
    body["is_default_for"] = entry.defaultFor;
    body["is_active"] = entry.active;
    return body;
}

}  // namespace kelu::features::accounting
