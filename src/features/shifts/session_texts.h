// SessionTexts: the texts of the back office's POS sessions (the session list, the open-session
// dialog and the session detail with its close). Each getter gives the text of the current
// language (TextTable::current); "{n}" is a number, "{a}" an amount, "{d}" a date and time.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class SessionTexts {
public:
    SessionTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString erpShifts();
    static QString erpShift();
    static QString sessionsTitle();
    static QString sessionsLocked();
    static QString sessionsNone();
    static QString sessionFilterAll();
    static QString statusOpen();
    static QString sessionStatusClosed();
    static QString sessionWord();
    static QString sessionNumber();
    static QString sessionCashier();
    static QString openedAt();
    static QString closedAt();
    static QString invoicesAndSales();
    static QString expectedInDrawer();
    static QString countedWord();
    static QString surplusWord();
    static QString shortageWord();
    static QString openSession();
    static QString openAction();
    static QString openingFloat();
    static QString defaultChoice();
    static QString cashBox();
    static QString warehouse();
    static QString openingFloatInvalid();
    static QString sessionOpened();
    static QString sessionOpenFailed();
    static QString sessionLoadFailed();
    static QString sessionScreenCashier();
    static QString device();
    static QString openedLabel();
    static QString closedLabel();
    static QString sessionSales();
    static QString sessionData();
    static QString expectedCashNow();
    static QString expectedCash();
    static QString countedCash();
    static QString overShort();
    static QString cashReconciliation();
    static QString closeSession();
    static QString sessionNoInvoices();
    static QString cancelledWord();
    static QString sessionInvoices();
    static QString countedRequired();
    static QString closeAction();
    static QString closeWarning();
    static QString sessionClosed();
    static QString sessionCloseFailed();
};

}  // namespace kelu
