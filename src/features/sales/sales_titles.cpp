/*
 * Keeps the sales screens' titles as one macro list, a row per key with its three languages, and
 * hands the resulting table out by reference.
 */
#include "features/sales/sales_titles.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_SALES_TITLES(X) \
    X(erpInvoices, "الفواتير", "Invoices", "חשבוניות") \
    X(erpReturns, "المرتجعات", "Returns", "החזרות") \
    X(erpCashierReceipts, "سندات قبض الكاشير", "Cashier receipts", "קבלות קופאים") \
    X(erpReportByUser, "تقرير حسب المستخدم", "Report by user", "דוח לפי משתמש") \
    X(erpSalesByPeriod, "المبيعات حسب الفترة", "Sales by period", "מכירות לפי תקופה") \
    X(erpSalesByItem, "المبيعات حسب الصنف", "Sales by item", "מכירות לפי פריט") \
    X(erpNewInvoice, "فاتورة جديدة", "New invoice", "חשבונית חדשה") \
    X(erpInvoice, "فاتورة", "Invoice", "חשבונית") \
    X(erpEditInvoice, "تعديل فاتورة", "Edit invoice", "עריכת חשבונית") \
    X(erpNewReturn, "مرتجع جديد", "New return", "החזרה חדשה") \
    X(erpSalesReturn, "مرتجع", "Return", "החזרה") \
    X(erpEditReturn, "تعديل مرتجع", "Edit return", "עריכת החזרה") \

KELU_TEXT_ROWS(KELU_SALES_TITLES)

}  // namespace

// The function-local static is built on the first call, thread-safely, and later calls return that
// same object, so callers may keep the reference while the program runs.
const TextTable &SalesTitles::table() {
    static const TextTable rows(kRows);
    return rows;
}

}  // namespace kelu
