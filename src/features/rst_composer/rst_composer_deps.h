// What the order composer is given: the device's restaurant gateway and configuration store, the
// local catalog, the store's currency, and what the order is for (its type, the table session,
// the seats offered and the title). The shell fills it from its restaurant services; the floor
// and the session screen give the order's part.
#pragma once

#include "restaurant/domain/rst_actor.h"
#include "restaurant/rst_call_results.h"

#include <QString>

#include <functional>
#include <optional>

namespace kelu {

class ApprovingGateway;
class ImageCache;
class ProductRepository;
class RstConfigRepository;

struct RstComposerDeps {
    ApprovingGateway *gateway = nullptr;
    RstConfigRepository *config = nullptr;
    ProductRepository *products = nullptr;
    // The acting staff member, asked at every use.
    std::function<RstActor()> actor;
    // The store's currency symbol ("" without one).
    std::function<QString()> currency;
    // Where the tiles' pictures come from; null: the program's image cache.
    ImageCache *images = nullptr;
};

struct RstComposerOrder {
    QString orderType = QStringLiteral("DINE_IN"); // "DINE_IN", "COUNTER", "TAKEAWAY" or "DELIVERY"
    std::optional<QString> sessionUuid;
    int seats = 0; // 0 hides every seat choice
    std::optional<QString> title;

    RstOrderType type() const { return rstOrderTypeOf(orderType); }
};

}  // namespace kelu
