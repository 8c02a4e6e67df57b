#include "data/models/treasury/voucher_input.h"

#include "base/text/number_text.h"

namespace kelu {

namespace rest {

Json ChequeInput::toJson() const {
    Json json = Json::object();
    json["number"] = number;
    json["due_date"] = dueDate;
    if (!bankName.empty()) json["bank_name"] = bankName;
    if (drawerName && !drawerName->empty()) json["drawer_name"] = *drawerName;
    return json;
}

Json VoucherLineInput::toJson() const {
    Json json = Json::object();
    json["method"] = method;
    json["amount"] = apiQty(amount);
    if (cashAccountId && !isCheque()) json["cash_account_id"] = *cashAccountId;
    if (reference && !reference->empty()) json["reference"] = *reference;
    if (cheque) json["cheque"] = cheque->toJson();
    return json;
}

Json SettlementInput::toJson() const {
    Json json = Json::object();
    json["target_type"] = targetType;
    json["target_id"] = targetId;
    if (amount) json["amount"] = apiQty(*amount);
    return json;
}

}  // namespace rest

}  // namespace kelu
