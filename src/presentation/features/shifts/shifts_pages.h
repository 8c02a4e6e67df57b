// The back office's shift pages: the POS session list and a session's detail.
#pragma once

namespace kelu {

class PageRegistry;

void registerShiftsPages(PageRegistry &registry);

}  // namespace kelu
