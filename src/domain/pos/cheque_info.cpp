/*
 * Reads a cheque's details from a JSON object and writes them back under the same keys.
 */
#include "domain/pos/cheque_info.h"

#include "domain/pos/pos_config_readers.h"

namespace kelu {

using namespace pos_config_readers;

ChequeInfo ChequeInfo::fromJson(const Json &object) {
    ChequeInfo c;
    c.number = asString(jsonField(object, "number"));
    c.dueDate = asString(jsonField(object, "due_date"));
    c.bankName = optionalText(jsonField(object, "bank_name"));
    c.bankBranch = optionalText(jsonField(object, "bank_branch"));
    c.drawerName = optionalText(jsonField(object, "drawer_name"));
    return c;
}

Json ChequeInfo::toJson() const {
    Json j = Json::object();
    j["number"] = number;
    j["due_date"] = dueDate;
    // An optional holding "" is left out just like an unset one, so the written object doesn't
    // tell the two apart; the same goes for the two below.
    if (bankName && !bankName->empty()) j["bank_name"] = *bankName;
    if (bankBranch && !bankBranch->empty()) j["bank_branch"] = *bankBranch;
    if (drawerName && !drawerName->empty()) j["drawer_name"] = *drawerName;
    return j;
}

}  // namespace kelu
