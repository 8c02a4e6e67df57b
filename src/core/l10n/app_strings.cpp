/*
 * Gathers the tables of the shared text areas into one list, pairing each with its class name.
 */
#include "core/l10n/app_strings.h"

#include "core/l10n/accounting_texts.h"
#include "core/l10n/erp_texts.h"
#include "core/l10n/kit_texts.h"
#include "core/l10n/page_texts.h"
#include "core/l10n/shell_texts.h"
#include "core/l10n/trade_doc_texts.h"

namespace kelu {

// The pointers refer to the areas' static tables, so they outlive the returned vector; the call
// builds any table not read before. The areas from PageTexts on are not bases of AppStrings and
// appear only here. A new area has to be added by hand.
std::vector<AppStrings::Area> AppStrings::areas() {
    return {
        {"HomeTexts", &HomeTexts::table()},
        {"SignInTexts", &SignInTexts::table()},
        {"AccountSetupTexts", &AccountSetupTexts::table()},
        {"AccountTexts", &AccountTexts::table()},
        {"ConnectionTexts", &ConnectionTexts::table()},
        {"SettingsTexts", &SettingsTexts::table()},
        {"PrintTexts", &PrintTexts::table()},
        {"SyncTexts", &SyncTexts::table()},
        {"SaleTexts", &SaleTexts::table()},
        {"CustomerTexts", &CustomerTexts::table()},
        {"ProductTexts", &ProductTexts::table()},
        {"PaymentTexts", &PaymentTexts::table()},
        {"ShiftTexts", &ShiftTexts::table()},
        {"PageTexts", &PageTexts::table()},
        {"AccountingTexts", &AccountingTexts::table()},
        {"KitTexts", &KitTexts::table()},
        {"ShellTexts", &ShellTexts::table()},
        {"ErpTexts", &ErpTexts::table()},
        {"TradeDocTexts", &TradeDocTexts::table()},
    };
}

}  // namespace kelu
