// Who may decide an approval request. The inbox shows the approve and reject buttons on a pending
// request; when the session's permissions name the decide right, the buttons follow it, and when
// they do not name it at all the inbox leaves the decision to the server. Qt-free.
#pragma once

#include <map>
#include <string>

namespace kelu {

inline constexpr const char *kApprovalDecideRight = "platform.approvals.decide";

bool approvalDecidable(bool pending, const std::map<std::string, bool> &permissions);

}  // namespace kelu
