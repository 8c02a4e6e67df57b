// SyncTexts: the texts of sync and the documents not yet uploaded.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class SyncTexts {
public:
    SyncTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString autoSync();
    static QString syncNow();
    static QString lastSync();
    static QString neverSynced();
    static QString pendingInvoices();
    static QString storedPromotions();
    static QString storedTemplates();
    static QString syncFailed();
    static QString syncHint();
    static QString unsyncedDocsTitle();
    static QString unsyncedNone();
    static QString unsyncedWaiting();
    static QString unsyncedFailed();
    static QString unsyncedHint();
    static QString docInvoice();
    static QString docReturn();
    static QString docReceipt();

    // The texts of the codes of a failed outcome (SyncCode and PushCode).
    static QString syncAlreadyRunning();
    static QString syncTimedOut();
    static QString syncUnreadable();
};

}  // namespace kelu
