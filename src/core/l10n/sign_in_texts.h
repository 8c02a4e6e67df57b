// SignInTexts: the texts of sign-in: the form, the session dialogs and the account chip.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class SignInTexts {
public:
    SignInTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString loginTitle();
    static QString usernameLabel();
    static QString passwordLabel();
    static QString rememberMe();
    static QString loginAction();
    static QString fpLink();
    static QString usernameRequired();
    static QString passwordRequired();
    static QString sessionExpiredBody();
    static QString sessionConflictTitle();
    static QString sessionConflictBody();
    static QString accountChip();
    static QString changeAccount();
    static QString secretsNotKept();
};

}  // namespace kelu
