/*
 * Runs a restaurant command for a screen and turns what goes wrong into a message or an offer to
 * try again. runRst calls the action in a loop: success returns its data, an unavailable hub leads
 * to askRetry and perhaps another round, and other failures end in showRstMessage if the screen is
 * still visible. Failures are logged first, and a command given up on returns no value, so callers
 * test the result instead of catching the action's exceptions.
 */
#include "rst_kit/rst_run.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_icons.h"

#include "core/logging/app_logger.h"
#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"
#include "restaurant/domain/rst_exception.h"

#include <QLabel>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>

#include <exception>

namespace kelu {

// Also false for a screen whose parent is hidden, since isVisible takes the ancestors into
// account.
bool rstScreenShown(const QWidget *screen) { return screen && screen->isVisible(); }

QString rstErrorText(const RstStrings &strings, const RstException &error) {
    return strings.error(QString::fromStdString(error.code()), error.details());
}

QCoro::Task<std::optional<RstJson>> runRst(QWidget *screen, const RstStrings &strings, RstAction action,
                                           QString idempotencyKey, RstRefusalText refusalText) {
    // The screen can be destroyed during a co_await below; the guard then turns null instead of
    // dangling.
    QPointer<QWidget> guard = screen;
    // Made once, outside the loop, so that a retry carries the same key and can be matched to the
    // first attempt; a key made in each round would make the repeat look like a new command.
    const QString key = idempotencyKey.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : idempotencyKey;
    while (true) {
        // A catch handler can't contain co_await, so the failure is carried out of it in these two
        // variables, which start empty in each round.
        std::optional<RstException> refusal;
        std::string unexpected;
        try {
            RstJson data = co_await action(key);
            co_return data;
        } catch (const RstException &e) {
            refusal = e;
        } catch (const std::exception &e) {
            unexpected = e.what();
        } catch (...) {
            unexpected = "unknown failure";
        }
        // Anything but an RstException ends here; its own text is logged, and the user sees the
        // generic words.
        if (!refusal) {
            AppLogger::instance().error(LogCategory::orders, "unexpected ui error", unexpected);
            const QString generic =
                refusalText ? refusalText(QStringLiteral("generic")) : strings[QStringLiteral("err.generic")];
            if (rstScreenShown(guard)) showRstMessage(guard, generic, true);
            co_return std::nullopt;
        }
        LogDetails details;
        details.data = RstJson{{"detail", refusal->message().value_or(std::string())}};
        AppLogger::instance().warn(LogCategory::orders, "command rejected: " + refusal->code(), std::move(details));
        // The refusal is logged before this check, so it leaves a trace even when there is no
        // screen to show it on.
        if (!rstScreenShown(guard)) co_return std::nullopt;
        if (refusal->is(RstError::hubUnavailable)) {
            const bool again = co_await askRetry(guard, strings);
            // Declining, or losing the screen while the question was open, ends the command
            // without a further message.
            if (again && guard) continue;
            co_return std::nullopt;
        }
        const QString text =
            refusalText ? refusalText(QString::fromStdString(refusal->code())) : rstErrorText(strings, *refusal);
        showRstMessage(guard, text, true);
        co_return std::nullopt;
    }
}

RstRetryDialog::RstRetryDialog(QWidget *parent, const RstStrings &strings) : QDialog(parent) {
    setObjectName(QStringLiteral("rstRetryDialog"));
    setWindowTitle(strings[QStringLiteral("conn.lost_title")]);
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::wifiOff, RstColor::amber, 40));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *title = new QLabel(strings[QStringLiteral("conn.lost_title")]);
    title->setObjectName(QStringLiteral("rstRetryTitle"));
    QFont font = title->font();
    font.setBold(true);
    scaleFont(font, 1.2);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *body = new QLabel(strings[QStringLiteral("conn.lost_body")]);
    body->setObjectName(QStringLiteral("rstRetryBody"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    layout->addWidget(body);
    _cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")], [this] { reject(); });
    _retry = new DialogActionButton(strings[QStringLiteral("retry")], [this] { accept(); }, DialogActionKind::primary,
                                    rstIcon(RstIcon::sync, AppColor::white, 18));
    layout->addWidget(new DialogActionsRow({_cancel, _retry}));
}

QCoro::Task<bool> askRetry(QWidget *screen, const RstStrings &strings) {
    auto *dialog = new RstRetryDialog(screen, strings);
    const int result = co_await runModal(dialog);
    // Any result but Accepted, such as closing the dialog with Escape, counts as no.
    co_return result == QDialog::Accepted;
}

void showRstMessage(QWidget *screen, const QString &text, bool error) {
    if (!screen) return;
    showSnack(screen, error ? SnackKind::error : SnackKind::success, text, error ? 5000 : 2000);
}

}  // namespace kelu
