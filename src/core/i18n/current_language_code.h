// The code of the current interface language ("ar" or "en"), process-wide. LocaleController
// writes it when it is built and on every switch; the REST client's "X-Locale" header and the
// download of server PDFs ("lang") read it when they build a request. Before the controller
// exists it reads "ar", the default language.
#pragma once

#include <QString>

namespace kelu {

QString currentLanguageCode();
void setCurrentLanguageCode(const QString &code);

}  // namespace kelu
