// How the amounts of one sale are split between card, further tenders, cash and the customer's
// account, and whether the till may take the sale at all. Qt-free.
#pragma once

#include <optional>
#include <string>

namespace kelu {

struct TenderRequest {
    bool returns = false;       // a return: no customer, card or further tenders count
    bool hasCustomer = false;   // a customer is attached (always false for a return)
    bool collected = true;      // false: the whole sale goes on the customer's account
    bool canSellCredit = false; // the cashier's right to leave an amount on account
    double grand = 0;
    double cardAmount = 0;
    double extraTotal = 0;            // the further tenders (cheque, transfer ...) together
    std::optional<double> amountPaid; // cash handed over; none: exactly the cash due
};

enum class TenderRefusal {
    none,
    creditNotAllowed,  // an amount would stay on account and the cashier may not sell on credit
    cashShort,         // a walk-in customer handed over less cash than due
    badAmount,         // an amount that is not a finite number
    tendersExceed,     // the further tenders add up to more than the grand total
};

struct TenderPlan {
    TenderRefusal refusal = TenderRefusal::none;
    bool onAccount = false;   // the whole sale on the customer's account
    bool withExtras = false;  // the further tenders are recorded
    double card = 0;
    double cashDue = 0;
    double paid = 0;       // paid_amount of the invoice
    double cashTaken = 0;  // the cash tender
    double remaining = 0;  // left on the customer's account
    std::optional<std::string> paymentStatus;  // "cash", "credit", "partial", "paid"; none for a return
    double change = 0;
};

// Amounts within half a cent count as settled.
inline constexpr double kSettledTolerance = 0.005;

TenderPlan planTenders(const TenderRequest &request);

}  // namespace kelu
