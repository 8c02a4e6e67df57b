// DialogActionsRow: the bottom actions of a dialog. Side by side with equal shares, in reading
// order; more than two actions on a window narrower than 480 px stack from top to bottom, each
// full width. No actions: an empty box.
#pragma once

#include <QWidget>

#include <vector>
class QBoxLayout;

namespace kelu {

class Breakpoint;

class DialogActionsRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStackBelow = 480;

    explicit DialogActionsRow(std::vector<QWidget *> actions, QWidget *parent = nullptr);

    // Whether `count` actions stack on a window `width` wide.
    static bool stacks(int count, int width) { return count > 2 && width < kStackBelow; }
    bool stacked() const { return _stacked; }
    // Follows the width of this window (the window of the row's dialog by default).
    void watch(QWidget *window);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _apply(bool wide);
    std::vector<QWidget *> _actions;
    QBoxLayout *_layout;
    Breakpoint *_breakpoint = nullptr;
    bool _stacked = false;
};

}  // namespace kelu
