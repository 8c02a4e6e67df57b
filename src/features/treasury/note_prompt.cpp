/*
 * Asks for a line of text in a modal dialog and hands it back through a coroutine.
 */
#include "features/treasury/note_prompt.h"

#include "presentation/kit/modal_result.h"
#include "presentation/kit/prompt_text.h"

#include <QLineEdit>

#include <memory>

namespace kelu::features::treasury {

QCoro::Task<std::optional<QString>> promptNote(QWidget *context, QString hint, int maxLength, QString title, QString confirmLabel) {
    PromptOptions options;
    options.confirmLabel = confirmLabel;
    // The accepted handler fills the shared holder while the dialog still exists, and the
    // coroutine reads only the holder after the wait, never the dialog.
    auto *dialog = new PromptDialog(context, hint, maxLength, title, options);
    // Read before the dialog goes; an accepted empty field is an empty note.
    auto note = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [note, dialog] { *note = dialog->field()->text().trimmed(); });
    const int result = co_await runModal(dialog);
    // Rejection gives none, an accepted blank an engaged optional.
    if (result != QDialog::Accepted) co_return std::nullopt;
    const std::optional<QString> answer = *note;
    co_return answer;
}

}  // namespace kelu::features::treasury
