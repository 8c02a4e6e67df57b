// A form page in a dialog over a page: the add and edit forms of a list. The dialog opens
// without blocking, in the sheet placement of the window it opens on (a dialog of its own made
// on it is placed the same), and closes after a save
// that ended well (then the decl's `saved` runs). A failed save keeps it open with what was
// typed and the server's field errors under their fields. Its close button and Escape leave
// without saving, after asking when something was changed (the form's leave guard).
#pragma once

#include "presentation/kit/form_page.h"
#include "presentation/kit/sheet_placement.h"

#include <QDialog>

namespace kelu {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    // shape: its place over the window (a longer form asks for a taller centred dialog).
    FormDialog(QWidget *over, FormPageDecl decl, std::optional<AppSession> session,
               SheetShape shape = SheetShape{.wideSize = QSize(480, 360)});
    FormPage *page() const { return _page; }
    // Whether the leave guard's question is open.
    bool asking() const { return _asking; }
    // Leaves after the leave guard's answer.
    void reject() override;

private:
    FormPage *_page;
    bool _asking = false;
};

// The dialog, already open; it deletes itself once closed.
FormDialog *openFormDialog(QWidget *over, FormPageDecl decl, std::optional<AppSession> session);

}  // namespace kelu
