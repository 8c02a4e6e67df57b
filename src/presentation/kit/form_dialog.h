// A form page in a dialog over a page: the add and edit forms of a list. The dialog opens
// without blocking, in the sheet placement of the window it opens on, and closes after a save
// that ended well (then the decl's `saved` runs); its close button leaves without saving.
#pragma once

#include "presentation/kit/form_page.h"

class QDialog;

namespace kelu {

// The dialog, already open; it deletes itself once closed.
QDialog *openFormDialog(QWidget *over, FormPageDecl decl, std::optional<AppSession> session);

}  // namespace kelu
