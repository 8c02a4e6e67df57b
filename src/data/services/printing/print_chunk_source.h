// The bytes of one print job handed over piece by piece, so that a long job never has to be in
// memory whole: each call gives the next piece, none once the job is complete. A call may throw;
// the job then fails with that error.
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace kelu {

using PrintChunkSource = std::function<QCoro::Task<std::optional<QByteArray>>()>;

// The bytes as one piece.
PrintChunkSource singleChunk(QByteArray bytes);

// Every piece of the source, in order, as one array (for transports that take a job whole).
QCoro::Task<QByteArray> gatherChunks(PrintChunkSource source);

}  // namespace kelu
