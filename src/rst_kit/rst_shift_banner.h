// RstShiftBanner: the checkout's warning while no cash shift is open. It follows the shift watch:
// only while the status is none does it show a light amber strip with the lock-clock mark, the
// warning text and a teal text button that opens a shift; otherwise it takes no space.
#pragma once

#include "restaurant/shift/rst_shift_state.h"

#include "core/utils/observable.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kelu {

class RstShiftBanner : public QWidget {
    Q_OBJECT
public:
    RstShiftBanner(const Observable<RstShiftState> &watch, const QString &warning, std::function<void()> onOpenShift,
                   QWidget *parent = nullptr);

    QPushButton *openButton() const { return _open; }
    QLabel *warningLabel() const { return _text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _follow();

    const Observable<RstShiftState> &_watch;
    QLabel *_text = nullptr;
    QPushButton *_open = nullptr;
};

}  // namespace kelu
