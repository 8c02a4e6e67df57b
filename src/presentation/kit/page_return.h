// A page opened over another and the result it closes with: pushForResult opens a route over
// the page (on the page stack that holds it) and calls back once the stack is down to the page
// again, with the result the page above closed with (false when it was left by going back);
// closeWithResult closes the page that holds a widget and leaves the result for the page under
// it.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace kelu {

void pushForResult(QWidget *from, const std::function<void(const std::string &)> &push, const std::string &route,
                   std::function<void(bool result)> returned);
// False when no page lies under it (the page then stays).
bool closeWithResult(QWidget *page, bool result);

}  // namespace kelu
