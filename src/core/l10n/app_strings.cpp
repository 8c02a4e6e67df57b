#include "core/l10n/app_strings.h"

#include "core/l10n/accounting_texts.h"
#include "core/l10n/catalog_texts.h"
#include "core/l10n/erp_settings_texts.h"
#include "core/l10n/erp_texts.h"
#include "core/l10n/customer_screen_texts.h"
#include "core/l10n/dashboard_texts.h"
#include "core/l10n/kit_texts.h"
#include "core/l10n/ledger_texts.h"
#include "core/l10n/page_texts.h"
#include "core/l10n/party_list_texts.h"
#include "core/l10n/party_lookup_texts.h"
#include "core/l10n/product_form_texts.h"
#include "core/l10n/promotion_texts.h"
#include "core/l10n/purchasing_texts.h"
#include "core/l10n/option_texts.h"
#include "core/l10n/payment_sheet_strings.h"
#include "core/l10n/session_texts.h"
#include "core/l10n/sales_doc_texts.h"
#include "core/l10n/shell_texts.h"
#include "core/l10n/treasury_texts.h"
#include "core/l10n/stock_texts.h"
#include "core/l10n/user_screen_texts.h"
#include "core/l10n/voucher_texts.h"

namespace kelu {

std::vector<AppStrings::Area> AppStrings::areas() {
    return {
        {"HomeTexts", &HomeTexts::table()},
        {"SignInTexts", &SignInTexts::table()},
        {"IntroTexts", &IntroTexts::table()},
        {"AccountSetupTexts", &AccountSetupTexts::table()},
        {"SignUpTexts", &SignUpTexts::table()},
        {"AccountTexts", &AccountTexts::table()},
        {"ConnectionTexts", &ConnectionTexts::table()},
        {"SettingsTexts", &SettingsTexts::table()},
        {"PrintTexts", &PrintTexts::table()},
        {"SyncTexts", &SyncTexts::table()},
        {"SaleTexts", &SaleTexts::table()},
        {"CustomerTexts", &CustomerTexts::table()},
        {"ProductTexts", &ProductTexts::table()},
        {"PaymentTexts", &PaymentTexts::table()},
        {"ReceiptTexts", &ReceiptTexts::table()},
        {"ShiftTexts", &ShiftTexts::table()},
        {"PaymentSheetStrings", &PaymentSheetStrings::table()},
        {"PageTexts", &PageTexts::table()},
        {"CatalogTexts", &CatalogTexts::table()},
        {"PartyListTexts", &PartyListTexts::table()},
        {"PartyLookupTexts", &PartyLookupTexts::table()},
        {"ProductFormTexts", &ProductFormTexts::table()},
        {"CustomerScreenTexts", &CustomerScreenTexts::table()},
        {"UserScreenTexts", &UserScreenTexts::table()},
        {"DashboardTexts", &DashboardTexts::table()},
        {"AccountingTexts", &AccountingTexts::table()},
        {"SessionTexts", &SessionTexts::table()},
        {"KitTexts", &KitTexts::table()},
        {"ShellTexts", &ShellTexts::table()},
        {"LedgerTexts", &LedgerTexts::table()},
        {"ErpTexts", &ErpTexts::table()},
        {"ErpSettingsTexts", &ErpSettingsTexts::table()},
        {"SalesDocTexts", &SalesDocTexts::table()},
        {"PromotionTexts", &PromotionTexts::table()},
        {"OptionTexts", &OptionTexts::table()},
        {"TreasuryTexts", &TreasuryTexts::table()},
        {"PurchasingTexts", &PurchasingTexts::table()},
        {"StockTexts", &StockTexts::table()},
        {"VoucherTexts", &VoucherTexts::table()},
    };
}

}  // namespace kelu
