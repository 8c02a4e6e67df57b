// The outcome of one catalog download: ok, refused because one is running, given up at the time
// limit of a whole download, a reply that could not be read (no JSON, cut short, nested too
// deep), or failed with the error's text (the server's message, or the connection text of the
// transport).
#pragma once

#include "base/outcome/outcome.h"

namespace kelu {

enum class SyncCode { ok, alreadyRunning, timedOut, unreadable, failed };

using SyncResult = CodedOutcome<SyncCode>;

}  // namespace kelu
