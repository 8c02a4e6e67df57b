// The two receipt-printer layouts of table service, both marked as not being an invoice: the
// preliminary table bill and the receipt of one payment. Each prefers a stored template of its
// kind ("table_bill", "payment_receipt") with blocks, else its built-in definition, and is printed
// as one raster picture.
#pragma once

#include "domain/printing/esc_pos.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kelu {

class PrintTemplateRepository;

struct PrelimBillLabels {
    const char *title, *notFinal, *table, *order, *guests, *subtotal, *discount, *serviceCharge, *deliveryFee, *tax,
        *total, *paid, *remaining;
    // The fixed texts of the built-in definitions.
    const char *orderNo, *time, *qty, *item, *amount;
    static const PrelimBillLabels &of(const std::string &lang);
};

struct PaymentReceiptLabels {
    const char *title, *paymentNo, *amountPaid, *method, *tip, *received, *change, *reference, *billTotal, *cashier,
        *cash, *card, *wallet, *other;
    static const PaymentReceiptLabels &of(const std::string &lang);
};

// "58mm" when the paper text begins with "58", else "80mm".
std::string rstPaperSize(const std::string &paper);
// {"size", "width_mm", "print_width_dots"} of that paper size.
nlohmann::ordered_json rstPaperJson(const std::string &paperSize);

class TableBillTemplate {
public:
    using Json = nlohmann::ordered_json;
    explicit TableBillTemplate(PrintTemplateRepository &templates) : _templates(templates) {}

    QCoro::Task<kelu::EscPosBytes> render(Json detail, std::string currency, std::string lang, std::string paper,
                                          std::string storeName, std::string tableLabel) const;
    static Json buildVars(const Json &detail, const std::string &currency, const std::string &lang,
                          const std::string &storeName, const std::string &tableLabel, const QDateTime &now);
    static Json builtinDefinition(const std::string &paperSize, const std::string &lang);

private:
    PrintTemplateRepository &_templates;
};

class PaymentReceiptTemplate {
public:
    using Json = nlohmann::ordered_json;
    explicit PaymentReceiptTemplate(PrintTemplateRepository &templates) : _templates(templates) {}

    QCoro::Task<kelu::EscPosBytes> render(Json detail, std::string cashierName, std::string currency, std::string lang,
                                          std::string paper, Json payment, std::string storeName,
                                          std::string tableLabel, std::optional<std::string> waiterName) const;
    static Json buildVars(const Json &detail, const std::string &cashierName, const std::string &currency,
                          const std::string &lang, const Json &payment, const std::string &storeName,
                          const std::string &tableLabel, const std::optional<std::string> &waiterName,
                          const QDateTime &now);
    static Json builtinDefinition(const std::string &paperSize, const std::string &lang);

private:
    PrintTemplateRepository &_templates;
};

}  // namespace kelu
