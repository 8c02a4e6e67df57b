// The outcome of one upload of local sales. ok: every request of the push succeeded (single
// documents may still have been refused and marked in error); skipped: a push was running or
// the device is not signed in; unauthorized: the server answered HTTP 401; failed: another
// failing request. The last two carry the error text of the failing request.
#pragma once

#include "base/outcome/outcome.h"

namespace kelu {

enum class PushCode { ok, skipped, unauthorized, failed };

using PushResult = CodedOutcome<PushCode>;

}  // namespace kelu
