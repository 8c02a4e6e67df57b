// FadeRepaint: paints a widget again at every frame while something drawn on it fades in. Each
// `restart` keeps the frames coming until `spanMs` after it (a picture that came, say, for the
// length of its fade-in and a little more), then they stop until the next.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kelu {

class FadeRepaint : public QObject {
    Q_OBJECT
public:
    FadeRepaint(QWidget *target, int spanMs, QObject *parent = nullptr);

    void restart();
    bool running() const { return _frames.isActive(); }

private:
    QPointer<QWidget> _target;
    int _span;
    QTimer _frames;
    QElapsedTimer _since;
};

}  // namespace kelu
