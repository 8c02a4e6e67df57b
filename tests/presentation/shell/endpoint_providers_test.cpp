// The endpoint objects come from the installed bundle's V2Api, once per bundle.
#include "shell/endpoint_providers.h"

#include "shell/app_services_provider.h"
#include "data/network/api_client.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "data/v2/v2_api.h"

#include <gtest/gtest.h>

namespace kelu {

TEST(EndpointProviders, OneObjectPerBundleAndNoneOutsideIt) {
    EXPECT_THROW(salesApiProvider(), AppServicesNotInstalled);

    // Only the client and the V2Api are filled in, which is enough for the endpoint accessors.
    AppServices first;
    first.apiClient = ApiClient::create(ApiClientOptions{});
    first.v2Api = std::make_shared<V2Api>(first.apiClient);
    {
        const AppServicesScope scope(first);
        EXPECT_EQ(&salesApiProvider(), &salesApiProvider());
        EXPECT_EQ(&treasuryApiProvider(), &treasuryApiProvider());
    }

    // The copy shares the first bundle's client but gets a V2Api of its own, so the endpoint
    // objects must be built anew for it.
    AppServices second = first;
    second.v2Api = std::make_shared<V2Api>(first.apiClient);
    const AppServicesScope scope(second);
    SalesApi *forSecond = &salesApiProvider();
    EXPECT_EQ(forSecond, &salesApiProvider());

    AppServices empty;
    const AppServicesScope inner(empty);
    // The inner bundle has no V2Api, and the object already made for the outer bundle must not be
    // handed out in its place.
    EXPECT_THROW(salesApiProvider(), std::logic_error);
}

}  // namespace kelu
