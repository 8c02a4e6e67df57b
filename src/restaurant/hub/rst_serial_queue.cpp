#include "restaurant/hub/rst_serial_queue.h"

#include <QMetaObject>

namespace kelu {

void RstSerialQueue::release() {
    if (_waiting.empty()) {
        _busy = false;
        return;
    }
    // The turn passes straight to the next waiter; it resumes from the event loop, so a long
    // queue never deepens the stack.
    const std::coroutine_handle<> next = _waiting.front();
    _waiting.pop_front();
    QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
}

}  // namespace kelu
