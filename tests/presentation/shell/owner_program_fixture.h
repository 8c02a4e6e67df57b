// The program as the demo's owner uses it: the real start-up (ShellFixture) over the demo tenant
// with its whole back office (the demo company and a month of its documents), signed in as an
// owner ("owner1") who holds every right, service and feature the back office's menu names and
// may use the till, so every page and the till open. `open` shows a location and waits until no
// page of the window is loading.
#pragma once

#include "shell_fixture.h"

#include "support/demo_tenant.h"
#include "support/erp_store.h"

#include <memory>
#include <string>

namespace kelu {

class OwnerProgramFixture : public ShellFixture {
protected:
    // Installs the demo and the owner's stored sign-in; start() then opens the hub.
    void SetUp() override;

    // Shows the location (through the router) and waits until no shown page is loading.
    void open(const std::string &location);

    DemoTenant demo;
    std::shared_ptr<ErpStore> store;
};

}  // namespace kelu
