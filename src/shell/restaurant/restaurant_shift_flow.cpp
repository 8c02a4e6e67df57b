/*
 * Collects what a shift flow needs from the restaurant services into one struct, then moves that
 * struct into the overload that runs the flow.
 */
#include "shell/restaurant/restaurant_shift_flow.h"

#include "core/models/cashier.h"
#include "core/models/store_config.h"
#include "core/services/storage_service.h"
#include "shell/restaurant/restaurant_services.h"

namespace kelu {

RstShiftFlowServices shiftFlowServices(RestaurantServices &services) {
    const AppServices &app = services.app();
    RstShiftFlowServices flow;
    // The services own the watch, so they must outlive any flow that holds this raw pointer.
    flow.watch = &services.shiftWatch();
    flow.screen.shifts = app.shiftService;
    flow.screen.sales = app.saleRepo;
    flow.screen.push = app.salePush;
    flow.screen.products = app.productRepository;
    flow.screen.print = app.printService;
    const std::optional<StoreConfig> store = app.storage->cachedStoreConfig();
    if (store) flow.currencySymbol = QString::fromStdString(store->currencySymbol);
    const std::optional<Cashier> cashier = app.storage->cashier();
    // With no cashier stored this is false; later changes to the right don't reach the returned
    // struct.
    flow.mayCancel = cashier && cashier->canCancel;
    return flow;
}

QCoro::Task<void> openRstShiftFlow(QWidget *context, RestaurantServices &services) {
    RstShiftFlowServices flow = shiftFlowServices(services);
    co_await openRstShiftFlow(context, std::move(flow));
}

}  // namespace kelu
