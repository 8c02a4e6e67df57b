// PageTexts: the texts of the page kit (the locked, empty and failed states, the form's checks
// and the outcome messages of a page's actions). Each getter gives the text of the current
// language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class PageTexts {
public:
    PageTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString pageLocked();
    static QString pageNoData();
    static QString pageLoadFailed();
    static QString pageActionFailed();
    static QString pageStopped();
    static QString fieldRequired();
    static QString pageSaved();
    static QString pageSave();
    static QString pageAdd();
    static QString pageEdit();
    static QString leaveTitle();
    static QString leaveUnsaved();
    static QString leaveConfirm();
    static QString pageDeleted();
    static QString pageDone();
    static QString pageDelete();
    static QString deleteQuestionStart();
    static QString deleteQuestionEnd();
};

}  // namespace kelu
