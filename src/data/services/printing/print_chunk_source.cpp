#include "data/services/printing/print_chunk_source.h"

#include <memory>

namespace kelu {

namespace {
// A plain function, not a capturing lambda: the coroutine frame keeps its own copy of `held`.
QCoro::Task<std::optional<QByteArray>> takeOnce(std::shared_ptr<std::optional<QByteArray>> held) {
    std::optional<QByteArray> piece = std::move(*held);
    held->reset();
    co_return piece;
}
}  // namespace

PrintChunkSource singleChunk(QByteArray bytes) {
    auto held = std::make_shared<std::optional<QByteArray>>(std::move(bytes));
    return [held] { return takeOnce(held); };
}

QCoro::Task<QByteArray> gatherChunks(PrintChunkSource source) {
    QByteArray all;
    for (;;) {
        QCoro::Task<std::optional<QByteArray>> next = source();
        std::optional<QByteArray> piece = co_await next;
        if (!piece) break;
        all.append(*piece);
    }
    co_return all;
}

}  // namespace kelu
