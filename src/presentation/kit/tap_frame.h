// TapFrame: a frame that runs an action when it is clicked (pressed and released inside it with
// the left button); the rows of lists made of widgets. Without an action it is a plain frame.
#pragma once

#include <QFrame>

#include <functional>

namespace kelu {

class TapFrame : public QFrame {
    Q_OBJECT
public:
    explicit TapFrame(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
};

}  // namespace kelu
