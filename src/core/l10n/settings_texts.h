// SettingsTexts: the texts of the device settings.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class SettingsTexts {
public:
    SettingsTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString readOnlyHint();
    static QString sectionStore();
    static QString sectionPrinter();
    static QString sectionSync();
    static QString sectionAppearance();
    static QString sectionSession();
    static QString storeName();
    static QString vatNumber();
    static QString vatRate();
    static QString currency();
    static QString appearance();
    static QString themeLight();
    static QString themeDark();
    static QString language();
    static QString scanSound();
    static QString openDrawer();
    static QString currentCashier();
    static QString deviceId();
    static QString settingsUpdateFailed();
    static QString catalogSyncing();
    static QString syncCatalogFailed();
    // The printer scans and the test print ("{e}": the underlying error).
    static QString btNoPermission();
    static QString btOff();
    static QString btNonePaired();
    static QString btReadFailed();
    static QString usbNone();
    static QString usbReadFailed();
    static QString systemPrintersNone();
    static QString systemPrintersReadFailed();
    static QString testPrintFailed();
};

}  // namespace kelu
