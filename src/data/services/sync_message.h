// The text the screens show for the outcome of a download or an upload, in the current language:
// the error's own text where one came, else the text of the code; empty on success.
#pragma once

#include "data/services/push_result.h"
#include "data/services/sync_result.h"

#include <QString>

namespace kelu {

QString syncMessage(const SyncResult &result);
QString pushMessage(const PushResult &result);

}  // namespace kelu
