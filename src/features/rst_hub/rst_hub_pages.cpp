// The restaurant hub's pages. The hub's page opens from the restaurant gate, which the shell
// builds with the restaurant's services; no path of its own is registered here.
#include "presentation/navigation/page_registry.h"

namespace kelu::features::rst_hub {

void registerPages(PageRegistry &registry) { (void)registry; }

}  // namespace kelu::features::rst_hub
