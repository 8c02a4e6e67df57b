#include "presentation/kit/form_dialog.h"

#include "presentation/kit/sheet_placement.h"

#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace kelu {

QDialog *openFormDialog(QWidget *over, FormPageDecl decl, std::optional<AppSession> session) {
    auto *dialog = new QDialog(over);
    dialog->setObjectName(QStringLiteral("formDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(decl.page.title);
    QPointer<QDialog> guard = dialog;
    std::function<void()> saved = std::move(decl.saved);
    decl.saved = [guard, saved] {
        if (saved) saved();
        if (guard) guard->accept();
    };
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FormPage(std::move(decl), std::move(session)));
    shapeSheet(dialog, opensWideSheet(over), SheetShape{.wideSize = QSize(480, 360)});
    dialog->open();
    return dialog;
}

}  // namespace kelu
