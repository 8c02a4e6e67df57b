// A hub on a real database file: the configuration store, the engine with a clock the test
// moves, the read models, the one PIN verifier and the local gateway, with a small floor.
#pragma once

#include "data/db/db_test_support.h"

#include "restaurant/data/rst_config_repository.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/local_rst_gateway.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace kelu {

class RstHubTest : public DbTest {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override {
        DbTest::SetUp();
        startHub();
    }

    void startHub() {
        config = std::make_unique<RstConfigRepository>(db());
        engine = std::make_unique<RstEngine>(db(), *config, [this] { return clock; });
        queries = std::make_unique<RstQueries>(db(), [this] { return clock.toLocalTime(); });
        pins = std::make_unique<RstPinVerifier>(db(), [this] { return clock.toLocalTime(); });
        gateway = std::make_unique<LocalRstGateway>(*pins, *engine, *queries, [this] { return actor; });
    }
    // A restart: every object made again over a new handle on the same file.
    void restartHub() {
        gateway.reset();
        pins.reset();
        queries.reset();
        engine.reset();
        config.reset();
        _db.reset();
        startHub();
    }

    // Area 1; tables 1 to 3; station 7 prints, station 8 is a screen only; product "P1" goes to
    // 7, "P2" to 8, "P3" nowhere (priced 10, 3.5 and 2); P1 has a size option.
    void seedFloor() {
        await(config->applyAreas(Json::array({{{"id", 1}, {"name", "Hall"}}})));
        await(config->applyTables(Json::array({{{"id", 1}, {"area_id", 1}, {"number", "1"}},
                                                {{"id", 2}, {"area_id", 1}, {"number", "2"}},
                                                {{"id", 3}, {"area_id", 1}, {"number", "3"}}})));
        await(config->applyStations(Json::array(
            {{{"id", 7}, {"name", "Grill"}, {"output", "PRINTER"}, {"track_ready", "MANUAL"},
              {"printer_json", {{"ip", "127.0.0.1"}}}},
             {{"id", 8}, {"name", "Bar"}, {"output", "KDS"}}})));
        await(config->applyProductStations(Json::array(), Json::array({{{"product_id", "P1"}, {"station_id", 7}},
                                                                       {{"product_id", "P2"}, {"station_id", 8}}})));
        await(config->applyOptionGroups(Json::array(
            {{{"product_id", "P1"},
              {"groups", Json::array({{{"id", 11}, {"name", "Size"},
                                       {"values", Json::array({{{"id", 111}, {"label", "Large"}, {"price_delta", 2.5}}})}}})}}})));
        RawDb(path()).exec("INSERT INTO products (id, name, sale_price, tax_rate) VALUES "
                           "('P1', 'Burger', 10, 17), ('P2', 'Cola', 3.5, 17), ('P3', 'Bread', 2, 0)");
    }

    Json sendOk(const QString &command, Json payload, std::optional<QString> key = {}) {
        return await(gateway->send(command, std::move(payload), std::nullopt, std::move(key)));
    }
    // The RstException a task fails with (a failure when it does not).
    template <typename T>
    RstException failure(QCoro::Task<T> task) {
        auto outcome = waitOutcome(std::move(task));
        if (outcome.ok()) {
            ADD_FAILURE() << "the task succeeded";
            return RstException::fromWire("NONE");
        }
        try {
            std::rethrow_exception(outcome.exception);
        } catch (const RstException &e) {
            return e;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "not an RstException: " << e.what();
        }
        return RstException::fromWire("NONE");
    }

    // Runs the event loop until `condition` holds (true) or a generous limit passes (false).
    static bool eventually(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 60000); }

    long long rows(const char *table) {
        RawDb raw(path());
        return raw.number(std::string("SELECT COUNT(*) FROM ") + table);
    }

    static QString pinRecord(const QString &pin, int iterations = 1000) {
        const QByteArray salt = LanCrypto::randomBytes(16);
        const QByteArray key = LanCrypto::pbkdf2(pin.toUtf8(), salt, iterations);
        return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(iterations)
            .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(LanCrypto::sha256(key).toBase64()));
    }
    // What a device computes from the typed PIN and the hub's list and challenge.
    static QString proofFor(const QString &pin, const QString &record, const QString &challenge) {
        auto parsed = LanCrypto::parsePinHash(record);
        return LanCrypto::pinProof(pin, parsed->salt, parsed->iterations, challenge);
    }

    QDateTime clock = QDateTime(QDate(2024, 3, 7), QTime(12, 0), Qt::LocalTime).toUTC();
    RstActor actor = RstActor::fromStaff(std::string("hub-1"), "Cashier", "{}", "CASHIER", 42);
    std::unique_ptr<RstConfigRepository> config;
    std::unique_ptr<RstEngine> engine;
    std::unique_ptr<RstQueries> queries;
    std::unique_ptr<RstPinVerifier> pins;
    std::unique_ptr<LocalRstGateway> gateway;
};

}  // namespace kelu
