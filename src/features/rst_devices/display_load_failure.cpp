/*
 * Lays out the icon, title, failure text and retry button in a column held in the middle by a
 * stretch above and below. The title and the retry action are fixed at construction, while the
 * text stays empty until setFailure fills it.
 */
#include "features/rst_devices/display_load_failure.h"

#include "core/theme/app_tokens.h"
#include "features/rst_devices/lan_failure_text.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"

#include "core/theme/rst_colors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

namespace {

constexpr QColor kTitleInk{0xF2, 0xF5, 0xF6};

QLabel *failureInk(const QString &text, const QColor &colour, TextSize size, bool bold) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    setRstType(label, size, bold ? TextWeight::bold : TextWeight::regular, colour);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Keeps a reference to the strings for later calls of setFailure, so they must outlive this
// widget.
DisplayLoadFailure::DisplayLoadFailure(const QString &title, const LanStrings &strings, const QString &prefix,
                                       std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), _strings(strings) {
    setObjectName(prefix + QStringLiteral("Failure"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpace::xxxl, AppSpace::xxxl, AppSpace::xxxl, AppSpace::xxxl);
    column->setSpacing(AppSpace::m);
    column->addStretch(1);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::cloudOff, RstColor::tealMist, 56));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *heading = failureInk(title, kTitleInk, TextSize::figureLarge, true);
    heading->setObjectName(prefix + QStringLiteral("FailureTitle"));
    column->addWidget(heading);
    _text = failureInk(QString(), RstColor::tealMist, TextSize::subtitle, false);
    _text->setObjectName(prefix + QStringLiteral("FailureText"));
    column->addWidget(_text);
    auto *retry = new RstBigButton(strings[QStringLiteral("dlv_retry")], std::move(onRetry), RstIcon::sync);
    retry->setObjectName(prefix + QStringLiteral("Retry"));
    _retry = retry;
    // The alignment keeps the button at its own size; without it the column would stretch it to
    // the full width.
    column->addWidget(retry, 0, Qt::AlignCenter);
    column->addStretch(1);
}

// The words are made anew at each call, so a second failure replaces the text of the first.
void DisplayLoadFailure::setFailure(std::exception_ptr failure) { _text->setText(lanFailureText(failure, _strings)); }

}  // namespace kelu
