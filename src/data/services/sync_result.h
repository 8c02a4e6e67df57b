// The outcome of one catalog download: ok, refused because one is running, or failed with the
// error's text (the server's message, or the connection text of the transport).
#pragma once

#include "base/outcome/outcome.h"

namespace kelu {

enum class SyncCode { ok, alreadyRunning, failed };

using SyncResult = CodedOutcome<SyncCode>;

}  // namespace kelu
