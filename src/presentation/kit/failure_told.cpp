/*
 * Hangs checks on a page as child objects, so byPage() finds them through the object tree.
 */
#include "presentation/kit/failure_told.h"

namespace kelu {

FailureTold::FailureTold(QWidget *page, Check told) : QObject(page), _told(std::move(told)) {
    setObjectName(QStringLiteral("failureTold"));
}

FailureTold *FailureTold::install(QWidget *page, Check told) { return new FailureTold(page, std::move(told)); }

bool FailureTold::byPage(const QWidget *page, std::exception_ptr error) {
    if (!page) return false;
    // Direct children only: a check installed on a nested widget has no say here. The first check
    // that answers true ends the search.
    for (const FailureTold *check : page->findChildren<FailureTold *>(Qt::FindDirectChildrenOnly)) {
        if (check->_told && check->_told(error)) return true;
    }
    return false;
}

}  // namespace kelu
