// ShiftStatusCard: the one-line strip at the top of the till that tells whether a cash shift is
// open on this device, under which cash box, and for how long. It asks the server once when it
// starts and again on every refresh; a 60 s tick redraws it (the elapsed time moves on) without
// asking. A tap hands the current shift, or none, to the host's open callback; taps are ignored
// until the first answer has come (or failed).
#pragma once

#include "data/services/shift_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFrame>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace kelu {

class TaskLauncher;

class ShiftStatusCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTickMs = 60 * 1000;
    using OpenCallback = std::function<QCoro::Task<void>(std::optional<ShiftWithSummary> shift)>;

    ShiftStatusCard(std::shared_ptr<ShiftService> shifts, OpenCallback open, QWidget *parent = nullptr);

    // Reads the current shift again; completes once its answer (or failure) is applied. Overlapping
    // refreshes are not serialised: the last answer to arrive wins.
    QCoro::Task<void> refresh();
    // What a tap does.
    void tap();

    bool loading() const { return _loading; }
    const std::optional<ShiftWithSummary> &shift() const { return _shift; }
    QString statusText() const;
    // The elapsed time shown, empty when none is shown.
    QString elapsedText() const;
    QTimer *ticker() const { return _ticker; }
    // The clock the elapsed time is read against (tests set one).
    void setClock(std::function<QDateTime()> now);

signals:
    // The answer of a refresh was applied.
    void refreshed();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _render();

    std::shared_ptr<ShiftService> _shifts;
    OpenCallback _open;
    std::function<QDateTime()> _now;
    TaskLauncher *_tasks;
    QTimer *_ticker;
    QLabel *_icon;
    QLabel *_status;
    QLabel *_clock;
    QLabel *_elapsed;
    std::optional<ShiftWithSummary> _shift;
    bool _loading = true;
};

}  // namespace kelu
