// The program's back office for the tests: the route rows and menu entries of the shell, and every
// feature folder, registered in the order the shell registers them.
#pragma once

#include "presentation/erp/back_office_rows.h"
#include "presentation/navigation/page_registry.h"
#include "shell/feature_pages.h"

namespace kelu {

inline const BackOfficeRows &programBackOffice() {
    static const PageRegistry pages = [] {
        PageRegistry registry;
        registerFeaturePages(registry);
        return registry;
    }();
    return pages.backOffice();
}

}  // namespace kelu
