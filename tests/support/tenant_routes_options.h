// The restaurant catalog's option endpoints of the tenant API stand-in, over an ErpStore: an
// item's option groups ("/rst/items/{id}/options", read and replaced whole: what the PUT is not
// sent is gone), and the option library ("/rst/option-templates": list with the number of
// items carrying each template, create, update, delete (which detaches the copies), apply to
// items and to the items of a group (an item carrying the template already is skipped) and
// sync (the linked copies take the template's fields and values)). Groups are kept in the
// collection "option-groups", one record per group with its "item_id", in the item's order.
//
// seedDemoOptions gives the library a size, extras and doneness, and the first items their
// groups: one copied from the library, one of their own, and a stopped one.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void installOptionRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);
void seedDemoOptions(ErpStore &store);

}  // namespace kelu
