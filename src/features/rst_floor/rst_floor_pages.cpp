/*
 * Builds a new screen stack with a floor page made from the given dependencies as its bottom
 * screen; registerPages() does nothing.
 */
#include "features/rst_floor/rst_floor_pages.h"

#include "features/rst_floor/rst_floor_page.h"
#include "features/rst_floor/rst_screen_stack.h"

namespace kelu {

class PageRegistry;

namespace features::rst_floor {

RstScreenStack *tableService(RstFloorDeps deps) {
    auto *stack = new RstScreenStack;
    stack->push(new RstFloorPage(std::move(deps)));
    return stack;
}

void registerPages(PageRegistry &) {}

}  // namespace features::rst_floor

}  // namespace kelu
