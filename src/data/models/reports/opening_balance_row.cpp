#include "data/models/reports/opening_balance_row.h"

namespace kelu {

namespace rest {

Json OpeningBalanceRow::toJson() const {
    Json json = Json::object();
    json["account_id"] = accountId;
    json["amount"] = amount;
    if (currency && !currency->empty()) json["currency"] = *currency;
    if (partyId) json["party_id"] = *partyId;
    return json;
}

}  // namespace rest

}  // namespace kelu
