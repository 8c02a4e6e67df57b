// Which screen a restaurant LAN device shows, from its link's phase, whether it has been online
// since the shell started ("linked", never reset) and whether the hub's address is being typed by
// hand. First match wins:
//   linked and searching, syncing or online  -> the work screen (offline banner unless online)
//   manual and not online                    -> the code entry by hand
//   needs a code                             -> the code entry
//   revoked / update required                -> the terminal messages
//   syncing                                  -> waiting "syncing"
//   anything else                            -> waiting "searching" with its ways out
#pragma once

#include "restaurant/lan/lan_device_link.h"

namespace kelu {

enum class DeviceShellPage { work, workOffline, manualEntry, codeEntry, revoked, updateRequired, syncing, searching };

DeviceShellPage deviceShellScreen(LanLinkPhase phase, bool linked, bool manual);

// The work screen a device role opens: the kitchen display, the queue display, else the floor
// behind the PIN lock ("waiter", "pos" and any other).
enum class DeviceWork { kitchen, queue, floor };
DeviceWork deviceWorkOf(const QString &role);

}  // namespace kelu
