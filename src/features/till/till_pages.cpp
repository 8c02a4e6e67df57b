// The till's page: the POS gate, which opens the POS session and then shows the sale screen over
// this computer's services.
#include "data/repositories/sync_meta_reader.h"
#include "features/till/payment_sheet_strings.h"
#include "features/till/receipt_texts.h"
#include "features/till/sale_page.h"
#include "presentation/gates/pos_gate.h"
#include "presentation/navigation/logout_action.h"
#include "presentation/navigation/page_registry.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"

#include <QCoreApplication>
#include <QPointer>

namespace kelu::features::till {

namespace {

// The sale screen's collaborators.
SaleScreenServices saleScreenServices(const PageContext &context) {
    // The device is dereferenced unchecked: posGatePage returns early when there is none, and this
    // runs only from the till factory that it sets up.
    const DeviceServices &device = *context.device;
    SaleScreenServices out;
    out.storage = device.storage;
    out.products = device.products;
    out.promotions = device.promotions;
    out.sales = device.sales;
    out.sequences = device.sequences;
    out.push = device.salePush;
    out.api = context.api;
    out.sync = device.sync;
    out.shifts = device.shifts;
    out.print = device.print;
    out.readMeta = syncMetaReader(device.database);
    return out;
}

QWidget *posGatePage(const PageContext &context) {
    if (!context.device) return nullptr;
    SessionController &session = *context.device->sessionController;
    const LogoutAction logout;
    PosGateActions actions;
    actions.go = context.go;
    actions.logout = logout.action(session);
    // Leaving a till-only account leaves the program.
    actions.quit = &QCoreApplication::quit;
    // The till: the sale screen, built once the POS session is open.
    auto gateRef = std::make_shared<QPointer<PosGate>>();
    // The gate's constructor needs this factory, and the factory needs the gate, so it holds a
    // shared box that is filled once the gate exists. A call before that would find no gate and
    // build the sale page with inventory off and no way to the hub. The QPointer in the box reads
    // null once the gate is destroyed.
    actions.till = [context, gateRef, signOut = actions.logout] {
        SaleScreenHooks hooks;
        hooks.signOut = signOut;
        QPointer<PosGate> gate = *gateRef;
        hooks.inventoryEnabled = gate && gate->inventoryEnabled();
        // The hook stays unset when the gate offers nothing more. It checks the gate again when
        // called, because the gate may have gone since.
        if (gate && gate->offersMore()) {
            hooks.leaveToHub = [gate] {
                if (gate) gate->leaveToHub();
            };
        }
        if (auto openOver = context.openOver) {
            hooks.settings = [openOver](QWidget *page) { return openOver(page, "deviceSettings"); };
        }
        return new SalePage(saleScreenServices(context), std::move(hooks));
    };
    const SessionState &state = session.state();
    // The session goes in as a pointer, null when the state holds none.
    auto *gate = new PosGate(*context.device->auth, state.session ? &*state.session : nullptr, actions);
    *gateRef = gate;
    // The logout action was handed out before the gate was built, so its owner can be named only
    // here.
    logout.ownedBy(gate);
    return gate;
}

}  // namespace

void registerPages(PageRegistry &registry) {
    registry.addTexts("ReceiptTexts", ReceiptTexts::table());
    registry.addTexts("PaymentSheetStrings", PaymentSheetStrings::table());
    // Only the function's address is registered; no gate is built until posGatePage is called.
    registry.addPage(std::string(Routes::pos), RouteKind::posGate, &posGatePage);
}

}  // namespace kelu::features::till
