// The treasury's screens are what the back office's routes of transfers, opening balances,
// cheques due and approvals build.
#include "presentation/navigation/page_registry.h"

#include <gtest/gtest.h>

namespace kelu {

namespace features::treasury {
void registerPages(PageRegistry &registry);
}

namespace {

TEST(TreasuryPages, EveryTreasuryRouteHasItsScreen) {
    PageRegistry registry;
    features::treasury::registerPages(registry);
    for (const char *screen : {"TransfersScreen", "TransferFormScreen", "TransferDetailScreen", "OpeningBalancesScreen",
                               "OpeningBalanceFormScreen", "OpeningBalanceDetailScreen", "ChequesDueScreen", "ApprovalsScreen"}) {
        EXPECT_NE(registry.backOfficePage(screen), nullptr) << screen;
    }
}

}  // namespace

}  // namespace kelu
