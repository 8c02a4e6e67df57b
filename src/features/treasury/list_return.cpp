/*
 * Pushes a route over a list and refreshes that list on return.
 */
#include "features/treasury/list_return.h"

#include "presentation/kit/list_page.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/paged_list_controller.h"

namespace kelu::features::treasury {

void ListReturn::open(const std::string &route, ReloadOn reload) const {
    if (!list || !push) return;
    // The callback holds its own guarded pointer, since the list may be destroyed before the route
    // closes.
    QPointer<ListPage> shown = list;
    pushForResult(list, push, route, [shown, reload](bool saved) {
        if (shown && shown->controller() && (saved || reload == ReloadOn::anyClose)) shown->controller()->refresh();
    });
}

}  // namespace kelu::features::treasury
