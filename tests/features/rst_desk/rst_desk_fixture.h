// The desk screens as staff meet them: the program signed in at the hub till of the demo
// restaurant, its floor over the hub's real engine, and the demo tenant. A screen is opened by the
// name the floor opens it under, or built directly over a gateway of the test's own
// (RstDeskRecorder: the hub's gateway with the commands sent recorded, and failures to stage).
#pragma once

#include "../rst_floor/rst_floor_fixture.h"

#include "../../presentation/kit/shown_top_level.h"

#include "features/rst_desk/rst_desk_deps.h"
#include "presentation/kit/snackbar.h"
#include "restaurant/domain/rst_exception.h"
#include "rst_kit/rst_choice_sheet.h"
#include "shell/app_services.h"
#include "core/services/storage_service.h"

#include <QAbstractButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace kelu {

// The hub's gateway as a device sees it, with every command recorded (name, payload, key) and
// failures to stage: the next sends fail with HUB_UNAVAILABLE, the next reads of the deliveries,
// of the reservations or of the QR requests fail.
class RstDeskRecorder : public RstGateway {
public:
    struct Sent {
        QString command;
        Json payload;
        std::optional<std::int64_t> version;
        QString key;
    };
    explicit RstDeskRecorder(RstGateway &inner) : _inner(inner) {
        connect(&inner, &RstGateway::changes, this, &RstGateway::changes);
    }
    std::vector<Sent> sent;
    int unreachableSends = 0;
    int failingDeliveryReads = 0;
    int failingReservationReads = 0;
    int failingQrReads = 0;

    QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> expectedVersion = {},
                           std::optional<QString> idempotencyKey = {}) override {
        sent.push_back({command, payload, expectedVersion, idempotencyKey.value_or(QString())});
        if (unreachableSends > 0) {
            --unreachableSends;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> sending = _inner.send(command, payload, expectedVersion, idempotencyKey);
        Json out = co_await std::move(sending);
        co_return out;
    }
    QCoro::Task<Json> floor() override { return _inner.floor(); }
    QCoro::Task<std::optional<Json>> sessionDetail(QString uuid) override { return _inner.sessionDetail(uuid); }
    QCoro::Task<std::optional<Json>> orderDetail(QString uuid) override { return _inner.orderDetail(uuid); }
    QCoro::Task<Json> openCounterOrders() override { return _inner.openCounterOrders(); }
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> station = {}) override { return _inner.openTickets(station); }
    QCoro::Task<Json> readyQueueNumbers() override { return _inner.readyQueueNumbers(); }
    QCoro::Task<Json> pendingQrRequests() override {
        if (failingQrReads > 0) {
            --failingQrReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> reading = _inner.pendingQrRequests();
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> reservationsOn(QDateTime day) override {
        if (failingReservationReads > 0) {
            --failingReservationReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> reading = _inner.reservationsOn(day);
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> openDeliveries() override {
        if (failingDeliveryReads > 0) {
            --failingDeliveryReads;
            throw RstException(RstError::hubUnavailable, std::string("hub gone"));
        }
        QCoro::Task<Json> reading = _inner.openDeliveries();
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> staffWithPin() override { return _inner.staffWithPin(); }
    QCoro::Task<QString> pinChallenge() override { return _inner.pinChallenge(); }

    // The sends of one command, in order.
    std::vector<Sent> of(const char *command) const {
        std::vector<Sent> out;
        for (const Sent &s : sent)
            if (s.command == QLatin1String(command)) out.push_back(s);
        return out;
    }

private:
    RstGateway &_inner;
};

class RstDeskTest : public RstFloorTest {
protected:
    void TearDown() override {
        for (QWidget *w : owned) delete w;
        owned.clear();
        approving.reset();
        recorder.reset();
        RstFloorTest::TearDown();
    }

    // The screen the floor opens under the name, on top of the floor's stack once it has read.
    template <typename T>
    T *openNamed(const char *name) {
        QWidget *page = floorScreen()->deps().page(QString::fromLatin1(name));
        T *screen = qobject_cast<T *>(page);
        EXPECT_NE(screen, nullptr) << name;
        if (!screen) return nullptr;
        stack()->push(page);
        EXPECT_TRUE(eventually([&] { return screen->loads() > 0; }));
        return screen;
    }

    // The desk's parts over the recorder (made on first use) and the program's cloud client.
    RstDeskDeps recordedDeps() {
        if (!recorder) {
            recorder = std::make_unique<RstDeskRecorder>(hub().gateway());
            approving = std::make_unique<ApprovingGateway>(*recorder);
        }
        RstDeskDeps deps;
        deps.gateway = approving.get();
        RestaurantServices *rst = &hub();
        deps.actor = [rst] { return rst->currentActor(); };
        deps.api = shell->services().apiClient;
        std::shared_ptr<StorageService> storage = shell->services().storage;
        deps.baseUrl = [storage] { return storage->baseUrl(); };
        return deps;
    }
    // A screen of its own window, shown at the size.
    template <typename T>
    T *shownAlone(RstDeskDeps deps, QSize size = QSize(900, 700)) {
        auto *screen = new T(std::move(deps));
        owned.push_back(screen);
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(eventually([&] { return screen->loads() > 0; }));
        return screen;
    }

    static void press(QWidget *button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The button of that name on the card whose "uuid" property is the uuid.
    template <typename Screen>
    static QAbstractButton *cardButton(Screen *screen, const QString &uuid, const char *name) {
        for (QWidget *card : screen->cards())
            if (card->property("uuid").toString() == uuid) return card->findChild<QAbstractButton *>(QString::fromLatin1(name));
        return nullptr;
    }
    // The sheet of choices once it shows.
    static RstChoiceSheet *choiceSheet() {
        RstChoiceSheet *sheet = nullptr;
        (void)eventually([&] { return (sheet = shownTopLevel<RstChoiceSheet>()) != nullptr; });
        return sheet;
    }
    QString snackText(QWidget *on) {
        Snackbar *bar = nullptr;
        (void)eventually([&] { return (bar = Snackbar::showingOn(on)) != nullptr; });
        return bar ? bar->message() : QString();
    }

    RstCloudReports &cloud() { return demo.restaurant->reports; }

    std::unique_ptr<RstDeskRecorder> recorder;
    std::unique_ptr<ApprovingGateway> approving;
    std::vector<QWidget *> owned;
};

}  // namespace kelu
