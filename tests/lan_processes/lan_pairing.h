// A LAN terminal's process set up on the hub's process, as the restaurant does it: "Add device"
// for the terminal's role on the hub, the code it shows typed on the terminal with the hub's
// address, the approval on the hub; then the terminal at work and its row on the hub once it says
// the terminal is connected.
#pragma once

#include <QString>

namespace kelu {

class LanRoleProcess;

struct LanPairing {
    QString uuid;       // the terminal's device uuid
    QString hubState;   // the hub's answer on the terminal's row ("state <role · connected>")
    QString failure;    // empty when every step answered as it should
};

LanPairing pairWithHub(LanRoleProcess &hub, LanRoleProcess &terminal, const QString &deviceRole, int port);

}  // namespace kelu
