#include "domain/pos/sale_tender_plan.h"

#include <algorithm>
#include <cmath>

namespace kelu {

TenderPlan planTenders(const TenderRequest &r) {
    TenderPlan plan;
    const double extraTotal = r.extraTotal;
    if (!std::isfinite(r.grand) || !std::isfinite(r.cardAmount) || !std::isfinite(extraTotal) ||
        (r.amountPaid && !std::isfinite(*r.amountPaid))) {
        plan.refusal = TenderRefusal::badAmount;
        return plan;
    }
    const bool hasCustomer = !r.returns && r.hasCustomer;
    const bool sale = !r.returns;
    plan.onAccount = hasCustomer && !r.collected;
    plan.withExtras = sale && !plan.onAccount;
    const double extras = plan.withExtras ? r.extraTotal : 0.0;
    // The card takes at most what the further tenders leave of the total.
    plan.card = sale && !plan.onAccount ? std::clamp(r.cardAmount, 0.0, std::max(r.grand - extras, 0.0)) : 0.0;
    plan.cashDue = std::max(r.grand - plan.card - extras, 0.0);

    if (plan.onAccount) {
        plan.paid = 0;
        plan.cashTaken = 0;
    } else {
        plan.paid = r.amountPaid.value_or(plan.cashDue);
        plan.cashTaken = hasCustomer ? std::min(plan.paid, plan.cashDue) : plan.cashDue;
    }
    plan.remaining = hasCustomer ? std::max(plan.cashDue - plan.cashTaken, 0.0) : 0.0;

    if (extras < 0 || extras > std::max(r.grand, 0.0) + kSettledTolerance) {
        // Tenders above the invoice would record money the sale never asked for.
        plan.refusal = TenderRefusal::tendersExceed;
    } else if (plan.remaining > kSettledTolerance && !r.canSellCredit) {
        plan.refusal = TenderRefusal::creditNotAllowed;
    } else if (sale && !hasCustomer && plan.paid < plan.cashDue - kSettledTolerance) {
        // Nobody to owe the difference: recording the whole cash due would report money that
        // never reached the drawer.
        plan.refusal = TenderRefusal::cashShort;
    }

    if (sale) {
        if (!hasCustomer) plan.paymentStatus = "cash";
        else if (plan.onAccount) plan.paymentStatus = "credit";
        else if (plan.remaining > kSettledTolerance) plan.paymentStatus = "partial";
        else plan.paymentStatus = "paid";
    }
    plan.change = std::max(plan.paid - plan.cashDue, 0.0);
    return plan;
}

}  // namespace kelu
