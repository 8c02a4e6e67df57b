/*
 * Keeps the purchasing titles as rows of a key and three languages and hands them out as one
 * TextTable. The rows become kRows, which table() wraps.
 */
#include "features/purchasing/purchasing_titles.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PURCHASING_TITLES(X) \
    X(erpWarehouses, "المستودعات", "Warehouses", "מחסנים") \
    X(erpSuppliers, "الموردون", "Suppliers", "ספקים") \
    X(erpPurchaseInvoices, "فواتير المشتريات", "Purchase invoices", "חשבוניות רכש") \
    X(erpPurchaseReturns, "مرتجعات المشتريات", "Purchase returns", "החזרות רכש") \
    X(erpAddSupplier, "مورد جديد", "New supplier", "ספק חדש") \
    X(erpSupplier, "مورد", "Supplier", "ספק") \
    X(erpEditSupplier, "تعديل مورد", "Edit supplier", "עריכת ספק") \
    X(erpNewPurchaseInvoice, "فاتورة مشتريات جديدة", "New purchase invoice", "חשבונית רכש חדשה") \
    X(erpPurchaseInvoice, "فاتورة مشتريات", "Purchase invoice", "חשבונית רכש") \
    X(erpNewPurchaseReturn, "مرتجع مشتريات جديد", "New purchase return", "החזרת רכש חדשה") \
    X(erpPurchaseReturn, "مرتجع مشتريات", "Purchase return", "החזרת רכש") \

// The last row ends in a backslash too, so the blank line above is what closes the macro; keep it.
KELU_TEXT_ROWS(KELU_PURCHASING_TITLES)

}  // namespace

const TextTable &PurchasingTitles::table() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TextTable rows(kRows);
    return rows;
}

}  // namespace kelu
