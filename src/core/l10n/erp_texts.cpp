/*
 * Looks up the back office's shared titles by key at run time, since the menu and route tables
 * name texts as strings. No getters are generated; the row list feeds the table and a key index
 * that is built on the first lookup.
 */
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
    X(erpAccountsList, "الحسابات", "Accounts", "חשבונות") \
    X(erpNewAccount, "حساب جديد", "New account", "חשבון חדש") \
    X(erpReceiptVoucher, "سند قبض", "Receipt voucher", "שובר קבלה") \

KELU_TEXT_ROWS(KELU_ERP_TEXTS)

}  // namespace

const TextTable &ErpTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

QString ErpTexts::text(std::string_view key) {
    // The map holds views of the row keys, not copies. The number stored for a key is its row
    // position, so "erpSectionSales", the fourth row, gives 3.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> keys;
        for (int i = 0; i < kRowCount; ++i) keys.emplace(kRows[i].key, i);
        return keys;
    }();
    const auto found = index.find(key);
    // The length is passed because a string_view need not end in a zero byte.
    if (found == index.end()) return QString::fromUtf8(key.data(), qsizetype(key.size()));
    return table()[found->second];
}

// Tells a real text from the key that text() hands back when it finds nothing.
bool ErpTexts::has(std::string_view key) {
    for (const TextRow &row : kRows) {
        if (key == row.key) return true;
    }
    return false;
}

}  // namespace kelu
