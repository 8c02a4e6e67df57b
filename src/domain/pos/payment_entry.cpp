/*
 * Keeps what was typed on the payment sheet as texts and works the amounts out of them on demand.
 * Key taps and chips change the text of the current target, then _follow brings the card in line
 * with the cash, the further tenders and the sale. A discount goes out through the _apply
 * callback, and its effect on the totals arrives only with the next setSale. Confirmation, its
 * label and the account split read the same derived amounts.
 */
#include "domain/pos/payment_entry.h"

#include "base/text/amount_input.h"
#include "base/text/user_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelu {

double entryNumber(const std::string &text) {
    const std::optional<double> value = parseUserNumber(text);
    return value && std::isfinite(*value) ? *value : 0.0;
}

// A missing limit becomes 0, which discountAllowed reads as no discount allowed.
PaymentEntry::PaymentEntry(std::optional<double> discountLimit, int decimals, ApplyDiscount apply)
    : _limit(discountLimit.value_or(0)), _decimals(std::clamp(decimals, 0, 6)), _apply(std::move(apply)) {}

void PaymentEntry::setSale(const PaymentSale &sale) {
    _sale = sale;
    // Only the first sale picks between paying now and on account; later updates, such as a
    // discount, keep the cashier's choice.
    if (!_saleKnown) {
        _saleKnown = true;
        chooseCollected();
    }
    _follow();
}

void PaymentEntry::chooseCollected() {
    _collected = !_sale.hasCustomer || !_sale.canSellCredit;
}

// ---- amounts -----------------------------------------------------------------------------

double PaymentEntry::cardValue() const { return entryNumber(_card); }

// Typed cash isn't taken off: with a total of 100 and further tenders of 30 the card may take 70,
// whatever cash was entered.
double PaymentEntry::cardCap() const { return std::max(0.0, _sale.grand - extrasTotal()); }

double PaymentEntry::cashDue() const { return std::max(0.0, _sale.grand - cardValue() - extrasTotal()); }

double PaymentEntry::paidValue() const { return entryNumber(_paid); }

double PaymentEntry::difference() const {
    const double d = paidValue() - cashDue();
    // Cash of 49.996 against 50 due counts as no difference.
    return std::fabs(d) < kZero ? 0.0 : d;
}

double PaymentEntry::extraCap() const {
    // A card amount filled by the sheet doesn't reduce the cap, because addExtra empties it before
    // the tender is added.
    const double card = _cardAuto ? 0.0 : cardValue();
    return std::max(0.0, _sale.grand - card - extrasTotal());
}

bool PaymentEntry::tendersExceed() const {
    return cardValue() + extrasTotal() > _sale.grand + kCover;
}

std::optional<double> PaymentEntry::amountPaid() const {
    // Keeps nothing typed apart from a typed 0, which is returned as 0.
    if (_paid.empty()) return std::nullopt;
    return paidValue();
}

std::string PaymentEntry::fmt(double value) const {
    // Two decimals, or the currency's own when it has more and the amount needs them.
    const int places = _decimals > 2 && !fitsDecimals(value, 2) ? _decimals : 2;
    const double scale = std::pow(10.0, places);
    // Rounding comes before the whole-number test so that the test sees the value to be printed:
    // 24.999 at two places becomes 25 and prints "25", not "25.00".
    const double rounded = std::round(value * scale) / scale;
    char buffer[64];
    if (std::fabs(rounded - std::round(rounded)) < 0.5 / scale) {
        std::snprintf(buffer, sizeof buffer, "%.0f", std::round(rounded));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", places, rounded);
    }
    std::string out = buffer;
    if (out == "-0") out = "0";
    return out;
}

std::string PaymentEntry::exactLabel() const { return fmt(_target == PayTarget::card ? cardCap() : cashDue()); }

// ---- discount ----------------------------------------------------------------------------

double PaymentEntry::_discountPercentOf(const std::string &text) const {
    const double value = entryNumber(text);
    if (value <= 0) return 0;
    if (_percent) return value;
    // An amount of 15 on a gross of 200 is 7.5 percent; a gross of 0 gives 0 instead of a division
    // by zero.
    return _sale.gross > 0 ? value / _sale.gross * 100.0 : 0.0;
}

bool PaymentEntry::discountExceeds(const std::string &text) const {
    if (_limit <= 0) return false;
    return _discountPercentOf(text) > _limit + kCover;
}

// Unlike discountExceeds this has no exception for a limit of 0, so a discount already on the sale
// then blocks confirmation.
bool PaymentEntry::overDiscountLimit() const { return _sale.discountPercent > _limit + kCover; }

void PaymentEntry::_applyDiscount(const std::string &text) {
    const double value = entryNumber(text);
    if (!_apply) return;
    if (_percent) {
        _apply(value, 0);
    } else {
        _apply(0, value);
    }
}

void PaymentEntry::setPercentMode(bool percent) {
    _percent = percent;
    _target = PayTarget::discount;
    // The digits typed so far would mean something else in the other unit, so they are dropped
    // along with the applied discount.
    _discount.clear();
    if (_apply) _apply(0, 0);
}

// ---- keypad ------------------------------------------------------------------------------

std::string PaymentEntry::_append(const std::string &text, const std::string &key) const {
    // A lone "0" is replaced, so "0" followed by "5" gives "5" and not "05".
    return text == "0" ? key : text + key;
}

namespace {

// Decimals after the point of a keypad text.
int decimalsOf(const std::string &text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

bool isDigitKey(const std::string &key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

}  // namespace

void PaymentEntry::tapKey(const std::string &key) {
    if (!isDigitKey(key)) return;
    switch (_target) {
    case PayTarget::discount: {
        const std::string next = _append(_discount, key);
        // The new text is tested before it is stored, so a refused key changes nothing: at a limit
        // of 10 percent, "1" then "5" would make 15, and "1" stays.
        if (decimalsOf(next) > _decimals || discountExceeds(next)) return;
        _discount = next;
        _applyDiscount(_discount);
        break;
    }
    case PayTarget::card: {
        // The first digit on an amount the sheet filled starts a new number instead of extending
        // it.
        const std::string base = _cardAuto ? std::string() : _card;
        const std::string next = _append(base, key);
        if (decimalsOf(next) > _decimals) return;
        if (entryNumber(next) > cardCap() + kCover) return;
        _cardAuto = false;
        _card = next;
        break;
    }
    case PayTarget::cash: {
        const std::string next = _append(_paid, key);
        if (decimalsOf(next) > _decimals) return;
        _paid = next;
        break;
    }
    }
    _follow();
}

void PaymentEntry::backspace() {
    switch (_target) {
    case PayTarget::discount:
        if (_discount.empty()) return;
        _discount.pop_back();
        _applyDiscount(_discount);
        break;
    case PayTarget::card:
        // A filled amount is removed whole, and the card stops following the cash.
        if (_cardAuto) {
            _cardAuto = false;
            _card.clear();
        } else if (!_card.empty()) {
            _card.pop_back();
        }
        break;
    case PayTarget::cash:
        if (!_paid.empty()) _paid.pop_back();
        break;
    }
    _follow();
}

void PaymentEntry::clear() {
    switch (_target) {
    case PayTarget::discount:
        _discount.clear();
        if (_apply) _apply(0, 0);
        break;
    case PayTarget::card:
        _cardAuto = false;
        _card.clear();
        break;
    case PayTarget::cash:
        _paid.clear();
        break;
    }
    _follow();
}

void PaymentEntry::selectCash() { _target = PayTarget::cash; }

void PaymentEntry::selectCard() {
    _target = PayTarget::card;
    // With 100 to pay and 40 typed as cash, the card is filled with "60" and marked automatic, so
    // _follow keeps it at the remainder.
    const double rest = cardCap() - entryNumber(_paid);
    if (_card.empty() && rest > kZero) {
        _card = fmt(rest);
        _cardAuto = true;
    }
    _follow();
}

void PaymentEntry::setExact() {
    if (_target == PayTarget::card) {
        _cardAuto = false;
        _card = fmt(cardCap());
    } else {
        // The discount target lands here too and is switched to cash.
        _target = PayTarget::cash;
        _paid = fmt(cashDue());
    }
    _follow();
}

void PaymentEntry::addQuick(double amount) {
    if (_target == PayTarget::card) {
        // An automatic amount counts as 0, so the 50 chip on a filled 80 gives 50, not 130 cut to
        // the cap.
        const double base = _cardAuto ? 0.0 : cardValue();
        _cardAuto = false;
        _card = fmt(std::clamp(base + amount, 0.0, cardCap()));
    } else {
        _target = PayTarget::cash;
        // Cash has no cap, since anything above the amount due is change.
        _paid = fmt(paidValue() + amount);
    }
    _follow();
}

// ---- further tenders ---------------------------------------------------------------------

bool PaymentEntry::addExtra(PosPayment payment) {
    const double amount = entryNumber(payment.amount);
    // Checked before the card is touched, so a refused tender leaves the entry as it was.
    if (amount <= 0 || amount > extraCap() + kCover || !fitsDecimals(amount, _decimals)) return false;
    if (_cardAuto) {
        _cardAuto = false;
        _card.clear();
    }
    _extras.push_back(std::move(payment));
    _follow();
    return true;
}

void PaymentEntry::removeExtra(int index) {
    if (index < 0 || index >= static_cast<int>(_extras.size())) return;
    _extras.erase(_extras.begin() + index);
    _follow();
}

void PaymentEntry::_follow() {
    // With a total of 100, raising the cash from 30 to 50 lowers an automatic card from 70 to 50;
    // once cash covers everything it reads "0" but still follows.
    if (_cardAuto) {
        const std::string follow = fmt(std::max(0.0, cardCap() - paidValue()));
        if (follow != _card) _card = follow;
    } else if (!_card.empty() && cardValue() > cardCap() + kCover) {
        // The grand total fell (a discount, a repriced cart): the card never pays more than is due.
        _card = fmt(cardCap());
    }
}

// ---- confirmation ------------------------------------------------------------------------

bool PaymentEntry::confirmEnabled(bool busy) const {
    if (busy || _sale.grand <= 0 || overDiscountLimit() || tendersExceed()) return false;
    if (onCredit()) return true;
    if (_sale.hasCustomer && _sale.canSellCredit) return true;
    // No cash typed stands for the exact amount due, as accountSplit also takes it.
    if (_paid.empty()) return true;
    return paidValue() + kCover >= cashDue();
}

ConfirmLabel PaymentEntry::confirmLabel() const {
    if (!_sale.hasCustomer) return ConfirmLabel::confirmPayment;
    if (onCredit()) return ConfirmLabel::saveCredit;
    if (!_paid.empty() && paidValue() + kCover < cashDue()) return ConfirmLabel::savePartial;
    return ConfirmLabel::savePaid;
}

AccountSplit PaymentEntry::accountSplit() const {
    AccountSplit split;
    if (onCredit()) {
        split.cashApplied = 0;
        split.onAccount = _sale.grand;
        return split;
    }
    // With 100 due, 60 typed applies 60 and leaves 40 on account; 130 typed is cut to 100, because
    // change isn't booked.
    split.cashApplied = _paid.empty() ? cashDue() : std::clamp(paidValue(), 0.0, cashDue());
    split.onAccount = cashDue() - split.cashApplied;
    return split;
}

}  // namespace kelu
