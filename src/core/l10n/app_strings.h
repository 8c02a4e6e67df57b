// AppStrings: the texts of every area under one name, and the language switch. The texts live in
// one table per area (text_table.h; HomeTexts, PrintTexts, …): new code reads its area's table,
// this name serves code that reads texts of several areas or has not moved over yet.
#pragma once

#include "core/l10n/home_texts.h"
#include "core/l10n/sign_in_texts.h"
#include "core/l10n/account_setup_texts.h"
#include "core/l10n/account_texts.h"
#include "core/l10n/connection_texts.h"
#include "core/l10n/settings_texts.h"
#include "core/l10n/print_texts.h"
#include "core/l10n/sync_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/customer_texts.h"
#include "core/l10n/product_texts.h"
#include "core/l10n/payment_texts.h"
#include "core/l10n/shift_texts.h"

#include <QString>

#include <vector>

namespace kelu {

class AppStrings : public HomeTexts,
                   public SignInTexts,
                   public AccountSetupTexts,
                   public AccountTexts,
                   public ConnectionTexts,
                   public SettingsTexts,
                   public PrintTexts,
                   public SyncTexts,
                   public SaleTexts,
                   public CustomerTexts,
                   public ProductTexts,
                   public PaymentTexts,
                   public ShiftTexts {
public:
    AppStrings() = delete;

    // The language of every area's texts; only LocaleController calls use().
    static void use(AppLanguage language) { TextTable::use(language); }
    static AppLanguage current() { return TextTable::current(); }
    // The vendor's web site, named by suVisitSite, suOpenFailed and updOpenFailed.
    static QString vendorSite() { return TextTable::vendorSite(); }

    struct Area {
        const char *name;
        const TextTable *table;
    };
    // Every shared area's table (the feature folders' own are programTextAreas's), for the checks of
    // every text.
    static std::vector<Area> areas();
};

}  // namespace kelu
