#include "core/l10n/erp_texts.h"

#include <unordered_map>

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_ERP_TEXTS(X) \
    X(erpSectionMain, "الرئيسية", "Home", "בית") \
    X(erpSectionItems, "الأصناف", "Items", "פריטים") \
    X(erpSectionAccounts, "الحسابات", "Accounts", "חשבונות") \
    X(erpSectionSales, "المبيعات", "Sales", "מכירות") \
    X(erpSectionPurchases, "المشتريات", "Purchases", "רכש") \
    X(erpSectionDocuments, "المستندات", "Documents", "מסמכים") \
    X(erpSectionPos, "نقطة البيع", "Point of sale", "נקודת מכירה") \
    X(erpSectionReports, "التقارير", "Reports", "דוחות") \
    X(erpSectionAdvanced, "المحاسبة المتقدمة", "Advanced accounting", "הנהלת חשבונות מתקדמת") \
    X(erpSectionSettings, "الإعدادات", "Settings", "הגדרות") \
    X(erpGroupStock, "المخزون", "Inventory", "מלאי") \
    X(erpDashboard, "لوحة المعلومات", "Dashboard", "לוח מחוונים") \
    X(erpApprovals, "الموافقات", "Approvals", "אישורים") \
    X(erpItemsList, "الأصناف", "Items", "פריטים") \
    X(erpItemGroups, "مجموعات الأصناف", "Item groups", "קבוצות פריטים") \
    X(erpBrands, "الشركات المصنّعة", "Brands", "יצרנים") \
    X(erpUnits, "الوحدات", "Units", "יחידות") \
    X(erpVariantAttributes, "خصائص المتغيّرات", "Variant attributes", "מאפייני וריאציות") \
    X(erpPriceLists, "قوائم الأسعار", "Price lists", "מחירונים") \
    X(erpOptionTemplates, "مكتبة الخيارات", "Option library", "ספריית אפשרויות") \
    X(erpStockSummary, "ملخص المخزون", "Inventory summary", "סיכום מלאי") \
    X(erpItemBalances, "أرصدة الأصناف", "Item balances", "יתרות פריטים") \
    X(erpItemMovement, "كشف حركة صنف", "Item movement", "תנועת פריט") \
    X(erpWarehouses, "المستودعات", "Warehouses", "מחסנים") \
    X(erpStockCounts, "الجرد", "Stock counts", "ספירות מלאי") \
    X(erpInternalTransfers, "النقل الداخلي", "Internal transfers", "העברות פנימיות") \
    X(erpStockReports, "تقارير المخزون", "Inventory reports", "דוחות מלאי") \
    X(erpStockSettings, "إعدادات المخزون", "Inventory settings", "הגדרות מלאי") \
    X(erpAccountsList, "الحسابات", "Accounts", "חשבונות") \
    X(erpNewAccount, "حساب جديد", "New account", "חשבון חדש") \
    X(erpCustomers, "الزبائن", "Customers", "לקוחות") \
    X(erpNewCustomer, "حساب جديد", "New account", "חשבון חדש") \
    X(erpCustomerDetail, "تفاصيل الزبون", "Customer details", "פרטי לקוח") \
    X(erpEditCustomer, "تعديل الحساب", "Edit account", "עריכת חשבון") \
    X(erpStatement, "كشف حساب", "Account statement", "כרטסת חשבון") \
    X(erpCashboxes, "الصناديق", "Cash boxes", "קופות") \
    X(erpAreas, "المناطق", "Areas", "אזורים") \
    X(erpPartyGroups, "مجموعات الحسابات", "Account groups", "קבוצות חשבונות") \
    X(erpSalesmen, "المندوبون", "Sales reps", "סוכנים") \
    X(erpInvoices, "الفواتير", "Invoices", "חשבוניות") \
    X(erpReturns, "المرتجعات", "Returns", "החזרות") \
    X(erpSuppliers, "الموردون", "Suppliers", "ספקים") \
    X(erpPurchaseInvoices, "فواتير المشتريات", "Purchase invoices", "חשבוניות רכש") \
    X(erpPurchaseReturns, "مرتجعات المشتريات", "Purchase returns", "החזרות רכש") \
    X(erpCashierReceipts, "سندات قبض الكاشير", "Cashier receipts", "קבלות קופאים") \
    X(erpReceiptVouchers, "سندات القبض", "Receipt vouchers", "שוברי קבלה") \
    X(erpPaymentVouchers, "سندات الصرف", "Payment vouchers", "שוברי תשלום") \
    X(erpFieldReceipt, "سند قبض ميداني", "Field receipt", "קבלה בשטח") \
    X(erpTransfers, "التحويلات", "Transfers", "העברות") \
    X(erpChequesDue, "الشيكات المستحقة", "Cheques due", "צ'קים לפירעון") \
    X(erpCashPosition, "موقف النقدية", "Cash position", "מצב המזומנים") \
    X(erpShifts, "الورديات", "Shifts", "משמרות") \
    X(erpPromotions, "العروض", "Promotions", "מבצעים") \
    X(erpQuickProducts, "المنتجات السريعة", "Quick products", "מוצרים מהירים") \
    X(erpPosSettings, "إعدادات نقاط البيع", "POS settings", "הגדרות נקודות המכירה") \
    X(erpReportByUser, "تقرير حسب المستخدم", "Report by user", "דוח לפי משתמש") \
    X(erpSalesByPeriod, "المبيعات حسب الفترة", "Sales by period", "מכירות לפי תקופה") \
    X(erpSalesByItem, "المبيعات حسب الصنف", "Sales by item", "מכירות לפי פריט") \
    X(erpFinancialReports, "التقارير المالية", "Financial reports", "דוחות כספיים") \
    X(erpChartOfAccounts, "دليل الحسابات", "Chart of accounts", "מפתח חשבונות") \
    X(erpOpeningBalances, "الأرصدة الافتتاحية", "Opening balances", "יתרות פתיחה") \
    X(erpStoreSettings, "إعدادات المتجر", "Store settings", "הגדרות החנות") \
    X(erpUsers, "المستخدمون", "Users", "משתמשים") \
    X(erpNewUser, "مستخدم جديد", "New user", "משתמש חדש") \
    X(erpEditUser, "تعديل مستخدم", "Edit user", "עריכת משתמש") \
    X(erpNewItem, "صنف جديد", "New item", "פריט חדש") \
    X(erpEditItem, "تعديل صنف", "Edit item", "עריכת פריט") \
    X(erpNewPromotion, "عرض جديد", "New promotion", "מבצע חדש") \
    X(erpEditPromotion, "تعديل عرض", "Edit promotion", "עריכת מבצע") \
    X(erpNewInvoice, "فاتورة جديدة", "New invoice", "חשבונית חדשה") \
    X(erpInvoice, "فاتورة", "Invoice", "חשבונית") \
    X(erpEditInvoice, "تعديل فاتورة", "Edit invoice", "עריכת חשבונית") \
    X(erpNewReturn, "مرتجع جديد", "New return", "החזרה חדשה") \
    X(erpSalesReturn, "مرتجع", "Return", "החזרה") \
    X(erpEditReturn, "تعديل مرتجع", "Edit return", "עריכת החזרה") \
    X(erpReceiptVoucher, "سند قبض", "Receipt voucher", "שובר קבלה") \
    X(erpShift, "وردية", "Shift", "משמרת") \
    X(erpAppSettingsPage, "إعدادات التطبيق", "App settings", "הגדרות היישום") \
    X(erpAccountingHome, "المحاسبة", "Accounting", "הנהלת חשבונות") \
    X(erpSubAccounts, "الحسابات الفرعية", "Sub-accounts", "חשבונות משנה") \
    X(erpEditAccount, "تعديل حساب", "Edit account", "עריכת חשבון") \
    X(erpCashboxesAndBanks, "الصناديق والبنوك", "Cash boxes and banks", "קופות ובנקים") \
    X(erpNewReceiptVoucher, "سند قبض جديد", "New receipt voucher", "שובר קבלה חדש") \
    X(erpNewPaymentVoucher, "سند صرف جديد", "New payment voucher", "שובר תשלום חדש") \
    X(erpPaymentVoucher, "سند صرف", "Payment voucher", "שובר תשלום") \
    X(erpMoneyTransfers, "التحويلات المالية", "Money transfers", "העברות כספים") \
    X(erpNewTransfer, "تحويل جديد", "New transfer", "העברה חדשה") \
    X(erpTransfer, "تحويل", "Transfer", "העברה") \
    X(erpNewOpeningBalance, "رصيد افتتاحي جديد", "New opening balance", "יתרת פתיחה חדשה") \
    X(erpOpeningBalance, "رصيد افتتاحي", "Opening balance", "יתרת פתיחה") \
    X(erpBalances, "الأرصدة وميزان المراجعة", "Balances and trial balance", "יתרות ומאזן בוחן") \
    X(erpInventoryHome, "المخزون", "Inventory", "מלאי") \
    X(erpStockBalances, "أرصدة المخزون", "Stock balances", "יתרות מלאי") \
    X(erpItemMovements, "حركات الأصناف", "Item movements", "תנועות פריטים") \
    X(erpStockCount, "جرد", "Stock count", "ספירת מלאי") \
    X(erpAddSupplier, "مورد جديد", "New supplier", "ספק חדש") \
    X(erpSupplier, "مورد", "Supplier", "ספק") \
    X(erpEditSupplier, "تعديل مورد", "Edit supplier", "עריכת ספק") \
    X(erpNewPurchaseInvoice, "فاتورة مشتريات جديدة", "New purchase invoice", "חשבונית רכש חדשה") \
    X(erpPurchaseInvoice, "فاتورة مشتريات", "Purchase invoice", "חשבונית רכש") \
    X(erpNewPurchaseReturn, "مرتجع مشتريات جديد", "New purchase return", "החזרת רכש חדשה") \
    X(erpPurchaseReturn, "مرتجع مشتريات", "Purchase return", "החזרת רכש") \
    X(erpStockTransfers, "التحويلات المخزنية", "Stock transfers", "העברות מלאי") \
    X(erpNewStockTransfer, "تحويل مخزني جديد", "New stock transfer", "העברת מלאי חדשה") \
    X(erpStockTransfer, "تحويل مخزني", "Stock transfer", "העברת מלאי") \

KELU_TEXT_ROWS(KELU_ERP_TEXTS)

}  // namespace

const TextTable &ErpTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

QString ErpTexts::text(std::string_view key) {
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> keys;
        for (int i = 0; i < kRowCount; ++i) keys.emplace(kRows[i].key, i);
        return keys;
    }();
    const auto found = index.find(key);
    if (found == index.end()) return QString::fromUtf8(key.data(), qsizetype(key.size()));
    return table()[found->second];
}

bool ErpTexts::has(std::string_view key) {
    for (const TextRow &row : kRows) {
        if (key == row.key) return true;
    }
    return false;
}

}  // namespace kelu
