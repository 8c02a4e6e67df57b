// The restaurant kit's tests: a hub on a real database file (the engine fixture with its local
// gateway), staff with PINs, the approving gateway over the hub's gateway, and a screen shown in
// a language of the test's choice.
#pragma once

#include "restaurant/rst_hub_fixture.h"

#include "presentation/kit/picture_language.h"
#include "support/wait_outcome.h"

#include "core/l10n/rst_strings.h"
#include "restaurant/approving_gateway.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

namespace kelu {

// The hub's gateway as a device sees it, with a record of what was sent through it; when told to,
// it loses the answer of the next command after the hub ran it (a reply that never came back).
class RecordingGateway : public ApprovingGateway {
public:
    using ApprovingGateway::ApprovingGateway;
    struct Sent {
        QString command;
        nlohmann::ordered_json payload;
        QString key;
        std::optional<std::int64_t> expectedVersion;
    };
    QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> expectedVersion = {},
                           std::optional<QString> idempotencyKey = {}) override {
        sent.push_back(Sent{command, payload, idempotencyKey.value_or(QString()), expectedVersion});
        Json data = co_await inner().send(command, payload, expectedVersion, idempotencyKey);
        if (loseNextAnswer) {
            loseNextAnswer = false;
            throw RstException(RstError::hubUnavailable, "timeout");
        }
        co_return data;
    }
    std::vector<Sent> sent;
    bool loseNextAnswer = false;
};

template <typename T>
T *waitForTopLevel() {
    T *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<T *>(widget); w && w->isVisible()) found = w;
        return found != nullptr;
    }, 30000);
    return found;
}

template <typename T>
int visibleCount() {
    int n = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<T *>(widget); w && w->isVisible()) ++n;
    return n;
}

class RstKitTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        PictureLanguage::use(AppLanguage(AppLanguage::en));
        managerRecord = pinRecord(QStringLiteral("1234"));
        kitchenRecord = pinRecord(QStringLiteral("5555"));
        screen.resize(900, 640);
        screen.show();
    }
    void TearDown() override {
        RstHubTest::TearDown();
    }
    // A manager, a waiter and a kitchen member with PINs; the acting member is kitchen staff, who
    // may not open tables.
    void seedStaff(bool withWaiter = true) {
        Json staff = Json::array({{{"user_id", 12}, {"name", "Dana"}, {"pos_role", "MANAGER"},
                                   {"pin_hash", managerRecord.toStdString()}},
                                  {{"user_id", 30}, {"name", "Kim"}, {"pos_role", "KITCHEN"},
                                   {"pin_hash", kitchenRecord.toStdString()}}});
        if (withWaiter)
            staff.insert(staff.begin(), Json{{"user_id", 20}, {"name", "Adam"}, {"pos_role", "WAITER"},
                                             {"pin_hash", pinRecord(QStringLiteral("7777")).toStdString()}});
        await(config->replaceStaff(staff));
        actor = RstActor::fromStaff(std::string("kds-1"), "Kim", "{}", "KITCHEN", 30);
    }

    PictureLanguage language;
    QString managerRecord;
    QString kitchenRecord;
    QWidget screen;
};

}  // namespace kelu
