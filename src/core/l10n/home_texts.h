// HomeTexts: the texts of the shell, the home screen and the update prompt.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class HomeTexts {
public:
    HomeTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    // Formatted texts; the arguments are inserted unchanged.
    static QString updBody(const QString &newest, const QString &installed);

    static QString appName();
    static QString welcome();
    static QString servicesTitle();
    static QString servicesSubtitle();
    static QString servicePos();
    static QString serviceRestaurant();
    static QString settings();
    static QString noServices();
    static QString posPreparing();
    static QString restaurantPreparing();
    static QString restaurantNoPermission();
    static QString retry();
    static QString backToHub();
    static QString confirm();
    static QString cancel();
    static QString updTitle();
    static QString updRequired();
    static QString updOpenFailed();
    static QString yes();
    static QString no();
};

}  // namespace kelu
