/*
 * Builds the view for a failed read and turns the failure into words. The constructor lays out
 * icon, title, text and retry button and leaves the text blank; setFailure or setText fills it
 * afterwards. takeErrorOf plugs the view into a page's states, so that an error reported there
 * runs through setFailure and rstFailureText.
 */
#include "rst_kit/rst_load_failure.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_text_label.h"

#include "core/theme/app_colors.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/rst_error_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

// An exception_ptr can't be inspected directly, so it is rethrown to let the catch clauses sort it
// by type. It must hold an exception, since rethrowing a null one is undefined.
QString rstFailureText(std::exception_ptr failure, const QString &fallback) {
    try {
        std::rethrow_exception(failure);
    } catch (const RstException &e) {
        return rstErrorText(e);
    } catch (...) {
    }
    return fallback;
}

RstLoadFailure::RstLoadFailure(const QString &title, const QString &retry, const QString &prefix,
                               std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent) {
    setObjectName(prefix + QStringLiteral("Failure"));
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xxl);
    column->setSpacing(AppSpace::sm);
    column->addStretch(1);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::cloudOff, palette.textSecondary, 52));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *heading = rstTextLabel(title, TextSize::heading, true);
    heading->setObjectName(prefix + QStringLiteral("FailureTitle"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    _text = rstTextLabel(QString(), TextSize::lead, false, palette.textSecondary);
    _text->setObjectName(prefix + QStringLiteral("FailureText"));
    _text->setAlignment(Qt::AlignCenter);
    column->addWidget(_text);
    auto *button = new RstBigButton(retry, std::move(onRetry), RstIcon::sync);
    button->setObjectName(prefix + QStringLiteral("Retry"));
    _retry = button;
    column->addWidget(button, 0, Qt::AlignHCenter);
    // With 1 part of stretch above and 2 below, 300 spare pixels split into 100 and 200, so the
    // block sits above the middle.
    column->addStretch(2);
}

void RstLoadFailure::setFailure(std::exception_ptr failure, const QString &fallback) {
    _text->setText(rstFailureText(failure, fallback));
}

void RstLoadFailure::setText(const QString &words) { _text->setText(words); }

void RstLoadFailure::takeErrorOf(PageStateViews &views) {
    views.error = this;
    // The callback holds a plain pointer to this view, so it must not be called once the view is
    // destroyed.
    views.showError = [this](std::exception_ptr error, const QString &kit) { setFailure(error, kit); };
}

}  // namespace kelu
