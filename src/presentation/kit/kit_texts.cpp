/*
 * Holds the Arabic wording behind the KitTexts getters, each of which decodes one literal through
 * the same small helper. There is no shared state and no order of calls, and the texts take no
 * arguments, so a caller that needs a name or number in the message has to add it.
 */
#include "presentation/kit/kit_texts.h"

namespace kelu {

namespace {
// The literals are narrow strings decoded as UTF-8, so this source has to stay saved and compiled
// as UTF-8 or the Arabic comes out garbled. Decoding happens on each call, which leaves no global
// QString to be constructed at program start.
QString ar(const char *text) { return QString::fromUtf8(text); }
}  // namespace

namespace KitTexts {

QString save() { return ar("حفظ"); }
QString retry() { return ar("إعادة المحاولة"); }
QString loadFailed() { return ar("تعذّر تحميل البيانات"); }
QString noMoreResults() { return ar("لا مزيد من النتائج"); }
QString active() { return ar("مفعّل"); }
QString inactive() { return ar("معطّل"); }
QString fullMenu() { return ar("القائمة الكاملة"); }
QString mostUsed() { return ar("الأكثر استخداماً"); }
QString appSettings() { return ar("إعدادات التطبيق"); }
QString menuTooltip() { return ar("القائمة"); }
QString logoutQuestion() { return ar("هل تريد تسجيل الخروج من التطبيق؟"); }
QString logoutConfirm() { return ar("خروج"); }
QString settingsSection() { return ar("الإعدادات"); }
QString notFoundBody() { return ar("العنوان لا يشير إلى سجل صالح."); }
// The key is named in the text only; a change of the shortcut has to be made here too.
QString pdfTooltip() { return ar("طباعة PDF (Ctrl+P)"); }
QString pdfFailed() { return ar("تعذّر فتح ملف PDF"); }
QString imageViewerClose() { return ar("إغلاق"); }
QString scanTitle() { return ar("مسح الباركود"); }
QString scanFlash() { return ar("الفلاش"); }
QString scanSwitchCamera() { return ar("تبديل الكاميرا"); }
// The three camera messages separate the causes: permission refused, which tells the user to
// enable it in the device settings, a camera that would not start, and none connected.
QString cameraDenied() { return ar("لم يُمنح إذن الكاميرا. فعّله من إعدادات الجهاز لاستخدام المسح."); }
QString cameraFailed() { return ar("تعذّر تشغيل الكاميرا"); }
QString noCamera() { return ar("لا توجد كاميرا متصلة بهذا الجهاز."); }
QString accountSearchHint() { return ar("ابحث بالاسم أو الرقم"); }
QString accountsLoadFailed() { return ar("تعذّر تحميل الحسابات"); }
QString noMatchingAccounts() { return ar("لا توجد حسابات مطابقة"); }
QString pickItemTitle() { return ar("اختيار صنف"); }
QString itemSearchHint() { return ar("الاسم / الرقم / الباركود"); }
QString partySearchHint() { return ar("الاسم / الجوال / الكود"); }
QString itemsLoadFailed() { return ar("تعذّر تحميل الأصناف"); }
QString suppliersLoadFailed() { return ar("تعذّر تحميل الموردين"); }
QString customersLoadFailed() { return ar("تعذّر تحميل الزبائن"); }
QString noMatchingItems() { return ar("لا توجد أصناف مطابقة"); }
QString noSuppliers() { return ar("لا يوجد موردون"); }
QString noCustomers() { return ar("لا يوجد زبائن"); }
QString scanBarcodeTooltip() { return ar("مسح باركود"); }
QString pickSupplierTitle() { return ar("اختيار مورد"); }
QString newSupplier() { return ar("مورد جديد"); }
QString pickCustomerTitle() { return ar("اختيار زبون"); }
QString newCustomer() { return ar("زبون جديد"); }
QString customerLabel() { return ar("الزبون"); }
QString supplierLabel() { return ar("المورد"); }
QString saving() { return ar("جارٍ الحفظ..."); }

}  // namespace KitTexts

}  // namespace kelu
