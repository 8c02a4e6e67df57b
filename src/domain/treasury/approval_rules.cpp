/*
 * Treats a right missing from the permissions as allowed; only an explicit false blocks a pending
 * request.
 */
#include "domain/treasury/approval_rules.h"

namespace kelu {

bool approvalDecidable(bool pending, const std::map<std::string, bool> &permissions) {
    if (!pending) return false;
    const auto named = permissions.find(kApprovalDecideRight);
    return named == permissions.end() || named->second;
}

}  // namespace kelu
