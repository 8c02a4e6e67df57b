/*
 * Shows the spinner until the controller reports a failed bootstrap, then swaps in a message page
 * whose retry brings the spinner back and starts the bootstrap again. Success is not handled here:
 * the page listens to bootstrapFailed only.
 */
#include "presentation/navigation/splash_page.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/shell_texts.h"
#include "presentation/navigation/busy_spinner.h"
#include "presentation/navigation/message_page.h"
#include "presentation/navigation/session_controller.h"

#include <QVBoxLayout>

namespace kelu {

SplashPage::SplashPage(SessionController &session, QWidget *parent)
    : QWidget(parent), _session(session), _spinner(new BusySpinner(40)) {
    setObjectName(QStringLiteral("splash"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(_spinner, 0, Qt::AlignCenter);
    column->addStretch(1);
    connect(&_session, &SessionController::bootstrapFailed, this, &SplashPage::_showState);
    // The bootstrap may have failed before this page was built, when nothing was connected yet.
    _showState();
}

void SplashPage::_showState() {
    const auto &failure = _session.bootstrapFailure();
    if (!failure) return;
    if (_failure) {
        layout()->removeWidget(_failure);
        _failure->deleteLater();
    }
    MessagePageContent content;
    content.title = ShellTexts::startFailed();
    content.body = failure->serverMessage && !failure->serverMessage->isEmpty()
                       ? *failure->serverMessage
                       : ConnectionTexts::genericError();
    content.error = true;
    content.actionText = HomeTexts::retry();
    // The message page is only hidden, not deleted, because this callback belongs to it; the next
    // failure replaces it.
    content.action = [this] {
        _failure->hide();
        _spinner->show();
        auto again = _session.bootstrap();
        (void)again;
    };
    _failure = new MessagePage(std::move(content));
    _spinner->hide();
    // Index 1 is the spinner's place between the two stretches, so the page lands just before the
    // hidden spinner.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, _failure, 1);
    _failure->show();
}

}  // namespace kelu
