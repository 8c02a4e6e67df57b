// The restaurant LAN device's screens. The device gate builds the device shell with the
// terminal's restaurant services; no path of its own is registered here.
#include "presentation/navigation/page_registry.h"

namespace kelu::features::rst_devices {

void registerPages(PageRegistry &registry) { (void)registry; }

}  // namespace kelu::features::rst_devices
