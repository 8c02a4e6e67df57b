/*
 * Turns the observed shift state into a band that can be clicked or focused. The timer, the
 * observable's change signal and each show all end in rebuild(), which reads the state afresh and
 * fills the labels; paintEvent() reads the same state again for the background. The strip keeps
 * only a reference to the observable, so that object must outlive it. The refresh and tap
 * callbacks may both be empty and are tested before each call.
 */
#include "rst_kit/rst_shift_strip.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"

#include "core/l10n/shift_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace kelu {

// Seconds are cut to whole minutes before the split: 3,725 s give 62 minutes, which read "1:02".
// Only the minutes are padded. An invalid date on either side makes secsTo() return 0, so the
// result is "0:00".
QString rstShiftElapsed(const QDateTime &openedAt, const QDateTime &now) {
    const qint64 minutes = std::max<qint64>(0, openedAt.secsTo(now) / 60);
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// An empty clock is replaced by the system's local time, so rebuild() can call _clock without a
// test.
RstShiftStrip::RstShiftStrip(const Observable<RstShiftState> &watch, std::function<void()> refresh,
                             std::function<void()> onTap, std::optional<QString> mainPosText, Clock clock,
                             QWidget *parent)
    : QWidget(parent), _watch(watch), _refresh(std::move(refresh)), _onTap(std::move(onTap)),
      _mainPos(std::move(mainPosText)), _clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {
    setObjectName(QStringLiteral("rstShiftStrip"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(ShiftTexts::currentShift());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
    row->setSpacing(AppSpace::sm);
    _mark = new QLabel;
    row->addWidget(_mark, 0, Qt::AlignVCenter);
    _text = new RstElidedLabel;
    _text->setObjectName(QStringLiteral("rstShiftStripText"));
    setRstType(_text, TextSize::body, TextWeight::bold);
    row->addWidget(_text, 1);
    _clockMark = new QLabel;
    row->addWidget(_clockMark, 0, Qt::AlignVCenter);
    _end = new QLabel;
    _end->setObjectName(QStringLiteral("rstShiftStripEnd"));
    row->addWidget(_end, 0, Qt::AlignVCenter);
    _timer = new QTimer(this);
    _timer->setInterval(kRepaintMs);
    connect(_timer, &QTimer::timeout, this, &RstShiftStrip::rebuild);
    _timer->start();
    connect(&_watch, &ObservableSignals::changed, this, &RstShiftStrip::rebuild);
    // The labels are filled from the value already there before a refresh is asked for; a value
    // that the refresh brings later arrives through the connection above.
    rebuild();
    if (_refresh) _refresh();
}

void RstShiftStrip::rebuild() {
    const AppPalette &palette = AppColors::paletteOf(this);
    const RstShiftState &state = _watch.value();
    // Both end labels start hidden and each case shows only what it needs. Without this the
    // elapsed time would stay on the strip after the shift closed.
    _clockMark->hide();
    _end->hide();
    switch (state.status) {
    case RstShiftStatus::open: {
        _mark->setPixmap(rstIconPixmap(RstIcon::pointOfSale, RstColor::green, 20));
        // An empty main-POS text is passed over here just like a missing one, so the line does not
        // end in a bare separator.
        QString where = _mainPos.value_or(QString());
        if (where.isEmpty() && state.shift && state.shift->cashAccountName) where = *state.shift->cashAccountName;
        if (where.isEmpty()) where = ShiftTexts::shiftOpenStatus();
        _text->setFullText(ShiftTexts::currentShift() + QStringLiteral(" · ") + where);
        setRstInk(_text, palette.text);
        if (state.shift && state.shift->openedAt) {
            _clockMark->setPixmap(rstIconPixmap(RstIcon::schedule, palette.textMuted, 14));
            _clockMark->show();
            _end->setText(rstShiftElapsed(*state.shift->openedAt, _clock()));
            _end->setLayoutDirection(Qt::LeftToRight);
            setRstType(_end, TextSize::body, TextWeight::heavy, palette.text);
            _end->show();
        }
        break;
    }
    case RstShiftStatus::none:
        _mark->setPixmap(rstIconPixmap(RstIcon::lockClock, RstColor::warnIcon, 20));
        _text->setFullText(ShiftTexts::noOpenShift());
        setRstInk(_text, RstColor::warnText);
        // The test is whether a main-POS text was given at all, not whether it is empty.
        if (!_mainPos) {
            _end->setText(ShiftTexts::openShiftAction());
            setRstType(_end, TextSize::body, TextWeight::heavy, RstColor::teal);
            _end->show();
        }
        break;
    case RstShiftStatus::unknown:
        _mark->setPixmap(rstIconPixmap(RstIcon::pointOfSale, palette.textMuted, 20));
        _text->setFullText(ShiftTexts::currentShift());
        setRstInk(_text, palette.textMuted);
        break;
    }
    // The background depends on the status too, and changing the labels does not by itself repaint
    // the whole strip.
    update();
}

void RstShiftStrip::paintEvent(QPaintEvent *) {
    const AppPalette &palette = AppColors::paletteOf(this);
    QPainter p(this);
    p.fillRect(rect(), _watch.value().status == RstShiftStatus::none ? RstColor::warnSoft : palette.surfaceAlt);
    // Drawn after the fill, so that the bottom pixel row keeps the border colour.
    p.fillRect(QRect(0, height() - 1, width(), 1), palette.border);
}

void RstShiftStrip::mouseReleaseEvent(QMouseEvent *event) {
    // The tap counts on release and only inside the strip, so a press dragged off the band does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
    QWidget::mouseReleaseEvent(event);
}

void RstShiftStrip::keyPressEvent(QKeyEvent *event) {
    // A handled key returns before the base class, which would pass it on to the parent widget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && _onTap) {
        _onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RstShiftStrip::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Shown again after a screen covered the floor: read the shift anew.
    if (_shownOnce && _refresh) _refresh();
    // Set after the test above, so the first show does not refresh: the constructor has done so
    // already. The rebuild that follows brings the elapsed time up to date without waiting for the
    // next tick.
    _shownOnce = true;
    rebuild();
}

}  // namespace kelu
