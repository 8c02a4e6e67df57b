// The restaurant's permission keys in their fixed order and the default key set of each staff
// role.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace kelu {

namespace RstPermission {

using KeySet = std::set<std::string>;

// The 33 keys, in their fixed order.
const std::vector<std::string> &allKeys();

struct Flags {
    bool canCancel = false;
    bool canEditPrice = false;
    bool canSellCredit = false;
    bool isAdmin = false;
};

// MANAGER (or isAdmin): every key; WAITER and KITCHEN their own sets; any other role the first
// 18 keys. The flags add the cancelling, price and credit keys the role may take.
KeySet defaultsFor(const std::string &role, Flags flags = {});

} // namespace RstPermission

}  // namespace kelu
