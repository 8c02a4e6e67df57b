/*
 * Turns one list of dashboard texts into a lookup table and a getter for each row. The list is a
 * macro that takes another macro, X, and applies it to every row, so it can be expanded more than
 * once with different results. The first expansion makes the row data and the k_ indexes, the
 * second writes the getter bodies. A getter goes through table(), which builds the shared table on
 * first use, and picks its row by index.
 */
#include "features/dashboard/dashboard_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_DASHBOARD_TEXTS(X) \
    X(erpDashboard, "لوحة المعلومات", "Dashboard", "לוח מחוונים") \
    X(dashboardTitle, "لوحة المعلومات", "Dashboard", "לוח מידע") \
    X(noDashboardRight, "لا تملك صلاحية عرض لوحة المعلومات", "You have no permission to view the dashboard", "אין לך הרשאה לצפות בלוח המידע") \
    X(refresh, "تحديث", "Refresh", "רענון") \
    X(dashboardLoadFailed, "تعذّر تحميل لوحة المعلومات", "Could not load the dashboard", "לא ניתן לטעון את לוח המידע") \
    X(noData, "لا توجد بيانات", "No data", "אין נתונים") \
    X(branch, "الفرع", "Branch", "סניף") \
    X(allBranches, "كل الفروع", "All branches", "כל הסניפים") \
    X(sales, "المبيعات", "Sales", "מכירות") \
    X(today, "اليوم", "Today", "היום") \
    X(yesterday, "أمس", "Yesterday", "אתמול") \
    X(thisWeek, "هذا الأسبوع", "This week", "השבוע") \
    X(lastWeek, "الأسبوع الماضي", "Last week", "השבוע שעבר") \
    X(thisMonth, "هذا الشهر", "This month", "החודש") \
    X(lastMonthToDate, "الشهر الماضي حتى اليوم", "Last month to date", "החודש שעבר עד היום") \
    X(invoicesCount, "{n} فاتورة", "{n} invoices", "{n} חשבוניות") \
    X(noComparison, "لا مقارنة", "No comparison", "אין השוואה") \
    X(cash, "النقد", "Cash", "מזומן") \
    X(cashBalance, "رصيد الصناديق والبنوك", "Cash boxes and banks balance", "יתרת קופות ובנקים") \
    X(chequesInHand, "شيكات بحوزتنا", "Cheques in our hands", "צ'קים בידינו") \
    X(attention, "يحتاج انتباهك", "Needs your attention", "דורש את תשומת לבך") \
    X(receivablesDue, "ذمم مستحقة اليوم", "Receivables due today", "חובות לתשלום היום") \
    X(incomingCheques, "شيكات واردة هذا الأسبوع", "Incoming cheques this week", "צ'קים נכנסים השבוע") \
    X(outgoingCheques, "شيكات صادرة هذا الأسبوع", "Outgoing cheques this week", "צ'קים יוצאים השבוע") \
    X(chequesCount, "{n} شيك", "{n} cheques", "{n} צ'קים") \
    X(belowMin, "أصناف تحت الحد الأدنى", "Items below the minimum", "פריטים מתחת למינימום") \
    X(pendingApprovals, "موافقات معلّقة", "Pending approvals", "אישורים ממתינים") \
    X(unpaidCustomers, "فواتير زبائن غير مسدّدة", "Unpaid customer invoices", "חשבוניות לקוחות שלא שולמו") \
    X(unpaidSuppliers, "فواتير موردين غير مسدّدة", "Unpaid supplier invoices", "חשבוניות ספקים שלא שולמו") \
    X(monthProfit, "ربح الشهر", "Month's profit", "רווח החודש") \
    X(revenue, "الإيراد", "Revenue", "הכנסות") \
    X(grossProfit, "مجمل الربح", "Gross profit", "רווח גולמי") \
    X(netProfit, "صافي الربح", "Net profit", "רווח נקי") \
    X(grossMargin, "هامش مجمل الربح", "Gross profit margin", "שיעור רווח גולמי") \
    X(topItems, "أعلى الأصناف هذا الشهر", "Top items this month", "הפריטים המובילים החודש") \
    X(noMonthSales, "لا توجد مبيعات هذا الشهر", "No sales this month", "אין מכירות החודש") \
    X(itemValue, "الكمية {q} • {a}", "Quantity {q} • {a}", "כמות {q} • {a}") \
    X(lastUpdated, "آخر تحديث {n} · بعملة {c}", "Last updated {n} · in currency {c}", "עודכן לאחרונה {n} · במטבע {c}") \

// First expansion of the list. The k_ indexes that the getters use come from the same rows as the
// data, so moving a row moves both together.
KELU_TEXT_ROWS(KELU_DASHBOARD_TEXTS)

}  // namespace

// The table is a local static: it is built once, on the first call, and C++ makes that first build
// thread-safe. The returned reference stays good until the program shuts down.
const TextTable &DashboardTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// Second use of the list. The row for refresh becomes QString DashboardTexts::refresh() { return
// table()[k_refresh]; }. The three language columns are accepted only because each row passes four
// arguments.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString DashboardTexts::name() { return table()[k_##name]; }
// A row whose key has no declaration in the class stops the build here, and a declared getter
// without a row fails at link time once something calls it. Add or rename a key in both places.
KELU_DASHBOARD_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
