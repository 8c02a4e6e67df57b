/*
 * Builds a sign-out callback that shares the launcher slot rather than its present content, so it
 * works once ownedBy has filled it.
 */
#include "presentation/navigation/logout_action.h"

#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/session_controller.h"

namespace kelu {

std::function<void()> LogoutAction::action(SessionController &session) const {
    auto slot = launcher;
    // A bare pointer: the controller must outlive the callback.
    SessionController *controller = &session;
    return [slot, controller] {
        if (*slot) (*slot)->start(controller->logout(), [] {});
    };
}

void LogoutAction::ownedBy(QWidget *page) const { *launcher = new TaskLauncher(page, QStringLiteral("logout")); }

}  // namespace kelu
