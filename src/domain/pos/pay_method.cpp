/*
 * Holds the rules of the payment codes and turns the typed fields of a further tender into a
 * PosPayment. The checks of buildExtraTender run in a fixed order and return at the first failure,
 * so a payment is set only when the error is none. Accepted amounts and fees are stored as text
 * written by tenderAmountText.
 */
#include "domain/pos/pay_method.h"

#include "base/text/amount_input.h"
#include "base/text/user_number.h"

#include <algorithm>
#include <cstdio>

namespace kelu {

namespace {

const std::vector<std::string> &knownCodes() {
    static const std::vector<std::string> codes = {"cash", "card", "cheque", "transfer", "wallet"};
    return codes;
}

std::string trimmed(const std::string &text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

bool PayMethod::takesCashAccount(const std::string &code) { return code != "card" && code != "cheque"; }

bool PayMethod::known(const std::string &code) {
    const auto &codes = knownCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::vector<std::string> PayMethod::extraMethods(const PosConfig &config) {
    std::vector<std::string> out;
    for (const std::string &code : config.paymentMethods) {
        if (!known(code) || code == "cash" || code == "card") continue;
        // Keeps the first of repeated codes: cash, wallet, transfer, wallet gives wallet,
        // transfer.
        if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    }
    if (out.empty()) out.push_back("cheque");
    return out;
}

std::string tenderAmountText(double value, int decimals) {
    // With three decimals 12.345 keeps all three places while 12.5 becomes "12.50"; a currency
    // with fewer than two decimals still gets two.
    const int places = decimals > 2 && !fitsDecimals(value, 2) ? decimals : 2;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    return buffer;
}

ExtraTenderBuild buildExtraTender(const ExtraTenderFields &fields, const PosConfig &config, int decimals, double cap) {
    ExtraTenderBuild out;
    const AmountInput amount = readAmountInput(trimmed(fields.amount), decimals);
    if (amount.error == AmountInputError::missing || amount.error == AmountInputError::notPositive) {
        out.error = ExtraTenderError::amountRequired;
        return out;
    }
    // The cap test below reads amount.value without checking it, so an error that comes without a
    // value has to return before that point.
    if (amount.error == AmountInputError::tooManyDecimals) {
        out.error = ExtraTenderError::tooManyDecimals;
        return out;
    }
    // Within a thousandth of what is left, as every cap of the till.
    if (*amount.value > cap + 0.001) {
        out.error = ExtraTenderError::amountAboveDue;
        return out;
    }
    const bool cheque = PayMethod::needsCheque(fields.method);
    const std::string number = trimmed(fields.chequeNumber);
    if (cheque && (number.empty() || !fields.dueDate)) {
        out.error = ExtraTenderError::chequeRequired;
        return out;
    }
    // The fee has no error of its own: a text that can't be read gives no value here, and
    // feeAmount then stays unset.
    const std::optional<double> fee = parseUserNumber(trimmed(fields.fee));

    PosPayment p;
    p.method = fields.method;
    p.amount = tenderAmountText(*amount.value, decimals);
    // An account picked in the sheet is ignored for a method that isn't booked to one.
    if (PayMethod::takesCashAccount(fields.method)) p.cashAccountId = fields.cashAccountId;
    if (!config.currency().empty()) p.currency = config.currency();
    const std::string reference = trimmed(fields.reference);
    if (!reference.empty()) p.reference = reference;
    if (fee && *fee > 0) p.feeAmount = tenderAmountText(*fee, decimals);
    if (cheque) {
        ChequeInfo info;
        info.number = number;
        // The cheque check above has already returned when dueDate is unset, so it holds a value
        // here.
        info.dueDate = *fields.dueDate;
        const std::string bank = trimmed(fields.bankName);
        if (!bank.empty()) info.bankName = bank;
        p.cheque = info;
    }
    out.payment = std::move(p);
    return out;
}

}  // namespace kelu
