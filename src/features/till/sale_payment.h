// What the payment sheet hands SaleController::payAndSave, and what it gets back.
#pragma once

#include "domain/pos/pos_payment.h"

#include <QString>

#include <optional>
#include <vector>

namespace kelu {

struct PayRequest {
    // The cash handed over; none means exactly the cash due.
    std::optional<double> amountPaid;
    double cardAmount = 0;
    // False puts the whole sale on the attached customer's account.
    bool collected = true;
    // A customer who is not in the directory.
    std::optional<QString> customerMobile;
    std::optional<QString> customerName;
    // Further tenders (cheque, transfer, wallet ...).
    std::vector<PosPayment> extraPayments;
    std::optional<QString> notes;
};

struct PaymentResult {
    QString number;      // the invoice's local document number
    QString clientUuid;  // its sale_invoices key
    double change = 0;   // never below 0
    std::vector<PosPayment> payments;  // in the order of payments_json
};

}  // namespace kelu
