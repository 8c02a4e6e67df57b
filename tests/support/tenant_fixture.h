// A tenant API stand-in on a free port and an ApiClient that trusts its CA (and no system
// roots), with retry waits recorded instead of slept.
#pragma once

#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "data/api/api_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class TenantFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(api.listen());
        client = makeClient();
    }

    // A client trusting the stand-in; the waits it asks for go to `waits`, and `duringWait`
    // (when set) runs inside each wait.
    std::shared_ptr<ApiClient> makeClient(ApiTimeouts timeouts = {}) {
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
