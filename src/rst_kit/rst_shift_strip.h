// RstShiftStrip: the band at the top of the floor that tells whether the till's cash shift is
// open, since when, and where it is kept; the whole band is one tap target.
//   open: the green till mark, "Current shift · " and the main-POS text (a linked device), else
//         the shift's cash account name, else "Open"; then the time since it opened (H:MM).
//   none: the warm strip, the lock-clock mark and the no-shift text; on the hub (no main-POS
//         text) the open-shift hint at the end.
//   unknown: the muted till mark and "Current shift".
// The watch is refreshed when the strip is made and whenever it is shown again (a screen that
// covered the floor closed); the strip repaints every 60 s so that the elapsed time moves.
#pragma once

#include "restaurant/shift/rst_shift_state.h"

#include "core/utils/observable.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace kelu {

class RstElidedLabel;

// The time since the shift opened: whole hours, ":" and two-digit minutes (30 h read "30:00"); a
// future opening time counts as none elapsed.
QString rstShiftElapsed(const QDateTime &openedAt, const QDateTime &now);

class RstShiftStrip : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int kRepaintMs = 60000;

    RstShiftStrip(const Observable<RstShiftState> &watch, std::function<void()> refresh, std::function<void()> onTap,
                  std::optional<QString> mainPosText = std::nullopt, Clock clock = {}, QWidget *parent = nullptr);

    // The whole text is its fullText(); the label may show it cut.
    RstElidedLabel *textLabel() const { return _text; }
    QLabel *endLabel() const { return _end; }
    const QTimer *repaintTimer() const { return _timer; }
    // Builds the strip's content from the watch now.
    void rebuild();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    const Observable<RstShiftState> &_watch;
    std::function<void()> _refresh;
    std::function<void()> _onTap;
    std::optional<QString> _mainPos;
    Clock _clock;
    QLabel *_mark = nullptr;
    RstElidedLabel *_text = nullptr;
    QLabel *_clockMark = nullptr;
    QLabel *_end = nullptr;
    QTimer *_timer = nullptr;
    bool _shownOnce = false;
};

}  // namespace kelu
