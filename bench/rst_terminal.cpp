// A LAN terminal against the hub over real TLS WebSockets on 127.0.0.1 (both ends in this process,
// each on its own connection): a kitchen display of 200 open tickets, from an item's status
// changed on the hub to the display showing it and repainted (aim: under 50 ms at p99), and a
// waiter station's PIN check, from the digits to the hub's signed-in staff member (aim: under
// 300 ms), with PIN records of 1,000 and 100,000 rounds.
#include "support/demo_tenant_restaurant.h"
#include "support/wait_outcome.h"

#include "core/l10n/lan_strings.h"
#include "core/services/memory_secure_store.h"
#include "base/time/local_time_zone.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "features/rst_devices/kds_page.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/lan/lan_hub_client.h"
#include "restaurant/lan/lan_tls_identity.h"
#include "restaurant/lan/rst_hub_readers.h"
#include "restaurant/lan/rst_hub_server.h"
#include "restaurant/local_rst_gateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include "support/bench_application.h"
#include "support/latency_percentiles.h"
#include "support/run_until.h"

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QApplication &application() { return offscreenApplication("bench_rst_terminal"); }

// The hub: engine, read models and LAN server over one database file; its own gateway for what
// the hub till does itself. The bar (station 8) shows its tickets on a screen; "P2" goes there.
struct TerminalHub {
    // The order of the members matters: the later ones are built from references to the earlier
    // ones. Destruction runs backwards, so the server stops before the engine and database it
    // uses, and the directory is removed last.
    QTemporaryDir dir;
    AppDatabase db{DatabaseWorker::forFile(dir.filePath(QStringLiteral("hub.sqlite")))};
    RstConfigRepository config{db};
    RstEngine engine{db, config};
    RstQueries queries{db};
    RstPinVerifier pins{db};
    MemorySecureStore secrets;
    LanConfigDump dump{db};
    LanTlsIdentity identity = LanTlsIdentity::generate();
    RstActor actor = RstActor::fromStaff(std::string("hub-1"), "Manager", R"({"is_admin": true})", "MANAGER", 1);
    // Commands sent here skip the network but run on the same engine the LAN server is built on.
    // The actor is fetched through the callback instead of being fixed at construction.
    LocalRstGateway local{pins, engine, queries, [this] { return actor; }};
    std::unique_ptr<RstHubServer> server;
    int port = 0;
    // The staff record is made with this salt, and the PIN benchmark passes the same bytes to the
    // terminal.
    QByteArray salt = LanCrypto::randomBytes(16);

    explicit TerminalHub(int pinRounds) {
        Json tables = Json::array();
        for (int i = 1; i <= 200; ++i) tables.push_back({{"id", i}, {"area_id", 1}, {"number", std::to_string(i)}});
        await(config.applyAreas(Json::array({{{"id", 1}, {"name", "Hall"}}})));
        await(config.applyTables(tables));
        // Station id 8 appears in three places that have to agree: here, in the product mapping
        // below, and in the pairing window that terminal() opens for a kitchen display.
        await(config.applyStations(Json::array({{{"id", 8}, {"name", "Bar"}, {"output", "KDS"}}})));
        await(config.applyProductStations(Json::array(), Json::array({{{"product_id", "P2"}, {"station_id", 8}}})));
        await(db.run([](DbConnection &c) {
            c.executeScript(QStringLiteral("INSERT INTO products (id, name, sale_price, tax_rate) VALUES ('P2', 'Cola', 3.5, 17)"));
        }));
        // The record is derived from the digits 1234, the salt and the number of rounds. The PIN
        // benchmark has to repeat all three, together with user id 12 and the name Dana from the
        // staff row below.
        const QString record = demoPinRecord(QStringLiteral("1234"), salt, pinRounds);
        await(config.replaceStaff(Json::array(
            {{{"user_id", 12}, {"name", "Dana"}, {"pos_role", "WAITER"}, {"pin_hash", record.toStdString()}}})));

        RstHubOptions options;
        options.portCount = 0;
        // The fingerprint comes from the same generated identity as the security context given to
        // the server, so it matches the certificate that terminals meet when they connect.
        RstHubServer::Identity id{QStringLiteral("4f0e1c2a-0000-4000-8000-00000000a002"), QString(), QString(),
                                  identity.fingerprint()};
        RstHubServer::Callbacks callbacks;
        // Answers yes to each pairing request, so no one has to confirm it. The lambda captures
        // nothing, so the coroutine does not depend on the lambda object, which is moved into the
        // server.
        callbacks.approvePairing = [](const LanPairRequest &) -> QCoro::Task<std::optional<bool>> { co_return true; };
        server = std::make_unique<RstHubServer>(engine, queries, pins, db, secrets, dump, id, identity.toSecurityContext(),
                                                std::move(callbacks), options);
        // Set before start(), so that the readers are in place when the first terminal connects.
        server->readers = rstHubReaders(queries, RstHubEngineReads{}, [] { return QDateTime::currentDateTime(); });
        port = await(server->start());
    }

    Json send(const QString &command, Json payload) {
        // Each call gets a fresh uuid as its key, so two commands with the same content never
        // share one.
        return await(local.send(command, std::move(payload), std::nullopt, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    }

    // A device of the role paired by code and online.
    std::unique_ptr<LanHubClient> terminal(const QString &role) {
        auto client = std::make_unique<LanHubClient>(QStringLiteral("bench ") + role, QUuid::createUuid().toString(QUuid::WithoutBraces));
        // Pairing starts without a fingerprint, as the terminal does not know one yet. The
        // credentials that come back carry it, and the second connection below is made with it.
        const HubEndpoint endpoint{QStringLiteral("127.0.0.1"), port, std::nullopt};
        // The window must be open before the client pairs, because the code comes from it. Only a
        // kitchen display is tied to station 8; other roles get no station.
        const LanPairingWindow window = server->openPairing(role, role == QLatin1String("kds") ? std::optional<std::int64_t>(8) : std::nullopt);
        HubCredentials credentials = await(client->pairViaCode(endpoint, window.code));
        await(client->connectTo(HubEndpoint{endpoint.host, endpoint.port, credentials.fingerprint}, credentials));
        return client;
    }
};

// Creates the tickets first and pairs the display afterwards, so the display starts with all 200
// of them. Each iteration then changes one item on the hub and waits until the display's own
// loaded signal confirms that it shows the change.
void BM_HubTicketChangeToKitchenDisplay(benchmark::State &state) {
    application();
    TerminalHub hub(1000);
    // 200 tables, each with an order sent to the bar: 200 open tickets of one item each.
    std::vector<std::string> items;
    for (int table = 1; table <= 200; ++table) {
        const Json session = hub.send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", table}});
        const Json order = hub.send(QStringLiteral("CREATE_ORDER"), Json{{"session_uuid", session["uuid"]},
                                                                          {"send", true},
                                                                          {"items", Json::array({{{"product_id", "P2"}}})}});
        // The reply is used only for the order's uuid, while the status command needs the item's.
        // The order has a single item, so the first item of the first order is the right one.
        const std::optional<Json> detail = await(hub.local.orderDetail(QString::fromStdString(order["order_uuid"])));
        items.push_back((*detail)["orders"][0]["items"][0]["uuid"]);
    }
    std::unique_ptr<LanHubClient> kitchen = hub.terminal(QStringLiteral("kds"));
    const LanStrings &strings = LanStrings::of(AppLanguage::ar);
    KdsPage display(*kitchen, strings, QStringLiteral("ar"));
    display.resize(1920, 1080);
    display.show();
    // Both conditions are needed: a finished load alone does not prove that all 200 tickets have
    // arrived, and the count alone could be reached while a load is still running.
    if (!until([&] { return !display.loading() && display.tickets().size() == 200; })) {
        state.SkipWithError(("the display shows " + std::to_string(display.tickets().size()) + " tickets, not 200").c_str());
        return;
    }
    // Set once the display has brought its tickets up to date and shows the item in the state asked
    // (a ready one's ticket, done, has left).
    std::string wantedItem;
    std::string wantedStatus;
    bool shown = false;
    QObject::connect(&display, &KdsPage::loaded, &display, [&] {
        // Loads that arrive before the first change is asked for, or after the current one has
        // been seen, are ignored.
        if (shown || wantedItem.empty()) return;
        std::optional<std::string> status;
        for (const RstOpenTicket &ticket : display.tickets())
            for (const RstTicketItem &item : ticket.items)
                if (item.uuid.toStdString() == wantedItem) status = item.statusText.toStdString();
        // An item still on display must have the wanted status. A missing item counts only when
        // READY was asked for; while waiting for PREPARING, its absence leaves the flag false.
        shown = status ? *status == wantedStatus : wantedStatus == "READY";
    });
    std::vector<double> latencies;
    std::size_t next = 0;
    int round = 0;
    // Indexed by round. The first 200 iterations set every item to PREPARING and the next 200 set
    // them to READY, so 400 is the limit; the 300 registered below end halfway through the second
    // round.
    const char *steps[] = {"PREPARING", "READY"};
    for (auto _ : state) {
        if (next == items.size()) {
            next = 0;
            ++round;
        }
        if (round >= 2) {
            state.SkipWithError("every item is ready: fewer iterations");
            break;
        }
        // The target is set and the flag cleared before the command goes out. send() runs the
        // event loop while it waits, so the display may already show the change before send()
        // returns.
        wantedItem = items[next++];
        wantedStatus = steps[round];
        shown = false;
        QElapsedTimer t;
        t.start();
        hub.send(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", wantedItem}, {"status", wantedStatus}});
        if (!until([&] { return shown; })) {
            state.SkipWithError("the display did not show the change");
            break;
        }
        display.repaint();
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
    // After the full 300 iterations 100 items are ready and their tickets gone, so about 100
    // remain here, not 200.
    state.counters["tickets"] = double(display.tickets().size());
}
BENCHMARK(BM_HubTicketChangeToKitchenDisplay)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

// The argument is the number of rounds, used both for the stored record and for the check. Hub
// start and pairing happen before the loop, so only the PIN check is timed.
void BM_TerminalPinCheck(benchmark::State &state) {
    application();
    const int rounds = int(state.range(0));
    TerminalHub hub(rounds);
    std::unique_ptr<LanHubClient> station = hub.terminal(QStringLiteral("waiter"));
    std::vector<double> latencies;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Salt and rounds must be those the record was made from, or the right digits would not
        // match it.
        const Json user = await(station->verifyPin(12, QStringLiteral("1234"), hub.salt, rounds));
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        // A reply without a name yields an empty string, so it counts as a failed sign-in too.
        if (user.value("name", std::string()) != "Dana") {
            state.SkipWithError("the hub did not sign the waiter in");
            break;
        }
    }
    reportLatencyPercentiles(state, latencies);
}
// Each argument is a run of its own with a newly built hub: 20 checks at 1,000 rounds, then 20 at
// 100,000.
BENCHMARK(BM_TerminalPinCheck)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

}  // namespace kelu
