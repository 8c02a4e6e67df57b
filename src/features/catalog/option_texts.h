// OptionTexts: the texts of the restaurant catalog's option screens (an item's option groups,
// the group editor and the option library). Each getter gives the text of the current language
// (TextTable::current); "{n}" is a template's name.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// Gives the option screens one static getter for each text, so a misspelt key is a compile error
// rather than a missing text at run time. The getters are defined from the row list in the source
// file, and a name here must match its key there exactly. Several texts are fragments that callers
// join with a name or a number; their leading or trailing spaces belong to the text, and trimming
// them would run the words together.
class OptionTexts {
public:
    // The class is a namespace for static getters, so creating an object of it is ruled out.
    OptionTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString optionsTitle();
    static QString optionsItemsLocked();
    static QString optionsFromLibraryTip();
    static QString optionsSave();
    static QString optionsLoadFailed();
    static QString optionsNone();
    static QString optionsAddGroup();
    static QString optionsNote();
    static QString optionsGroupWord();
    static QString optionsFromLibrary();
    static QString optionsDetach();
    static QString optionsMoveUp();
    static QString optionsMoveDown();
    static QString optionsDeleteGroup();
    static QString optionsInvalid();
    static QString optionsSaved();
    static QString optionsSaveFailed();
    static QString optionsLibraryFailed();
    static QString optionsLibraryEmpty();
    static QString optionsApplyTitle();
    static QString optionsApplyAsk();
    static QString optionsContinue();
    // Goes after a number and starts with a space: 3 gives "3 values".
    static QString optionsValuesSuffix();
    static QString optionsApplied();
    // Contains "{n}", which the getter leaves in place for the caller to fill.
    static QString optionsAdded();
    static QString optionsApplyFailed();
    static QString optionsUnsavedTitle();
    static QString optionsUnsavedAsk();
    static QString optionsLeave();
    static QString optionsBack();
    static QString optionsGroupName();
    static QString optionsGroupNameHint();
    static QString optionsSelection();
    static QString optionsSingle();
    static QString optionsMultiple();
    static QString optionsMaxCount();
    static QString optionsRequired();
    static QString optionsRequiredNote();
    static QString optionsValuesHeading();
    static QString optionsValue();
    static QString optionsExtraPrice();
    static QString optionsDelete();
    static QString optionsAddValue();
    static QString optionsItemLink();
    static QString optionsLibraryTitle();
    static QString optionsLibraryNone();
    static QString optionsAdd();
    static QString optionsSingleSummary();
    static QString optionsMultipleUpTo();
    // Reads like optionsItemsCountTail in English, but the Arabic forms differ, so the two cannot
    // be merged.
    static QString optionsItemsSuffix();
    static QString optionsEdit();
    static QString optionsApplyToItems();
    static QString optionsSyncItems();
    static QString optionsDeleteTemplateTitle();
    // Opens the question that optionsDeleteFromLibrary closes, with the name between them: "Delete
    // «Size» from the library?". The quotation marks are split over the two texts, so they must be
    // changed together.
    static QString optionsDeleteOpen();
    static QString optionsDeleteFromLibrary();
    static QString optionsDeleteLinkedOpen();
    static QString optionsDeleteLinkedTail();
    static QString optionsTemplateDeleted();
    static QString optionsDeleteFailed();
    static QString optionsSyncOpen();
    static QString optionsSyncMiddle();
    static QString optionsSyncTail();
    static QString optionsSync();
    static QString optionsUpdatedOpen();
    static QString optionsItemsCountTail();
    static QString optionsSyncFailed();
    static QString optionsAddedTo();
    static QString optionsNothingNew();
    static QString optionsApplyName();
    static QString optionsGroupItems();
    static QString optionsSpecificItems();
    static QString optionsSearchHint();
    static QString optionsNoDuplicate();
    static QString optionsApply();
    static QString optionsCancel();
    static QString optionsNewTemplate();
    static QString optionsEditTemplate();
    // Ends in an opening bracket that optionsLinkedNoteTail closes, with the place between them
    // left for the count.
    static QString optionsLinkedNoteOpen();
    static QString optionsLinkedNoteTail();
    static QString optionsTemplateInvalid();
    static QString optionsTemplateSaveFailed();
    static QString optionsRemoveChosen();
};

}  // namespace kelu
