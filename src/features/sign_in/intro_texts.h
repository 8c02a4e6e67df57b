// IntroTexts: the texts of the introduction beside the sign-in and account setup forms.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class IntroTexts {
public:
    IntroTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString landingBadge();
    static QString heroTitle1();
    static QString heroTitle2();
    static QString heroSubtitle();
    static QString heroCheck1();
    static QString heroCheck2();
    static QString heroCheck3();
    static QString feature1Title();
    static QString feature1Body();
    static QString feature2Title();
    static QString feature2Body();
    static QString feature3Title();
    static QString feature3Body();
    static QString footerText();
    static QString switchToDark();
    static QString switchToLight();
};

}  // namespace kelu
