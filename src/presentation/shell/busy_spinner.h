// BusySpinner: a circular progress indicator (a turning arc) in the brand colour. It turns only
// while shown.
#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace kelu {

class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int diameter = 40, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {_diameter, _diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int _diameter;
    int _angle = 0;
    QBasicTimer _timer;
};

}  // namespace kelu
