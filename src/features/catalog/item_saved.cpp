/*
 * Hands out the one notifier, made on the first call.
 */
#include "features/catalog/item_saved.h"

namespace kelu::features::catalog {

ItemSaved &ItemSaved::instance() {
    static ItemSaved notifier;
    return notifier;
}

}  // namespace kelu::features::catalog
