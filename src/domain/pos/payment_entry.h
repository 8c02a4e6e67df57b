// PaymentEntry: what the cashier has entered on the payment sheet and the amounts and rules that
// follow from it: the cash handed over, the card amount (typed, or filled by the sheet to follow
// the remainder), the further tenders, the header discount as typed, paying now or on account,
// and whether and under which label the sale may be confirmed. Qt-free; the sheet draws it.
//
// The sale's figures (grand total, gross, the applied discount, the customer) come in through
// setSale at every change of the sale. Tenders never add up to more than the invoice: a further
// tender above what remains is refused, the card is clamped again whenever its cap shrinks, and
// the sale cannot be confirmed while the tenders exceed the grand total (a discount given after
// a tender was added). No amount takes more decimals than the currency has.
#pragma once

#include "domain/pos/pos_payment.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

enum class PayTarget { cash, card, discount };

enum class ConfirmLabel { confirmPayment, saveCredit, savePartial, savePaid };

// What the sheet reads of the sale.
struct PaymentSale {
    double grand = 0;
    double gross = 0;            // quantity x price summed over the lines, before any discount
    double discountPercent = 0;  // the applied header discount as a percentage of the gross
    bool hasCustomer = false;
    bool canSellCredit = false;
};

// The split the confirmation checks for an attached customer.
struct AccountSplit {
    double cashApplied = 0;
    double onAccount = 0;
};

class PaymentEntry {
public:
    // Sets the sale's header discount (percent, amount); the part not given is 0.
    using ApplyDiscount = std::function<void(double percent, double value)>;

    static constexpr double kCover = 0.001;   // an amount covers what is due, or stays within a cap
    static constexpr double kZero = 0.005;    // an amount or difference counts as zero
    static constexpr double kQuick[4] = {20, 50, 100, 200};

    PaymentEntry(std::optional<double> discountLimit, int decimals, ApplyDiscount apply);

    // The sale as it is now. The first call, and every call after a change of customer that
    // went through the sheet (chooseCollected), sets paying now or on account.
    void setSale(const PaymentSale &sale);
    // The opening rule of paying now: true without a customer or without the credit right.
    void chooseCollected();
    void setCollected(bool collected) { _collected = collected; }

    // ---- keypad, tiles and chips ----------------------------------------------------
    // A digit "0" to "9"; anything else is ignored.
    void tapKey(const std::string &key);
    void backspace();
    void clear();
    void selectCash();
    // Targets the card; an empty card takes what the cash typed leaves and follows it.
    void selectCard();
    void selectDiscount() { _target = PayTarget::discount; }
    void setExact();
    void addQuick(double amount);
    // Percent (true) or amount: targets the discount, empties it and removes it from the sale.
    void setPercentMode(bool percent);

    // ---- further tenders ------------------------------------------------------------
    // The most a further tender may take now (what the card, when the sheet did not fill it,
    // and the tenders already added leave of the grand total).
    double extraCap() const;
    // Appends the tender unless it exceeds extraCap (false, nothing changes). A card the sheet
    // filled is emptied first.
    bool addExtra(PosPayment payment);
    void removeExtra(int index);

    // ---- state ----------------------------------------------------------------------
    const std::string &paid() const { return _paid; }
    const std::string &cardText() const { return _card; }
    const std::string &discountText() const { return _discount; }
    bool cardAuto() const { return _cardAuto; }
    bool percentMode() const { return _percent; }
    PayTarget target() const { return _target; }
    bool collected() const { return _collected; }
    const std::vector<PosPayment> &extras() const { return _extras; }
    const PaymentSale &sale() const { return _sale; }
    int decimals() const { return _decimals; }

    // ---- derived amounts ------------------------------------------------------------
    double cardValue() const;
    double extrasTotal() const { return PosPayment::total(_extras); }
    double cardCap() const;
    double cashDue() const;
    double paidValue() const;
    // Change when zero or more, still short when negative; within kZero it is 0.
    double difference() const;
    bool onCredit() const { return _sale.hasCustomer && !_collected; }
    bool discountAllowed() const { return _limit > 0; }
    bool discountExceeds(const std::string &text) const;
    bool overDiscountLimit() const;
    // The card and the further tenders together exceed the grand total.
    bool tendersExceed() const;
    // The label of the exact chip.
    std::string exactLabel() const;
    bool confirmEnabled(bool busy) const;
    ConfirmLabel confirmLabel() const;
    AccountSplit accountSplit() const;
    // The cash handed over for the save: none when nothing was typed.
    std::optional<double> amountPaid() const;

    // Whole numbers bare ("25"), others with two decimals, or with the currency's when it has
    // more and the amount needs them ("12.50", "12.345").
    std::string fmt(double value) const;

private:
    std::string _append(const std::string &text, const std::string &key) const;
    double _discountPercentOf(const std::string &text) const;
    void _applyDiscount(const std::string &text);
    // The automatic card follows the remainder; a typed card above its cap is brought down.
    void _follow();

    double _limit;
    int _decimals;
    ApplyDiscount _apply;
    PaymentSale _sale;
    bool _saleKnown = false;
    bool _collectedChosen = false;
    std::string _paid;
    bool _percent = true;
    PayTarget _target = PayTarget::cash;
    std::string _card;
    bool _cardAuto = false;
    std::string _discount;
    bool _collected = true;
    std::vector<PosPayment> _extras;
};

// A number text of the sheet read as a number; 0 when empty or unreadable.
double entryNumber(const std::string &text);

}  // namespace kelu
