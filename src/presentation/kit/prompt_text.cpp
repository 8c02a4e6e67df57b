/*
 * Asks for one line of text in a modal dialog with a live length counter. The buttons and Enter
 * end the dialog through accept or reject, and promptText awaits that end. The answer is captured
 * in a handler of the accepted signal, while the dialog still exists, and trimmed by answerOf,
 * which turns blank text into none.
 */
#include "presentation/kit/prompt_text.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/kit_texts.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kelu {

PromptDialog::PromptDialog(QWidget *parent, const QString &hint, int maxLength,
                           const QString &title, const PromptOptions &options)
    : QDialog(parent), _field(new QLineEdit(options.initial)), _counter(new QLabel) {
    setObjectName(QStringLiteral("promptDialog"));
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::sm);
    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("promptTitle"));
    QFont font = heading->font();
    font.setBold(true);
    scaleFont(font, 1.25);
    heading->setFont(font);
    layout->addWidget(heading);
    _field->setObjectName(QStringLiteral("promptField"));
    _field->setPlaceholderText(hint);
    // QLineEdit cuts text beyond the limit, so an initial value that is too long is shortened
    // here.
    _field->setMaxLength(maxLength);
    layout->addWidget(_field);
    _counter->setObjectName(QStringLiteral("promptCounter"));
    _counter->setAlignment(Qt::AlignTrailing);
    // Counts the text as typed, spaces included: " ab " with a limit of 20 shows "4/20" although
    // the answer would be "ab".
    const auto count = [this, maxLength] {
        _counter->setText(QStringLiteral("%1/%2").arg(_field->text().size()).arg(maxLength));
    };
    connect(_field, &QLineEdit::textChanged, this, count);
    // The initial text was set before the connection existed, so the first count has to be made by
    // hand.
    count();
    layout->addWidget(_counter);
    _cancel = DialogActionButton::cancel({}, [this] { reject(); });
    _confirm = new DialogActionButton(
        options.confirmLabel.isEmpty() ? KitTexts::promptSave() : options.confirmLabel,
        [this] { accept(); }, DialogActionKind::primary);
    // Enter accepts blank text too; the blank case is sorted out in answerOf, not by keeping the
    // dialog open.
    connect(_field, &QLineEdit::returnPressed, this, &QDialog::accept);
    layout->addWidget(new DialogActionsRow({_cancel, _confirm}));
    _field->setFocus();
}

std::optional<QString> PromptDialog::answerOf(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<QString> PromptDialog::answer() const { return answerOf(_field->text()); }

QCoro::Task<std::optional<QString>> promptText(QWidget *context, QString hint, int maxLength,
                                               QString title, PromptOptions options) {
    QPointer<PromptDialog> dialog = new PromptDialog(context, hint, maxLength, title, options);
    // Read the text before the dialog is deleted.
    std::optional<QString> answer;
    // `answer` lives in the coroutine's frame, which stays alive across the await. The raw pointer
    // is valid because the dialog itself is emitting the signal.
    QObject::connect(dialog, &QDialog::accepted, dialog, [&answer, d = dialog.data()] {
        answer = d->answer();
    });
    const int result = co_await runModal(dialog);
    if (result != QDialog::Accepted) co_return std::nullopt;
    co_return answer;
}

}  // namespace kelu
