// The cash-shift screens' tests: the sale screen's fixture (database, catalog, cashier, upload
// to the stand-in) with the device routes' shift actions on the same stand-in ("/pos/sync"
// answers documents and session actions together), a ShiftService over it, and a print service
// whose network printer is the raw printer stand-in.
#pragma once

#include "sale_page_fixture.h"

#include "presentation/kit/shown_top_level.h"
#include "support/raw_printer_stand_in.h"
#include "support/tenant_routes_device.h"
#include "support/tenant_routes_sessions.h"

#include "core/models/store_config.h"
#include "data/repositories/print_template_repository.h"
#include "data/services/printing/print_service.h"
#include "data/services/printing/rfcomm_printer_client.h"
#include "data/services/printing/usb_lp_client.h"
#include "data/services/shift_service.h"
#include "presentation/kit/shift_page.h"

#include <QAbstractButton>
#include <QLabel>

namespace kelu {

class ShiftFixture : public SaleScreenFixture {
protected:
    void SetUp() override {
        SaleScreenFixture::SetUp();
        const QString path = QStringLiteral("/api/v2/pos/sync");
        // Taken before the device routes are installed, since these put their own handler on the
        // same path. The second lookup then yields that one, and the combined route gets both.
        StandInHandler documents = api.handler("POST", path);
        device = std::make_shared<DeviceTenant>();
        device->userTokens.insert(QStringLiteral("cashier-token-1"));
        installDeviceRoutes(api, device);
        installTillSyncRoute(api, documents, api.handler("POST", path));
        // The id given here is the cash account an open action is sent with.
        shifts = std::make_shared<ShiftService>(v2, [] { return std::optional<std::int64_t>(3); });

        finish(storage->savePrinter(printer.address(), QStringLiteral("Stand-in"), QStringLiteral("network")));
        finish(storage->savePrinterLang(QStringLiteral("ar")));
        StoreConfig config;
        config.companyName = "Corner Shop";
        config.currencySymbol = "$";
        finish(storage->saveStoreConfig(config));
        PrintService::Collaborators c;
        c.storage = storage;
        auto lookup = PrintService::templatesFrom(std::make_shared<PrintTemplateRepository>(*db));
        // Records each requested language before passing the lookup on, so a test can tell in
        // which language a print was made and in what order.
        c.templates = [this, lookup](QString kind, QString lang, QString paper) {
            printLanguages.push_back(lang);
            return lookup(std::move(kind), std::move(lang), std::move(paper));
        };
        c.productNames = PrintService::productNamesFrom(products);
        c.bluetooth = std::make_shared<BluetoothPrinterService>(std::make_shared<RfcommPrinterClient>(RfcommPrinterClient::Platform{}));
        // Both folders lie under the fixture's own directory, so no real device is looked up.
        c.usb = std::make_shared<UsbPrinterService>(std::make_shared<UsbLpClient>(dir.filePath("sys"), dir.filePath("dev")));
        NetworkPrinterService::Timeouts timeouts;
        timeouts.stall = std::chrono::seconds(20);
        c.network = std::make_shared<NetworkPrinterService>(timeouts);
        print = std::make_shared<PrintService>(std::move(c));
    }

    ShiftScreenServices shiftServices() {
        ShiftScreenServices s;
        s.shifts = shifts;
        s.sales = sales;
        s.push = salePush;
        s.products = products;
        s.print = print;
        return s;
    }

    SaleScreenServices tillServices() {
        SaleScreenServices s = services();
        s.shifts = shifts;
        s.print = print;
        return s;
    }

    // An open shift on the server, as an open action leaves it, with the given detail lists.
    Json &openShift(double opening = 100, Json lists = Json::object()) {
        // Ids count up from 100: the first session gets 100, the next 101. The expected cash is
        // opening + 250 cash receipts - 20 returns, so 330 for a float of 100; the 80 by card
        // stays out of the drawer.
        Json session = {{"id", 100 + int(device->sessions.size())},
                        {"client_uuid", "shift-uuid"},
                        {"status", "open"},
                        {"opened_at", "2026-03-04T08:00:00Z"},
                        {"closed_at", nullptr},
                        {"cash_account_name", "Main drawer"},
                        {"opening_float", opening},
                        {"cash_receipts", 250},
                        {"card_receipts", 80},
                        {"returns_total", 20},
                        {"expected_cash", opening + 230},
                        {"counted_cash", nullptr},
                        {"difference", nullptr}};
        // A key in lists replaces the default of the same name.
        for (const auto &[key, value] : lists.items()) session[key] = value;
        device->sessions.push_back(session);
        // A reference to the stored session, so a test's later edits change what the server
        // answers.
        return device->sessions.back();
    }

    // The requests to "/pos/sync" that carried session actions.
    std::vector<Json> sessionActions() const {
        // Counts what was sent, not what was accepted, so a refused action is in here too.
        std::vector<Json> out;
        for (const StandInRequest &request : api.requestsTo("POST", QStringLiteral("/api/v2/pos/sync"))) {
            const Json body = request.json();
            for (const Json &action : jsonField(body, "sessions")) out.push_back(action);
        }
        return out;
    }

    // The shown top-level widget of a type, once it shows.
    template <typename T> T *waitShown() {
        // Null after the timeout, with the failure recorded, so callers check the result before
        // using it.
        T *found = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (found = shownTopLevel<T>()) != nullptr; }));
        return found;
    }

    testing::RawPrinterStandIn printer;
    std::shared_ptr<DeviceTenant> device;
    std::shared_ptr<ShiftService> shifts;
    std::shared_ptr<PrintService> print;
    std::vector<QString> printLanguages;
};

}  // namespace kelu
