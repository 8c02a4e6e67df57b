/*
 * Shows or hides a warning strip as the watched shift state changes. The signal serves only as a
 * prompt: _follow reads the current value from the observable each time. The banner keeps a
 * reference to that observable, not a copy, so the observable must outlive it.
 */
#include "rst_kit/rst_shift_banner.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"

#include "core/l10n/shift_texts.h"
#include "core/theme/rst_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kelu {

RstShiftBanner::RstShiftBanner(const Observable<RstShiftState> &watch, const QString &warning,
                               std::function<void()> onOpenShift, QWidget *parent)
    : QWidget(parent), _watch(watch) {
    setObjectName(QStringLiteral("rstShiftBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::sm, AppSpace::sm);
    row->setSpacing(AppSpace::sm);
    auto *mark = new QLabel;
    mark->setPixmap(rstIconPixmap(RstIcon::lockClock, RstColor::warnIcon, 20));
    row->addWidget(mark, 0, Qt::AlignVCenter);
    _text = new QLabel(warning);
    _text->setObjectName(QStringLiteral("rstShiftBannerText"));
    _text->setWordWrap(true);
    setRstType(_text, TextSize::body, TextWeight::regular, RstColor::warnText);
    row->addWidget(_text, 1);
    _open = new QPushButton(ShiftTexts::openShiftAction());
    _open->setObjectName(QStringLiteral("rstShiftBannerOpen"));
    _open->setFlat(true);
    _open->setCursor(Qt::PointingHandCursor);
    QPalette buttonPalette = _open->palette();
    buttonPalette.setColor(QPalette::ButtonText, RstColor::teal);
    _open->setPalette(buttonPalette);
    // The click does not hide the strip; it goes only when the watch reports another status. An
    // empty callback is skipped.
    connect(_open, &QPushButton::clicked, this, [onOpenShift] { if (onOpenShift) onOpenShift(); });
    row->addWidget(_open, 0, Qt::AlignVCenter);
    connect(&_watch, &ObservableSignals::changed, this, &RstShiftBanner::_follow);
    // The connection tells of later changes only, so the state at construction is applied by hand.
    _follow();
}

// Layouts skip a hidden widget, which is how the strip gives up its space.
void RstShiftBanner::_follow() { setVisible(_watch.value().status == RstShiftStatus::none); }

void RstShiftBanner::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), RstColor::warnSoft);
}

}  // namespace kelu
