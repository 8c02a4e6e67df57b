// RstError: every code a restaurant failure carries (RstException), in one table. A row gives
// the code's value here, its wire string (what peers send and stored rows hold, never changed)
// and the text a person reads for it in Arabic, English and Hebrew. A code whose texts are
// nullptr has none of its own: a person reads the general failure text for it, as for a code
// that a peer sends and this program does not know. The screens turn a code into its text in
// the current language with rstErrorText (restaurant/rst_error_text.h).
#pragma once

#include <optional>
#include <string_view>

namespace kelu {

// One row per code: value, wire string, Arabic, English, Hebrew.
#define KELU_RST_ERRORS(X)                                                                                      \
    /* The engine's codes. */                                                                                   \
    X(validationFailed, "VALIDATION_FAILED", "البيانات غير مكتملة. راجعها ثم أعد المحاولة.",                      \
      "Some details are missing. Please review and try again.", "חסרים פרטים. בדוק אותם ונסה שוב.")              \
    X(notFound, "NOT_FOUND", "العنصر غير موجود. حدّث الشاشة ثم أعد المحاولة.", "Item not found. Refresh and try again.", \
      "הפריט לא נמצא. רענן את המסך ונסה שוב.")                                                                  \
    X(notAuthorized, "NOT_AUTHORIZED", "ليست لديك صلاحية لهذه العملية.", "You are not allowed to do this.",       \
      "אין לך הרשאה לפעולה זו.")                                                                                \
    X(invalidTransition, "INVALID_TRANSITION", "هذه العملية غير متاحة في الحالة الحالية.",                        \
      "This action is not available right now.", "פעולה זו אינה זמינה כעת.")                                     \
    X(versionConflict, "VERSION_CONFLICT", "عدّل زميل هذا العنصر قبلك. حُدّثت الشاشة، أعد المحاولة.",              \
      "A colleague changed this first. The screen was refreshed, please try again.",                            \
      "עמית שינה זאת לפניך. המסך רוענן, נסה שוב.")                                                              \
    X(internalError, "INTERNAL_ERROR", nullptr, nullptr, nullptr)                                               \
    X(tableOccupied, "TABLE_OCCUPIED", "الطاولة مشغولة.", "The table is occupied.", "השולחן תפוס.")              \
    X(sessionHasPayments, "SESSION_HAS_PAYMENTS", "على الطاولة دفعات مسجّلة. ألغِ الدفعات أولاً ثم ألغِ الطاولة.",     \
      "The table has recorded payments. Void them first, then cancel the table.",                               \
      "בשולחן נרשמו תשלומים. בטל אותם קודם ואז בטל את השולחן.")                                                  \
    X(sessionInCheckout, "SESSION_IN_CHECKOUT", "الحساب قيد الدفع. ألغِ الدفع أولاً لإضافة أصناف.",                \
      "The bill is being paid. Cancel the payment first to add items.",                                         \
      "החשבון בתשלום. בטל קודם את התשלום כדי להוסיף פריטים.")                                                    \
    X(productUnavailable, "PRODUCT_UNAVAILABLE", "الصنف غير متوفر حالياً.", "This item is currently unavailable.", \
      "הפריט אינו זמין כעת.")                                                                                   \
    X(optionsInvalid, "OPTIONS_INVALID", "خيارات الصنف غير مكتملة.", "Item options are incomplete.",             \
      "אפשרויות הפריט אינן שלמות.")                                                                             \
    X(itemNotEditable, "ITEM_NOT_EDITABLE", "أُرسل الصنف للمطبخ. ألغِه ثم أضفه من جديد.",                          \
      "The item was sent to the kitchen. Cancel it and add it again.", "הפריט נשלח למטבח. בטל אותו והוסף אותו מחדש.") \
    X(itemLockedPaid, "ITEM_LOCKED_PAID", "هذا الصنف مدفوع ولا يمكن تعديله.", "This item is paid and cannot be changed.", \
      "פריט זה שולם ואי אפשר לשנות אותו.")                                                                      \
    X(discountLimitExceeded, "DISCOUNT_LIMIT_EXCEEDED", "الخصم يتجاوز الحد المسموح لك.",                         \
      "The discount exceeds your limit.", "ההנחה חורגת מהמגבלה שלך.")                                           \
    X(overpayment, "OVERPAYMENT", "المبلغ أكبر من المتبقي.", "The amount is more than what remains.",            \
      "הסכום גבוה מהיתרה.")                                                                                     \
    X(billNotFullyPaid, "BILL_NOT_FULLY_PAID", "الحساب لم يُدفع بالكامل بعد.", "The bill is not fully paid yet.",   \
      "החשבון עדיין לא שולם במלואו.")                                                                           \
    X(customerRequired, "CUSTOMER_REQUIRED", "اختر زبوناً أولاً للإغلاق على الذمة.",                               \
      "Choose a customer first to close on account.", "בחר לקוח קודם כדי לסגור בהקפה.")                         \
    /* The staff PIN verifier's codes. */                                                                       \
    X(pinInvalid, "PIN_INVALID", nullptr, nullptr, nullptr)                                                     \
    X(pinLocked, "PIN_LOCKED", nullptr, nullptr, nullptr)                                                       \
    /* The LAN link's codes. */                                                                                 \
    X(hubUnavailable, "HUB_UNAVAILABLE", "نقطة البيع الرئيسية غير متصلة. تأكد أنها تعمل وعلى الشبكة نفسها.",       \
      "The main POS is not reachable. Make sure it is running on the same network.",                            \
      "הקופה הראשית אינה זמינה. ודא שהיא פועלת ובאותה רשת.")                                                     \
    X(hubBusy, "HUB_BUSY", nullptr, nullptr, nullptr)                                                           \
    X(rateLimited, "RATE_LIMITED", nullptr, nullptr, nullptr)                                                   \
    X(protocolVersionUnsupported, "PROTOCOL_VERSION_UNSUPPORTED", nullptr, nullptr, nullptr)                    \
    X(notAuthenticated, "NOT_AUTHENTICATED", nullptr, nullptr, nullptr)                                         \
    X(authFailed, "AUTH_FAILED", nullptr, nullptr, nullptr)                                                     \
    X(deviceUnknown, "DEVICE_UNKNOWN", nullptr, nullptr, nullptr)                                               \
    X(deviceRevoked, "DEVICE_REVOKED", "أُوقف هذا الجهاز. راجع المدير.", "This device was disabled. See the manager.", \
      "מכשיר זה הושבת. פנה למנהל.")                                                                             \
    X(userLocked, "USER_LOCKED", "أدخل رمزك للمتابعة.", "Enter your PIN to continue.", "הזן את הקוד שלך כדי להמשיך.") \
    X(pairingClosed, "PAIRING_CLOSED", nullptr, nullptr, nullptr)                                               \
    X(pairingCodeInvalid, "PAIRING_CODE_INVALID", nullptr, nullptr, nullptr)                                    \
    X(pairingRejected, "PAIRING_REJECTED", nullptr, nullptr, nullptr)

#define KELU_RST_ERROR_VALUE_(name, wire, ar, en, he) name,
enum class RstError { KELU_RST_ERRORS(KELU_RST_ERROR_VALUE_) };
#undef KELU_RST_ERROR_VALUE_

// The text a person reads for a code, UTF-8, in each language.
struct RstErrorTexts {
    const char *ar;
    const char *en;
    const char *he;
};

// The code's wire string ("VALIDATION_FAILED").
std::string_view rstErrorWire(RstError code);
// The code of a wire string; none for a string that is no code of the table.
std::optional<RstError> rstErrorOfWire(std::string_view wire);
// The code's own texts, or the general failure text when it has none.
RstErrorTexts rstErrorTexts(RstError code);
// "Unable to complete the operation. Nothing was changed. Please try again."
RstErrorTexts rstGeneralErrorTexts();

}  // namespace kelu
