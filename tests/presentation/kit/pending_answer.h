// PendingAnswer: a number a test answers when it chooses, for a load or an action that awaits its
// future; the test decides what the page sees and when.
#pragma once

#include <QFuture>
#include <QPromise>

namespace kelu {

struct PendingAnswer {
    QPromise<int> promise;
    PendingAnswer() { promise.start(); }
    void answer(int value) {
        promise.addResult(value);
        promise.finish();
    }
};

}  // namespace kelu
