/*
 * Expands one list of rows twice: into the data behind table() and into a getter for each row,
 * which finds its text by the matching k_ constant. A question about deleting is put together by
 * the caller from two texts around a name: "Delete «", then Tea, then "»?".
 */
#include "core/l10n/page_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_PAGE_TEXTS(X) \
    X(pageLocked, "لا تملك صلاحية عرض هذه الشاشة", "You do not have permission to view this screen", "אין לך הרשאה לצפות במסך זה") \
    X(pageNoData, "لا توجد بيانات بعد", "No data yet", "אין נתונים עדיין") \
    X(pageLoadFailed, "تعذّر تحميل البيانات", "The data could not be loaded", "לא ניתן לטעון את הנתונים") \
    X(pageActionFailed, "تعذّر إتمام العملية", "The operation could not be completed", "לא ניתן להשלים את הפעולה") \
    X(pageStopped, "موقوف", "Stopped", "מושבת") \
    X(fieldRequired, "مطلوب", "Required", "שדה חובה") \
    X(pageSaved, "تم الحفظ", "Saved", "נשמר") \
    X(pageSave, "حفظ", "Save", "שמירה") \
    X(pageAdd, "إضافة", "Add", "הוספה") \
    X(pageEdit, "تعديل", "Edit", "עריכה") \
    X(leaveTitle, "تغييرات غير محفوظة", "Unsaved changes", "שינויים שלא נשמרו") \
    X(leaveUnsaved, "لم تُحفظ التغييرات. هل تريد المغادرة دون حفظ؟", "Your changes are not saved. Leave without saving?", "השינויים לא נשמרו. לצאת בלי לשמור?") \
    X(leaveConfirm, "مغادرة", "Leave", "יציאה") \
    X(pageDeleted, "تم الحذف", "Deleted", "נמחק") \
    X(pageDone, "تم", "Done", "בוצע") \
    X(pageDelete, "حذف", "Delete", "מחיקה") \
    X(deleteQuestionStart, "حذف «", "Delete «", "למחוק את «") \
    X(deleteQuestionEnd, "»؟", "»?", "»?") \

// The blank line above ends the list, whose last row closes with a backslash; without it this line
// would become part of the macro.
KELU_TEXT_ROWS(KELU_PAGE_TEXTS)

}  // namespace

const TextTable &PageTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString PageTexts::name() { return table()[k_##name]; }
KELU_PAGE_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
