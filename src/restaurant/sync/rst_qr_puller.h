// RstQrPuller: fetches the guests' QR requests (orders, payments, calls) from the cloud on the
// hub by polling "/hub/qr/pull" with a cursor, hands them to the engine to be stored once each,
// lets the engine accept an order by itself when the restaurant's rules allow it, and applies
// phone payments to the table's bill.
//
// The cursor lives in "sync_meta" under "rst.qr.cursor" and is saved only after the engine
// stored the requests, so requests that were not stored come again. The wait between polls is
// the cloud's "hub_poll_interval" held within 3 to 60 s (5 s at first and without one). Nothing
// is asked while QR ordering is off, but the ticks go on.
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>

namespace kelu {

class ApiClient;
class AppDatabase;
class AppLogger;
class RstConfigRepository;
class RstEngine;
class StorageService;

class RstQrPuller : public QObject {
    Q_OBJECT
public:
    static constexpr char kCursorKey[] = "rst.qr.cursor";
    static constexpr std::chrono::seconds kDefaultInterval{5};
    static constexpr std::chrono::seconds kMinInterval{3};
    static constexpr std::chrono::seconds kMaxInterval{60};

    RstQrPuller(ApiClient &api, AppDatabase &db, StorageService &storage, RstEngine &engine,
                RstConfigRepository &config, QObject *parent = nullptr);
    ~RstQrPuller() override;

    // Starts polling once, the first poll at once; later calls do nothing.
    void start();
    bool isStarted() const { return _started; }
    // No tick after this one (a poll under way ends as it began); start does not start it again.
    void stop();
    // One poll: the number of requests the engine newly stored.
    QCoro::Task<int> pullOnce();

    std::chrono::seconds interval() const { return _interval; }
    // The wait before the next tick while one is planned.
    bool tickPlanned() const { return _timer.isActive(); }
    std::chrono::milliseconds plannedWait() const { return std::chrono::milliseconds(_timer.interval()); }

    // The stored cursor (0 when none is stored or it does not read as a number).
    QCoro::Task<std::int64_t> cursor();

signals:
    // A tick's poll ended (whatever its outcome) and the next one is planned.
    void ticked();

private:
    QCoro::Task<void> tick();
    QCoro::Task<int> poll(QString base);

    ApiClient &_api;
    AppDatabase &_db;
    StorageService &_storage;
    RstEngine &_engine;
    RstConfigRepository &_config;
    QTimer _timer;
    std::chrono::seconds _interval = kDefaultInterval;
    bool _started = false;
    bool _stopped = false;
    bool _busy = false;
};

}  // namespace kelu
