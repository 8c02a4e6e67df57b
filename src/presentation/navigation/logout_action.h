// LogoutAction: signs out on behalf of a page that does not exist yet when its actions are made
// (the launcher is given the page once it exists); the router follows the session.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace kelu {

class SessionController;
class TaskLauncher;

struct LogoutAction {
    std::shared_ptr<QPointer<TaskLauncher>> launcher = std::make_shared<QPointer<TaskLauncher>>();
    // Signs out through the page's launcher; nothing before ownedBy.
    std::function<void()> action(SessionController &session) const;
    void ownedBy(QWidget *page) const;
};

}  // namespace kelu
