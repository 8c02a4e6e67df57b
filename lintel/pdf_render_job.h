// One queued "renderToPdf" request.
#pragma once

#include "runner/method_result.h"

#include <QtCore/QString>

#include <memory>
#include <string>

namespace lintel {

struct PdfRenderJob {
    std::string html;  // UTF-8
    double widthInches = 80.0 / 25.4;
    QString userDataFolder;
    QString browserExecutableFolder;
    // Answered exactly once, by the queue.
    std::shared_ptr<kelu::runner::MethodResult> result;
};

}  // namespace lintel
