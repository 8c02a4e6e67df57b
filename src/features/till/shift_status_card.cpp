/*
 * The card keeps the last shift answer and a loading flag, and _render paints the whole strip from
 * these, the clock and the palette, so a tick, a resize, a new clock or a finished refresh can
 * simply call it again. The constructor paints the loading look first and then starts refresh as a
 * task, which stores the answer, clears the flag, renders and emits refreshed. Mouse and keyboard
 * both end in tap, which starts the host's callback with a copy of the stored shift.
 */
#include "features/till/shift_status_card.h"

#include "core/l10n/shift_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "domain/pos/cash_reckoning.h"
#include "presentation/kit/task_launcher.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace kelu {

ShiftStatusCard::ShiftStatusCard(std::shared_ptr<ShiftService> shifts, OpenCallback open, QWidget *parent)
    : QFrame(parent), _shifts(std::move(shifts)), _open(std::move(open)), _now([] { return QDateTime::currentDateTime(); }),
      _tasks(new TaskLauncher(this, QStringLiteral("shift status card"))), _ticker(new QTimer(this)), _icon(new QLabel),
      _status(new QLabel), _clock(new QLabel), _elapsed(new QLabel) {
    setObjectName(QStringLiteral("shiftStatusCard"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::m, AppSpace::xs, AppSpace::m, AppSpace::xs);
    row->setSpacing(AppSpace::s);
    _icon->setObjectName(QStringLiteral("shiftIcon"));
    _status->setObjectName(QStringLiteral("shiftStatusText"));
    _status->setTextFormat(Qt::PlainText);
    _status->setMinimumWidth(0);
    // With an ignored horizontal size hint a long cash box name cannot widen the card; the label
    // takes the room left over and _render cuts the text to it.
    _status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _clock->setObjectName(QStringLiteral("shiftClock"));
    _clock->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(14, 14));
    _elapsed->setObjectName(QStringLiteral("shiftElapsed"));
    _elapsed->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(_icon);
    row->addWidget(_status, 1);
    row->addWidget(_clock);
    row->addWidget(_elapsed);

    _ticker->setInterval(kTickMs);
    connect(_ticker, &QTimer::timeout, this, [this] {
        // Without a shift nothing on the card depends on the time, so the tick has nothing to
        // redraw.
        if (_shift) _render();
    });
    _ticker->start();
    _render();
    _tasks->start(refresh(), [] {});
}

void ShiftStatusCard::setClock(std::function<QDateTime()> now) {
    _now = std::move(now);
    _render();
}

QCoro::Task<void> ShiftStatusCard::refresh() {
    // The card may be destroyed while the request is awaited. The QPointer then reads null and
    // ends the coroutine before it touches a member, and the local shared_ptr keeps the service
    // alive for the call.
    QPointer<ShiftStatusCard> self = this;
    std::shared_ptr<ShiftService> shifts = _shifts;
    std::optional<ShiftWithSummary> answer;
    bool failed = false;
    try {
        answer = co_await shifts->current();
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    // A failed reload keeps what the card showed.
    if (!failed) _shift = std::move(answer);
    // Cleared after a failure too, so taps start to work. If the very first request failed, _shift
    // is still empty and the card reads as having no open shift.
    _loading = false;
    _render();
    emit refreshed();
}

void ShiftStatusCard::tap() {
    // Calling an empty std::function would throw, so a card built without a callback ignores taps.
    if (_loading || !_open) return;
    _tasks->start(_open(_shift), [] {});
}

void ShiftStatusCard::mouseReleaseEvent(QMouseEvent *event) {
    QFrame::mouseReleaseEvent(event);
    // The release counts only inside the card, so dragging the pointer off before letting go
    // cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void ShiftStatusCard::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        tap();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ShiftStatusCard::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    // The cut of the status text depends on the label's width, so it is worked out again for the
    // new size.
    _render();
}

QString ShiftStatusCard::statusText() const {
    if (_loading) return ShiftTexts::currentShift();
    if (!_shift) return ShiftTexts::noOpenShift();
    // The account name may be absent or present but empty; both fall back to the general
    // open-shift wording.
    const std::optional<QString> &box = _shift->first.cashAccountName;
    const QString name = box && !box->isEmpty() ? *box : ShiftTexts::shiftOpenStatus();
    return ShiftTexts::currentShift() + QStringLiteral(" · ") + name;
}

QString ShiftStatusCard::elapsedText() const {
    if (_loading || !_shift || !_shift->first.openedAt) return QString();
    // Opened at 08:00:00 and read at 09:30:00, this gives 5400 seconds.
    const qint64 seconds = _shift->first.openedAt->secsTo(_now());
    return QString::fromStdString(shiftElapsedText(seconds));
}

void ShiftStatusCard::_render() {
    const AppPalette &palette = AppColors::paletteOf(this);
    const bool loaded = !_loading && _shift.has_value();
    const QColor iconColour = loaded ? palette.success : palette.textSecondary;
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    {
        // The inner block destroys the painter before the pixmap is handed to the label.
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(iconColour);
        painter.drawEllipse(QRectF(1, 1, 10, 10));
    }
    _icon->setPixmap(dot);
    _icon->setProperty("colour", iconColour.name());
    const QString text = statusText();
    // A width below 40 px is treated as 40, so some text is left even in a very narrow label; the
    // tooltip carries the uncut text.
    _status->setText(fontMetrics().elidedText(text, Qt::ElideRight, qMax(40, _status->width())));
    _status->setToolTip(text);
    QFont font = _status->font();
    font.setBold(loaded);
    _status->setFont(font);
    QPalette colours = _status->palette();
    colours.setColor(QPalette::WindowText, loaded ? palette.text : palette.textSecondary);
    _status->setPalette(colours);
    const QString elapsed = elapsedText();
    // An empty elapsed text hides the clock picture together with the label, so neither is shown
    // without the other.
    _clock->setVisible(!elapsed.isEmpty());
    _elapsed->setVisible(!elapsed.isEmpty());
    _elapsed->setText(elapsed);
}

}  // namespace kelu
