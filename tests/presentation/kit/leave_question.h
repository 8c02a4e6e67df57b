// The question a page asks before it goes, as a person meets it: the one shown, once it shows,
// when it says the message, and the answer clicked on its buttons.
#pragma once

#include "shown_top_level.h"

#include "support/pump_until.h"

#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/navigation/leave_guard.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kelu {

// The question shown now, once one shows, when it says `message`.
inline ConfirmDialog *questionSaying(const QString &message) {
    ConfirmDialog *shown = nullptr;
    if (!pumpUntil([&] { return (shown = shownTopLevel<ConfirmDialog>()) != nullptr; })) return nullptr;
    for (const QLabel *label : shown->findChildren<QLabel *>()) {
        if (label->text() == message) return shown;
    }
    ADD_FAILURE() << "the question shown does not say " << message.toStdString();
    return nullptr;
}

// Clicks "leave" or "stay"; true once the asking page heard the answer.
inline bool answer(ConfirmDialog *question, bool leave) {
    if (!question) return false;
    QPointer<ConfirmDialog> asked = question;
    QTest::mouseClick(leave ? question->confirmButton() : question->cancelButton(), Qt::LeftButton);
    return pumpUntil([&] { return (!asked || !asked->isVisible()) && !LeaveGuard::asking(); });
}

}  // namespace kelu
