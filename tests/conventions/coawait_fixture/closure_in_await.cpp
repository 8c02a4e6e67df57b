// The shape the co_await check exists for: a closure that captures a QString, made in the same
// full-expression as a co_await. g++ 12 copies it bit for bit and destroys both copies. This file
// is built by no target; the check's own test parses it and expects the closure reported.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace kelu {

namespace {

QCoro::Task<int> runLater(std::function<int()> job) { co_return job(); }

QCoro::Task<int> lengthLater(QString text) {
    co_return co_await runLater([text] { return int(text.size()); });
}

}  // namespace

int useLengthLater() { return lengthLater(QStringLiteral("x")).isReady() ? 1 : 0; }

}  // namespace kelu
