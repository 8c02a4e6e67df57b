/*
 * Builds the question from its options and turns the modal result into a bool. Both buttons end
 * the dialog through accept or reject, and confirmAction, suspended in runModal until then,
 * compares the result with Accepted. Any other way of ending therefore counts as a no.
 */
#include "presentation/kit/confirm_action.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/app_strings.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

ConfirmDialog::ConfirmDialog(QWidget *parent, const QString &message, const QString &title,
                             const ConfirmOptions &options)
    : QDialog(parent) {
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    // Only recorded for iconColour(); the pixmap below is drawn in the icon's own colours.
    _iconColour = options.destructive ? AppColor::error : AppColor::primary;
    if (!options.icon.isNull()) {
        _hasIcon = true;
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("confirmIcon"));
        // The size is an upper bound: an icon with only smaller images may give a smaller pixmap.
        icon->setPixmap(options.icon.pixmap(48, 48));
        layout->addWidget(icon, 0, Qt::AlignHCenter);
    }
    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("confirmTitle"));
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setBold(true);
    scaleFont(font, 1.25);
    heading->setFont(font);
    layout->addWidget(heading);
    auto *body = new QLabel(message);
    body->setObjectName(QStringLiteral("confirmMessage"));
    body->setWordWrap(true);
    layout->addWidget(body);
    _cancel = DialogActionButton::cancel(options.cancelLabel, [this] { reject(); });
    // Options left at their defaults give the destructive look, so a harmless question has to set
    // `destructive` to false.
    _confirm = new DialogActionButton(
        options.confirmLabel.isEmpty() ? AppStrings::confirm() : options.confirmLabel,
        [this] { accept(); },
        options.destructive ? DialogActionKind::destructive : DialogActionKind::primary);
    layout->addSpacing(AppSpace::s);
    layout->addWidget(new DialogActionsRow({_cancel, _confirm}));
}

// The texts and options come by value, so the coroutine's frame owns them for as long as the
// question stays open.
QCoro::Task<bool> confirmAction(QWidget *context, QString message, QString title,
                                ConfirmOptions options) {
    auto *dialog = new ConfirmDialog(context, message, title, options);
    const int result = co_await runModal(dialog);
    co_return result == QDialog::Accepted;
}

}  // namespace kelu
