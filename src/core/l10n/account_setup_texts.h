// AccountSetupTexts: the texts of account setup (the two validator texts are read by the account-ID check).
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class AccountSetupTexts {
public:
    AccountSetupTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString accountSetupTitle();
    static QString accountSetupSubtitle();
    static QString accountIdLabel();
    static QString accountDomainHint();
    static QString accountSetupFooter();
    static QString startNow();
    static QString suNoAccount();
    static QString suCreateAccount();
    static QString subdomainRequired();
    static QString subdomainInvalid();
    static QString suVisitSite();
    static QString suOpenFailed();
    static QString suAfterWeb();
};

}  // namespace kelu
