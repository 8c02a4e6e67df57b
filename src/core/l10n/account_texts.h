// AccountTexts: the texts of account deletion and sign-out ({n}: retention days, {a}: account ID, {d}: deletion date).
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class AccountTexts {
public:
    AccountTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString logout();
    static QString delAccount();
    static QString delTitle();
    static QString delWarn();
    static QString delPassword();
    static QString delConfirmLabel();
    static QString delConfirmBtn();
    static QString delOwnerOnly();
    static QString delDone();
    static QString back();
};

}  // namespace kelu
