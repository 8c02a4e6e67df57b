/*
 * Builds a small dialog around one text field and turns its outcome into an optional text. The
 * confirm button stores the trimmed text and accepts, while cancel rejects and leaves the stored
 * reason empty. askReason hands a new dialog to rstAnswerOf together with the getter for that
 * stored reason.
 */
#include "rst_kit/rst_reason_dialog.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_choice_sheet.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu {

RstReasonDialog::RstReasonDialog(QWidget *parent, const QString &title, const RstStrings &strings) : QDialog(parent) {
    setObjectName(QStringLiteral("rstReasonDialog"));
    setWindowTitle(title);
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(rstDialogTitle(title));
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("rstReasonField"));
    _field->setPlaceholderText(strings[QStringLiteral("reason")]);
    _field->setAccessibleName(strings[QStringLiteral("reason")]);
    _field->setMinimumHeight(44);
    layout->addWidget(_field);
    _cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")], [this] { reject(); });
    _confirm = new DialogActionButton(strings[QStringLiteral("confirm")], [this] {
        const QString text = _field->text().trimmed();
        // Three spaces trim to nothing and leave the dialog open, while " spilled " is stored as
        // "spilled".
        if (text.isEmpty()) return;
        // Stored before accept(), which ends the dialog, so the reason is in place for whoever
        // reads it then.
        _reason = text;
        accept();
    }, DialogActionKind::destructive);
    layout->addWidget(new DialogActionsRow({_cancel, _confirm}));
    // Enter goes through the button's click and so meets the same blank check.
    connect(_field, &QLineEdit::returnPressed, _confirm, &QPushButton::click);
    _field->setFocus();
}

QCoro::Task<std::optional<QString>> askReason(QWidget *parent, const QString &title, const RstStrings &strings) {
    return rstAnswerOf(new RstReasonDialog(parent, title, strings), &RstReasonDialog::reason);
}

}  // namespace kelu
