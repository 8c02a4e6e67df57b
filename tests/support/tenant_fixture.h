// A tenant API stand-in on a free port and an ApiClient that trusts its CA (and no system
// roots), with retry waits recorded instead of slept.
#pragma once

#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "data/network/api_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace kelu {

class TenantFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(api.listen());
        client = makeClient();
    }

    // The time-outs of the fixture's clients: a reply the stand-in never sends ends the call
    // with a time-out error well within the test runner's limit per test (120 s), where the
    // program's own time-outs (a minute for a reply alone) would come close to it. Loopback
    // answers take milliseconds even on a loaded machine, so these still leave wide room.
    static ApiTimeouts testTimeouts() {
        using namespace std::chrono_literals;
        ApiTimeouts timeouts;
        timeouts.connect = 10s;
        timeouts.send = 10s;
        timeouts.sendFile = 10s;
        timeouts.receive = 20s;
        timeouts.receiveBytes = 20s;
        return timeouts;
    }

    // A client trusting the stand-in; the waits it asks for go to `waits`, and `duringWait`
    // (when set) runs inside each wait.
    std::shared_ptr<ApiClient> makeClient(ApiTimeouts timeouts = testTimeouts()) {
        ApiClientOptions options;
        options.extraRoots = {api.caCertificate()};
        options.withSystemRoots = false;
        options.timeouts = timeouts;
        options.retryWait = [this](std::chrono::milliseconds wait) -> QCoro::Task<void> {
            waits.push_back(wait);
            if (duringWait) duringWait();
            co_return;
        };
        return ApiClient::create(std::move(options));
    }

    TenantStandIn api;
    std::shared_ptr<ApiClient> client;
    std::vector<std::chrono::milliseconds> waits;
    std::function<void()> duringWait;
};

}  // namespace kelu
