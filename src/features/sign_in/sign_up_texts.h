// SignUpTexts: the texts of password reset and sign-up (suEmail is also the e-mail field of the sign-up form).
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class SignUpTexts {
public:
    SignUpTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString fpTitle();
    static QString fpOwner();
    static QString fpOther();
    static QString suEmail();
    static QString fpSend();
    static QString fpSent();
    static QString suStepDetails();
    static QString suStepVerify();
    static QString suStoreName();
    static QString suSubdomain();
    static QString suSubdomainHint();
    static QString suSubdomainFree();
    static QString suSubdomainTaken();
    static QString suYourName();
    static QString suPhone();
    static QString suPassword();
    static QString suCountry();
    static QString suCurrency();
    static QString suTerms();
    static QString suCreate();
    static QString suRequired();
    static QString suEmailInvalid();
    static QString suPasswordShort();
    static QString suAcceptTerms();
    static QString suCodeSent();
    static QString suCode();
    static QString suVerify();
    static QString suResend();
    static QString suResent();
    static QString suSpam();
    static QString suProvisioning();
    static QString suProvisioningHint();
    static QString suReady();
    static QString suReadyHint();
    static QString suGoLogin();
    static QString suFailed();
    static QString suTitle();
    static QString suTimedOut();
};

}  // namespace kelu
