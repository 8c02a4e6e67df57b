/*
 * Turns an error code of the tenant API into the text to show, by looking the code up in a
 * constant table and filling the template it finds. erpErrorMessage() takes the row's text from
 * erpErrorTemplate(), copies it, and runs replaceAll() over the copy once for each context entry.
 * A code without a row skips the filling and ends in the server's own message or the fallback. The
 * table is the one thing the functions share and it is constant, so they keep nothing between
 * calls and need no order of calls.
 */
#include "data/v2/erp_error_message.h"

#include <array>

namespace kelu {

namespace {

// Built at compile time from string literals, so the views in the rows, and those handed out from
// them, stay valid for the whole run. A placeholder must be spelled exactly like the context key
// that fills it: ":barcode" is filled by the entry "barcode". The rows stand in byte order, where
// "_" sorts after the capitals, so ERR_CASHBOX_BUSY comes before ERR_CASH_ACCOUNT_REQUIRED. The
// lookup does not depend on that order, but the header promises it to readers of erpErrorTable().
// The number of rows is deduced, so a new row needs no other change here.
constexpr std::array kTable = std::to_array<ErpErrorRow>({
    {"ERR_ACCOUNT_CURRENCY", "الحساب :account يقبل عملة :currency فقط."},
    {"ERR_ACCOUNT_NOT_FOUND", "الحساب غير موجود."},
    {"ERR_ACCOUNT_NOT_POSTABLE", "الحساب :account رأس مجموعة أو معطّل ولا يقبل قيوداً."},
    {"ERR_ACCOUNT_SELF_PARENT", "الحساب لا يكون أباً لنفسه."},
    {"ERR_ACCOUNT_TYPE_LOCKED", "لا يمكن تغيير نوع حساب عليه قيود."},
    {"ERR_ALREADY_FROZEN", "الجرد مثبّت بالفعل."},
    {"ERR_APPROVAL_REQUIRED", "هذا الإجراء يحتاج موافقة؛ أُرسل طلب موافقة رقم :approval_id."},
    {"ERR_BACKDATED_MOVE", "لا يمكن تسجيل حركة بتاريخ :date قبل آخر حركة (:last)."},
    {"ERR_BANK_REQUIRED", "حدّد البنك."},
    {"ERR_BARCODE_NOT_FOUND", "الباركود غير موجود."},
    {"ERR_BARCODE_TAKEN", "الباركود :barcode مستخدم لصنف آخر."},
    {"ERR_BASE_CURRENCY", "لا يمكن تعطيل عملة الأساس."},
    {"ERR_BASE_CURRENCY_LOCKED", "لا يمكن تغيير عملة الأساس بعد أول ترحيل."},
    {"ERR_BASE_CURRENCY_RATE", "عملة الأساس لا تحتاج سعر صرف."},
    {"ERR_BASE_UNIT_LOCKED", "لا يمكن تغيير الوحدة الأساسية وللصنف وحدات أخرى."},
    {"ERR_BUNDLE_SELF", "لا يمكن أن تحوي الحزمة نفسها."},
    {"ERR_CARD_ACCOUNT", "دفعات البطاقة تذهب إلى حساب تسوية بطاقات."},
    {"ERR_CASHBOX_BUSY", "صندوق نقطة البيع تشغله وردية مفتوحة للمستخدم :cashier. أغلق تلك الوردية أولاً."},
    {"ERR_CASHBOX_OUT_OF_SCOPE", "صندوق نقطة البيع يجب أن يكون من الصناديق المسموحة للمستخدم."},
    {"ERR_CASH_ACCOUNT_REQUIRED", "لا يوجد صندوق فعّال بعملة الفاتورة. أضف صندوقاً من «الحسابات ← الصناديق» أو حدّد صندوق نقطة البيع للمستخدم، ثم اضغط «مزامنة الآن»."},
    {"ERR_CASH_CURRENCY_LOCKED", "لا يمكن تغيير عملة الصندوق بعد وجود حركات عليه."},
    {"ERR_CHEQUE_DATA", "رقم الشيك وتاريخ استحقاقه مطلوبان."},
    {"ERR_CHEQUE_IN_PROGRESS", "الشيك :number انتقل إلى حالة :status؛ عالجه من شاشة الشيكات أولاً."},
    {"ERR_CHEQUE_NOT_ENDORSABLE", "الشيك :number ليس شيكاً وارداً بحوزتنا ليُجيَّر."},
    {"ERR_CHEQUE_TRANSITION", "لا يمكن نقل الشيك :number من الحالة :from إلى :to."},
    {"ERR_CONTRA_REQUIRED", "هذا الغرض يحتاج حساباً مقابلاً."},
    {"ERR_COUNT_NOT_FROZEN", "ثبّت الجرد أولاً قبل إدخال العد أو الترحيل."},
    {"ERR_CREDIT_LIMIT", "تجاوز حد الائتمان للزبون :party (الرصيد :balance، الحد :limit، بعد الفاتورة :after)."},
    {"ERR_CURRENCY_IN_USE", "لا يمكن تغيير عدد الخانات العشرية لعملة عليها قيود مرحَّلة."},
    {"ERR_CURRENCY_MISMATCH", "لا يمكن جمع عملتين مختلفتين (:a و :b)."},
    {"ERR_DERIVED_LIST", "القائمة المشتقّة من قائمة أمّ أسعارها محسوبة ولا تُعبّأ يدوياً."},
    {"ERR_DIVISION_BY_ZERO", "قسمة على صفر."},
    {"ERR_EMPTY_DOCUMENT", "المستند بلا أسطر."},
    {"ERR_EMPTY_ENTRY", "القيد بلا أسطر."},
    {"ERR_EXPORT", "تعذّر إنشاء ملف التصدير."},
    {"ERR_FISCAL_YEAR_OVERLAP", "السنة المالية تتداخل مع سنة قائمة."},
    {"ERR_FORBIDDEN", "ليس لديك صلاحية لهذا الإجراء."},
    {"ERR_GROUP_SELF_PARENT", "لا يمكن أن تكون المجموعة أباً لنفسها."},
    {"ERR_IDEMPOTENCY_MISMATCH", "نفس مفتاح Idempotency-Key أُرسل بمحتوى مختلف."},
    {"ERR_IMMUTABLE", "لا يمكن تعديل مستند مُرحَّل؛ ألغِه بعكسه ثم أنشئ مستنداً جديداً."},
    {"ERR_INSUFFICIENT_STOCK", "الرصيد غير كافٍ للصنف :item (المتاح :available)."},
    {"ERR_INVALID_ALLOCATION", "نسب التوزيع غير صالحة."},
    {"ERR_INVALID_AMOUNT", "المبلغ غير صالح."},
    {"ERR_INVALID_CURRENCY", "العملة :currency غير معرّفة."},
    {"ERR_INVALID_FACTOR", "عامل التحويل يجب أن يكون موجباً."},
    {"ERR_INVALID_ITEM_TYPE", "نوع الصنف غير صالح."},
    {"ERR_INVALID_METHOD", "طريقة الدفع غير صالحة."},
    {"ERR_INVALID_PAYLOAD", "بيانات المستند غير صالحة."},
    {"ERR_INVALID_PURPOSE", "غرض السند غير صالح."},
    {"ERR_INVALID_QTY", "الكمية يجب أن تكون موجبة."},
    {"ERR_INVALID_RANGE", "نهاية السنة يجب أن تكون بعد بدايتها."},
    {"ERR_INVALID_RATE", "سعر الصرف غير صالح."},
    {"ERR_INVALID_STATUS", "حالة المستند لا تسمح بهذا الإجراء."},
    {"ERR_INVOICE_HAS_RETURNS", "الفاتورة عليها مرتجعات؛ ألغِها أولاً."},
    {"ERR_INVOICE_SETTLED", "ألغِ سندات القبض المخصصة لهذه الفاتورة أولاً."},
    {"ERR_IN_USE", "العنصر مستخدم ولا يمكن حذفه أو تعطيله."},
    {"ERR_ITEM_NOT_STOCKED", "الصنف :item لا يُتابَع مخزونياً."},
    {"ERR_ITEM_UNUSABLE", "الصنف غير نشط أو هو أب لمتغيرات ولا يُستخدم مباشرة."},
    {"ERR_LINE_BOTH_SIDES", "السطر لا يكون مديناً ودائناً معاً."},
    {"ERR_MIN_TWO_LINES", "القيد يحتاج سطرين على الأقل."},
    {"ERR_NEGATIVE_LINE", "المدين والدائن لا يكونان سالبين."},
    {"ERR_NEGATIVE_PRICE", "السعر لا يكون سالباً."},
    {"ERR_NEXT_YEAR_REQUIRED", "أنشئ السنة المالية التالية قبل إقفال هذه السنة."},
    {"ERR_NOTHING_TO_CONVERT", "كل الأسطر مفوترة بالفعل."},
    {"ERR_NOT_SUPPLIER", "الطرف :party ليس مورداً."},
    {"ERR_NO_ACCOUNT", "سطر الترحيل بلا حساب."},
    {"ERR_NO_DEFAULT_PRICE_LIST", "أنشئ قائمة أسعار افتراضية أولاً."},
    {"ERR_NO_EXCHANGE_RATE", "لا يوجد سعر صرف للعملة :currency بتاريخ :date. أدخله من الإعدادات ← العملات."},
    {"ERR_NO_FISCAL_YEAR", "لا توجد سنة مالية تغطي التاريخ :date."},
    {"ERR_NO_POSTING_ACCOUNT", "لا يوجد حساب مضبوط لنوع السطر :line_kind. راجع حسابات الترحيل."},
    {"ERR_NO_PRICE", "لا يوجد سعر للصنف :item في أي قائمة أسعار."},
    {"ERR_NO_STOCK_LINES", "الفاتورة بلا أسطر مخزنية لتوزيع المصاريف عليها."},
    {"ERR_NO_VARIANT_VALUES", "اختر قيمة واحدة على الأقل لكل خاصية."},
    {"ERR_OVER_RECEIPT", "الكمية المستلمة تتجاوز المنقولة."},
    {"ERR_PARTY_REQUIRED", "هذا المستند يحتاج طرفاً."},
    {"ERR_PARTY_ROLE", "الطرف :party لا يحمل الدور :role."},
    {"ERR_PERIOD_LOCKED", "الفترة التي تحوي :date مقفلة."},
    {"ERR_POS_CREDIT_FORBIDDEN", "لا تملك صلاحية البيع الآجل. اقبض كامل المبلغ أو أزل الزبون من الفاتورة."},
    {"ERR_POS_DEFAULTS_MISSING", "لا يُفعَّل مستخدم على نقطة البيع بلا صندوق وقائمة أسعار ومستودع فعّال. الناقص: :missing."},
    {"ERR_POS_NOT_ENABLED", "نقطة البيع غير مفعّلة لهذا الحساب. تواصل مع مزوّد الخدمة."},
    {"ERR_PRICE_CURRENCY", "عملة قائمة الأسعار (:list) تختلف عن عملة المستند (:document)."},
    {"ERR_PRICE_LIST_CURRENCY_LOCKED", "لا يمكن تغيير عملة قائمة فيها أسعار."},
    {"ERR_PRICE_LIST_SELF_PARENT", "لا يمكن اشتقاق القائمة من نفسها."},
    {"ERR_QTY_PRECISION", "الكمية بوحدة :unit تقبل :decimal_places خانات عشرية على الأكثر."},
    {"ERR_REPORT_DIMENSION", "البعد :dimension غير معروف."},
    {"ERR_REPORT_FILTER", "الفلتر :filter غير معروف."},
    {"ERR_REPORT_KEY", "التقرير :key غير موجود."},
    {"ERR_REPORT_MEASURE", "المقياس :measure غير معروف."},
    {"ERR_REPORT_MEASURES", "اختر مقياساً واحداً على الأقل."},
    {"ERR_REPORT_SOURCE", "مصدر التقرير غير معروف."},
    {"ERR_RETURN_EXCEEDS", "الكمية المرتجعة تتجاوز المفوترة."},
    {"ERR_REVALUE_NO_STOCK", "لا يمكن تحميل مصاريف على صنف بلا رصيد في المستودع."},
    {"ERR_ROLE_REQUIRED", "حدد دوراً واحداً على الأقل (زبون، مورد...)."},
    {"ERR_SAME_ACCOUNT", "المصدر والوجهة متطابقان."},
    {"ERR_SAME_LIST", "اختر قائمة مصدر غير القائمة نفسها."},
    {"ERR_SAME_WAREHOUSE", "مستودع المصدر والوجهة يجب أن يختلفا."},
    {"ERR_SCOPE_BRANCH", "الفرع خارج نطاقك."},
    {"ERR_SCOPE_CASHBOX", "هذا الصندوق خارج نطاقك."},
    {"ERR_SCOPE_WAREHOUSE", "المستودع خارج نطاقك."},
    {"ERR_SESSION_OPEN", "للكاشير وردية مفتوحة بالفعل."},
    {"ERR_SETTLEMENT_EXCEEDS", "التخصيص يتجاوز المتبقي على المستند :document (:remaining)."},
    {"ERR_SETTLEMENT_EXCEEDS_VOUCHER", "التخصيصات تتجاوز مبلغ السند (غير المخصص :unallocated)."},
    {"ERR_SETTLEMENT_PARTY", "المستند :document يعود لطرف آخر."},
    {"ERR_SETTLEMENT_TARGET", "لا يمكن التخصيص على هذا النوع من المستندات."},
    {"ERR_SYSTEM_ACCOUNT", "الحسابات النظامية لا تُعطَّل."},
    {"ERR_TOTAL_MISMATCH", "إجمالي الجهاز (:device) يختلف عن إجمالي الخادم (:server)."},
    {"ERR_UNBALANCED_ENTRY", "القيد غير متوازن: مدين :debit، دائن :credit."},
    {"ERR_UNIT_NOT_ON_ITEM", "الوحدة غير معرّفة على هذا الصنف."},
    {"ERR_UNKNOWN_SETTING", "إعداد غير معروف."},
    {"ERR_VARIANT_OF_VARIANT", "لا يمكن إنشاء متغيرات لمتغير."},
    {"ERR_WAREHOUSE_REQUIRED", "حدد المستودع."},
    {"ERR_ZERO_MOVE", "كمية الحركة لا تكون صفراً."},
});

// Replaces in place, in one pass from left to right. With needle ":a" and value ":a1", "x :a y :a"
// has its first match at 2 and the search resumes at 5; the second match is at 8, and the result
// is "x :a1 y :a1". The comparison is by bytes and respects case.
void replaceAll(std::string &text, const std::string &needle, const std::string &value) {
    // An empty needle is found at every position, so the loop below would never reach npos.
    if (needle.empty()) return;
    std::string::size_type at = 0;
    while ((at = text.find(needle, at)) != std::string::npos) {
        text.replace(at, needle.size(), value);
        // Resumes behind the inserted value, so a value that contains the needle is not replaced
        // again, which would never end. An empty value leaves the position where it is, but the
        // text has become shorter, so the loop still ends.
        at += value.size();
    }
}

}  // namespace

// The span points at the constant table itself; nothing is copied and the caller has nothing to
// keep alive.
std::span<const ErpErrorRow> erpErrorTable() { return kTable; }

// Compares row by row and the first match wins, so a second row with the same code would never be
// reached. The match is exact: a code in other case or with a blank around it is unknown, as is an
// empty one. The view returned does not depend on the lifetime of `code`.
std::optional<std::string_view> erpErrorTemplate(std::string_view code) {
    for (const ErpErrorRow &row : kTable) {
        if (row.code == code) return row.message;
    }
    return std::nullopt;
}

// The table goes before the server: for a known code serverMessage is not looked at, even when it
// is given.
std::string erpErrorMessage(std::string_view code, const Json &context,
                            const std::optional<std::string> &serverMessage) {
    const std::optional<std::string_view> found = erpErrorTemplate(code);
    // The context is not applied here, so a server message is returned as it stands, with any
    // ":name" in it. A message that is present but empty also counts as given and is returned
    // empty; only an absent one leads to the fallback.
    if (!found) return serverMessage ? *serverMessage : std::string(kErpFallbackMessage);
    // A copy of its own, since the template is a view into the constant table and the filling
    // changes the text.
    std::string text(*found);
    // items() would also accept other kinds of value: a list gives its indexes "0", "1" as keys,
    // and a single text or number gives an empty key, which would make every plain ":" of the
    // template a match. For anything but an object the template is returned unfilled.
    if (context.is_object()) {
        for (const auto &[key, value] : context.items()) {
            // For ERR_CHEQUE_TRANSITION, a context with "number", "from" and "to" makes three
            // passes over the text, one for each key. An entry whose key the template does not
            // name finds no match and changes nothing, so the server may send more entries than
            // the text uses.
            replaceAll(text, ":" + key, asString(value));
        }
    }
    return text;
}

}  // namespace kelu
