/*
 * Joins a FormPage to a QDialog's two ways of closing. The decl's saved callback is wrapped so
 * that a save accepts the dialog, while reject() goes through the page's leave guard, a task whose
 * answer arrives later in a lambda.
 */
#include "presentation/kit/form_dialog.h"

#include "presentation/kit/sheet_placement.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kelu {

FormDialog::FormDialog(QWidget *over, FormPageDecl decl, std::optional<AppSession> session, SheetShape shape) : QDialog(over) {
    setObjectName(QStringLiteral("formDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(decl.page.title);
    QPointer<QDialog> guard = this;
    std::function<void()> saved = std::move(decl.saved);
    decl.saved = [guard, saved] {
        // The caller's callback runs first and might destroy the dialog, so the guard is tested
        // after it.
        if (saved) saved();
        if (guard) guard->accept();
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _page = new FormPage(std::move(decl), std::move(session));
    layout->addWidget(_page);
    shapeSheet(this, opensWideSheet(over), shape);
}

void FormDialog::reject() {
    // A second Escape while the question is open must not ask again.
    if (_asking) return;
    if (!_page->dirty()) {
        QDialog::reject();
        return;
    }
    _asking = true;
    QPointer<FormDialog> self = this;
    _page->tasks()->start(_page->mayLeave(), [self](bool leave) {
        if (!self) return;
        self->_asking = false;
        // The base class is called directly, since this class's reject() would go through the
        // guard once more.
        if (leave) self->QDialog::reject();
    });
}

FormDialog *openFormDialog(QWidget *over, FormPageDecl decl, std::optional<AppSession> session) {
    auto *dialog = new FormDialog(over, std::move(decl), std::move(session));
    dialog->open();
    return dialog;
}

}  // namespace kelu
