// Applies an interface language to the application as a whole: the layout direction (right to
// left except in English), the default locale that the toolkit's widgets use (with Latin
// digits, LatinDigitsLocalizations) and the toolkit's own translated texts.
#pragma once

#include "core/i18n/app_language.h"

#include <Qt>

namespace kelu {

Qt::LayoutDirection layoutDirectionFor(AppLanguage language);

// Needs a QGuiApplication for the direction; without one only the default locale changes.
void applyUiLanguage(AppLanguage language);

}  // namespace kelu
