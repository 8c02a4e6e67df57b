// BusySpinner: a circular progress indicator (a turning arc) in the brand colour. It turns only
// while shown.
#pragma once

#include "core/theme/app_palette.h"

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

namespace kelu {

class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int diameter = 40, QWidget *parent = nullptr, QColor colour = AppColor::primary);
    QSize sizeHint() const override { return {_diameter, _diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int _diameter;
    QColor _colour;
    int _angle = 0;
    QBasicTimer _timer;
};

}  // namespace kelu
