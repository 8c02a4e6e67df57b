// DeskCommandScope: declares what a desktop command does on the control it wraps. It draws only
// its child, registers itself with the application-wide registry while it exists, and runs its
// action when the command reaches it: onInvoke when set, else for search the first text field
// inside it gets the focus with its whole text selected, else nothing.
#pragma once

#include "presentation/navigation/desk_command.h"

#include <QWidget>

#include <functional>

namespace kelu {

class DeskCommandScope : public QWidget {
    Q_OBJECT
public:
    DeskCommandScope(DeskCommand command, std::function<void()> onInvoke, QWidget *child,
                     QWidget *parent = nullptr);
    ~DeskCommandScope() override;

    DeskCommand command() const { return _command; }
    // A changed action takes effect at the next invoke.
    void setOnInvoke(std::function<void()> onInvoke) { _onInvoke = std::move(onInvoke); }
    QWidget *child() const { return _child; }

    // The run step.
    void run();

private:
    DeskCommand _command;
    std::function<void()> _onInvoke;
    QWidget *_child;
};

}  // namespace kelu
