// The server's PDF of a document into the print dialog with preview. openDocumentPdf fetches
// the bytes (GET on the tenant API with "lang" set to the interface language unless the caller's
// query sets it) and opens the preview over them: whatever page the dialog asks for, the same
// document is drawn, since the server's layout is final. A failure shows the server's message
// (or "تعذّر فتح ملف PDF") in a red snackbar, only while the calling screen is still there. It
// completes when the preview has the document or the error was shown; it never fails.
#pragma once

#include "base/json/json_utils.h"

#include <QString>
#include <QCoro/QCoroTask>

class QWidget;

namespace kelu {

class V2Api;

// The query sent: "lang" first, then every entry of `query` over it.
Json documentPdfQuery(const Json &query);

QCoro::Task<void> openDocumentPdf(QWidget *context, V2Api &api, QString path, QString jobName,
                                  Json query = Json());

}  // namespace kelu
