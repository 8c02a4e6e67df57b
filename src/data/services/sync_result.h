// The outcome of one catalog download: ok, refused because one is running, given up at the time
// limit of a whole download, or failed with the error's text (the server's message, or the
// connection text of the transport).
#pragma once

#include "base/outcome/outcome.h"

namespace kelu {

enum class SyncCode { ok, alreadyRunning, timedOut, failed };

using SyncResult = CodedOutcome<SyncCode>;

}  // namespace kelu
