/*
 * Holds the option screens' texts in three languages and defines the getters that return them. A
 * single list, KELU_OPTION_TEXTS, is expanded twice: once into the rows behind the table, once
 * into one getter for each key. A getter looks up its row through table(), so the row data and the
 * getter come from the same line and cannot be paired wrongly. The texts are returned as written:
 * joining fragments with names and numbers, or filling "{n}", is up to the callers. Adding a text
 * takes a row here and a declaration in the OptionTexts class.
 */
#include "features/catalog/option_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_OPTION_TEXTS(X) \
    X(optionsTitle, "خيارات الصنف (إضافات)", "Item options (add-ons)", "אפשרויות הפריט (תוספות)") \
    X(optionsItemsLocked, "لا تملك صلاحية عرض الأصناف", "You have no right to view items", "אין לך הרשאה לצפות בפריטים") \
    X(optionsFromLibraryTip, "تطبيق قالب من المكتبة", "Apply a template from the library", "החלת תבנית מהספרייה") \
    X(optionsSave, "حفظ", "Save", "שמירה") \
    X(optionsLoadFailed, "تعذّر تحميل البيانات", "Loading the data failed", "טעינת הנתונים נכשלה") \
    X(optionsNone, "لا خيارات على هذا الصنف بعد", "No options on this item yet", "אין עדיין אפשרויות לפריט זה") \
    X(optionsAddGroup, "إضافة مجموعة", "Add group", "הוספת קבוצה") \
    X(optionsNote, "سعر الخيار صفر أو موجب فقط؛ الخصم يكون على السطر لا بخيار سالب. المجموعة المنسوخة من المكتبة تتبع قالبها حتى تُفصل.", "An option's price is zero or positive only; a discount goes on the order line, not as a negative option. A group copied from the library follows its template until it is detached.", "מחיר אפשרות הוא אפס או חיובי בלבד; הנחה ניתנת בשורה, לא כאפשרות שלילית. קבוצה שהועתקה מהספרייה עוקבת אחרי התבנית שלה עד שהיא מנותקת.") \
    X(optionsGroupWord, "مجموعة ", "Group ", "קבוצה ") \
    X(optionsFromLibrary, "من المكتبة", "From the library", "מהספרייה") \
    X(optionsDetach, "فصل عن القالب", "Detach from the template", "ניתוק מהתבנית") \
    X(optionsMoveUp, "تحريك لأعلى", "Move up", "הזזה למעלה") \
    X(optionsMoveDown, "تحريك لأسفل", "Move down", "הזזה למטה") \
    X(optionsDeleteGroup, "حذف المجموعة", "Delete group", "מחיקת הקבוצה") \
    X(optionsInvalid, "لكل مجموعة اسم وقيمة واحدة على الأقل بعنوان", "Every group needs a name and at least one value with a label", "לכל קבוצה נדרשים שם וערך אחד לפחות עם תווית") \
    X(optionsSaved, "تم الحفظ", "Saved", "נשמר") \
    X(optionsSaveFailed, "تعذّر حفظ الخيارات", "Saving the options failed", "שמירת האפשרויות נכשלה") \
    X(optionsLibraryFailed, "تعذّر تحميل المكتبة", "Loading the library failed", "טעינת הספרייה נכשלה") \
    X(optionsLibraryEmpty, "لا قوالب في المكتبة بعد", "No templates in the library yet", "אין עדיין תבניות בספרייה") \
    X(optionsApplyTitle, "تطبيق قالب", "Apply a template", "החלת תבנית") \
    X(optionsApplyAsk, "التطبيق يُنسخ على الخادم فوراً ويعيد التحميل، فتضيع التعديلات غير المحفوظة. متابعة؟", "Applying copies on the server at once and reloads, so unsaved changes are lost. Continue?", "ההחלה מעתיקה בשרת מיד וטוענת מחדש, כך ששינויים שלא נשמרו יאבדו. להמשיך?") \
    X(optionsContinue, "متابعة", "Continue", "המשך") \
    X(optionsValuesSuffix, " قيم", " values", " ערכים") \
    X(optionsApplied, "مطبّق", "Applied", "הוחל") \
    X(optionsAdded, "أُضيف «{n}»", "Added «{n}»", "נוסף «{n}»") \
    X(optionsApplyFailed, "تعذّر تطبيق القالب", "Applying the template failed", "החלת התבנית נכשלה") \
    X(optionsUnsavedTitle, "تغييرات غير محفوظة", "Unsaved changes", "שינויים שלא נשמרו") \
    X(optionsUnsavedAsk, "الخروج يُهمل التعديلات التي لم تُحفظ.", "Leaving discards the changes that were not saved.", "היציאה מבטלת את השינויים שלא נשמרו.") \
    X(optionsLeave, "خروج", "Leave", "יציאה") \
    X(optionsBack, "رجوع", "Back", "חזרה") \
    X(optionsGroupName, "اسم المجموعة", "Group name", "שם הקבוצה") \
    X(optionsGroupNameHint, "الحجم، الإضافات، درجة النضج…", "Size, extras, doneness…", "גודל, תוספות, מידת עשייה…") \
    X(optionsSelection, "الاختيار", "Selection", "בחירה") \
    X(optionsSingle, "واحد فقط", "Only one", "אחד בלבד") \
    X(optionsMultiple, "متعدد", "Multiple", "מרובה") \
    X(optionsMaxCount, "أقصى عدد", "Maximum count", "מספר מרבי") \
    X(optionsRequired, "إلزامي", "Required", "חובה") \
    X(optionsRequiredNote, "على الزبون اختيار قيمة واحدة على الأقل", "The customer must choose at least one value", "על הלקוח לבחור ערך אחד לפחות") \
    X(optionsValuesHeading, "القيم وأسعارها الإضافية", "The values and their extra prices", "הערכים ומחיריהם הנוספים") \
    X(optionsValue, "القيمة", "Value", "ערך") \
    X(optionsExtraPrice, "سعر إضافي", "Extra price", "מחיר נוסף") \
    X(optionsDelete, "حذف", "Delete", "מחיקה") \
    X(optionsAddValue, "إضافة قيمة", "Add value", "הוספת ערך") \
    X(optionsItemLink, "خيارات الصنف (إضافات)", "Item options (add-ons)", "אפשרויות הפריט (תוספות)") \
    X(optionsLibraryTitle, "مكتبة الخيارات", "Options library", "ספריית אפשרויות") \
    X(optionsLibraryNone, "لا قوالب بعد. عرّف الحجم أو الإضافات مرة واحدة ثم طبّقها على الأصناف.", "No templates yet. Define the size or the extras once, then apply them to the items.", "אין עדיין תבניות. הגדירו את הגודל או התוספות פעם אחת ואז החילו אותם על הפריטים.") \
    X(optionsAdd, "إضافة", "Add", "הוספה") \
    X(optionsSingleSummary, "اختيار واحد", "Single choice", "בחירה אחת") \
    X(optionsMultipleUpTo, "متعدد حتى ", "Multiple, up to ", "מרובה, עד ") \
    X(optionsItemsSuffix, " صنف", " items", " פריטים") \
    X(optionsEdit, "تعديل", "Edit", "עריכה") \
    X(optionsApplyToItems, "تطبيق على أصناف", "Apply to items", "החלה על פריטים") \
    X(optionsSyncItems, "مزامنة مع الأصناف", "Sync with items", "סנכרון עם הפריטים") \
    X(optionsDeleteTemplateTitle, "حذف القالب", "Delete template", "מחיקת התבנית") \
    X(optionsDeleteOpen, "حذف «", "Delete «", "למחוק את «") \
    X(optionsDeleteFromLibrary, "» من المكتبة؟", "» from the library?", "» מהספרייה?") \
    X(optionsDeleteLinkedOpen, "القالب مطبّق على ", "The template is applied to ", "התבנית מוחלת על ") \
    X(optionsDeleteLinkedTail, " صنفاً؛ تبقى خياراتها كما هي لكنها تُفصل عن المكتبة. حذف؟", " items; their options stay as they are but are detached from the library. Delete?", " פריטים; האפשרויות שלהם נשארות כפי שהן אך מנותקות מהספרייה. למחוק?") \
    X(optionsTemplateDeleted, "حُذف القالب", "Template deleted", "התבנית נמחקה") \
    X(optionsDeleteFailed, "تعذّر حذف القالب", "Deleting the template failed", "מחיקת התבנית נכשלה") \
    X(optionsSyncOpen, "تُدفع تعديلات «", "The changes of «", "השינויים של «") \
    X(optionsSyncMiddle, "» إلى ", "» are pushed to ", "» יועברו אל ") \
    X(optionsSyncTail, " صنفاً مرتبطاً. المجموعات المفصولة لا تُمس.", " linked items. Detached groups are not touched.", " פריטים מקושרים. קבוצות מנותקות לא ישתנו.") \
    X(optionsSync, "مزامنة", "Sync", "סנכרון") \
    X(optionsUpdatedOpen, "حُدِّث ", "Updated ", "עודכנו ") \
    X(optionsItemsCountTail, " صنفاً", " items", " פריטים") \
    X(optionsSyncFailed, "تعذّرت المزامنة", "The sync failed", "הסנכרון נכשל") \
    X(optionsAddedTo, "أُضيف إلى ", "Added to ", "נוסף ל־") \
    X(optionsNothingNew, "لا جديد — القالب مطبّق مسبقاً", "Nothing new — the template is already applied", "אין חדש — התבנית כבר מוחלת") \
    X(optionsApplyName, "تطبيق «{n}»", "Apply «{n}»", "החלת «{n}»") \
    X(optionsGroupItems, "كل أصناف مجموعة", "All items of a group", "כל הפריטים בקבוצה") \
    X(optionsSpecificItems, "أو أصناف بعينها", "Or specific items", "או פריטים מסוימים") \
    X(optionsSearchHint, "بحث باسم الصنف أو رمزه", "Search by item name or code", "חיפוש לפי שם הפריט או הקוד שלו") \
    X(optionsNoDuplicate, "الصنف الذي يحمل القالب أصلاً لا يُكرَّر.", "An item that already carries the template is not duplicated.", "פריט שכבר נושא את התבנית לא ישוכפל.") \
    X(optionsApply, "تطبيق", "Apply", "החלה") \
    X(optionsCancel, "إلغاء", "Cancel", "ביטול") \
    X(optionsNewTemplate, "قالب جديد", "New template", "תבנית חדשה") \
    X(optionsEditTemplate, "تعديل القالب", "Edit template", "עריכת התבנית") \
    X(optionsLinkedNoteOpen, "التعديل لا يصل الأصناف المرتبطة (", "The edit does not reach the linked items (", "העריכה לא מגיעה לפריטים המקושרים (") \
    X(optionsLinkedNoteTail, ") تلقائياً — استعمل «مزامنة مع الأصناف» بعد الحفظ.", ") automatically — use «Sync with items» after saving.", ") באופן אוטומטי — השתמשו ב«סנכרון עם הפריטים» אחרי השמירה.") \
    X(optionsTemplateInvalid, "أدخل اسم القالب وقيمة واحدة على الأقل بعنوان", "Enter the template's name and at least one value with a label", "הזינו את שם התבנית וערך אחד לפחות עם תווית") \
    X(optionsTemplateSaveFailed, "تعذّر حفظ القالب", "Saving the template failed", "שמירת התבנית נכשלה") \
    X(optionsRemoveChosen, "إزالة", "Remove", "הסרה") \

// First expansion of the list: it supplies kRows and the k_ names used below, so it has to stand
// before table() and the getters. The blank line above matters as well. The last row of the list
// ends in a backslash, which joins that blank line to the macro; without it this line would become
// part of the macro's text and no rows would be made. The columns must keep the order Arabic,
// English, Hebrew, since the rows carry no language names, and a swapped pair would compile
// without complaint.
KELU_TEXT_ROWS(KELU_OPTION_TEXTS)

}  // namespace

// The table is a static local, so it is built from kRows at the first call and the same object
// serves the later ones; the language guarantees that this happens once even if threads call it
// together. The returned reference therefore stays valid after the call, and callers need not copy
// the table. The getters go through this function rather than a global object, so they cannot meet
// a table that has not been built yet.
const TextTable &OptionTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// Turns a row into a member definition and ignores its three texts, because the language is picked
// by the table at the time of the call. For the key optionsSave it produces "QString
// OptionTexts::optionsSave() { return table()[k_optionsSave]; }". The ## joins k_ and the key into
// one name, so a key has to be a valid C++ identifier. A caller that stores the returned QString
// keeps that text; to follow a change of language it has to call the getter again.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString OptionTexts::name() { return table()[k_##name]; }
// Second expansion, which defines the getters. A row whose key is not declared in the class stops
// the build here, as a member cannot be defined without a declaration. The reverse shows later: a
// getter that is declared but has no row fails at link time, once something calls it. A key listed
// twice would define the same member twice, which the compiler rejects too.
KELU_OPTION_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
