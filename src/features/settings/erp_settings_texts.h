// ErpSettingsTexts: the texts of the back office's settings screens: the store settings with
// its branches and the branch dialog, the POS settings, the frame both are built on, and the app
// settings. Each getter gives the text of the current language (TextTable::current); "{n}" and
// "{name}" are replaced by the screen.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

#define KELU_ERP_SETTINGS_TEXT_KEYS(X) \
    X(erpPosSettings) X(erpStoreSettings) X(erpAppSettingsPage) \
    X(roleSuperAdmin) X(roleAdmin) X(roleUser) X(userNameLabel) X(userLoginLabel) X(erpSettingsAccountTitle) \
    X(userRoleLabel) X(aboutAppName) X(aboutVersion) X(aboutTitle) X(branchEditTitle) \
    X(branchNewTitle) X(branchCode) X(branchName) X(branchAddress) X(branchPhone) X(branchTaxNumber) \
    X(branchCodeNameRequired) X(hintCashRounding) X(hintDefaultPriceList) X(hintDefaultWarehouse) \
    X(hintNegativeStock) X(hintPricesIncludeTax) X(posSettingsTitle) X(posNoRight) X(posNoKeys) \
    X(posLocked) X(posSection) X(erpSettingsPosNote) X(optionNone) X(nothingToSave) X(settingsSaveFailed) \
    X(settingsSaved) X(settingsSaving) X(settingsLoadFailed) X(noSettings) X(costAverage) \
    X(costFifo) X(storeSettingsTitle) X(storeNoRight) X(branchSaveFailed) X(branchSaved) \
    X(makeDefaultConfirm) X(makeDefaultQuestion) X(defaultBranchTitle) X(makeDefaultFailed) \
    X(defaultBranchSet) X(storeLocked) X(lockedAfterPosting) X(noBranches) X(branchDefault) \
    X(makeDefault) X(branchesTitle)

class ErpSettingsTexts {
public:
    ErpSettingsTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

#define KELU_ERP_SETTINGS_TEXT_GETTER_DECL(name) static QString name();
    KELU_ERP_SETTINGS_TEXT_KEYS(KELU_ERP_SETTINGS_TEXT_GETTER_DECL)
#undef KELU_ERP_SETTINGS_TEXT_GETTER_DECL
};

}  // namespace kelu
