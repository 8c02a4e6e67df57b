// FormPage: a form screen declared, not written. A FormPageDecl names the page, its fields (see
// FormFields), the loader of the record being edited (none: a new record, the fields' initial
// values), the save of the request body and what follows a save. The kit gives the lock, the
// loading and error states of the record, the checks before a save, the save button (busy while
// the save runs), "saved" or the failure in a snackbar, and the dirty state.
#pragma once

#include "presentation/kit/form_fields.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

class QPushButton;

namespace kelu {

struct FormPageDecl {
    PageDecl page;
    std::vector<FormField> fields;
    // The record's values by field key; none: a new record.
    std::function<QCoro::Task<Json>()> load;
    std::function<QCoro::Task<void>(Json body)> save;
    // After a save that ended well.
    std::function<void()> saved;
    QString saveLabel;  // empty: the kit's "save"
};

class FormPage : public Page {
    Q_OBJECT
public:
    FormPage(FormPageDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    FormFields *form() const { return _form; }            // null while locked
    QPushButton *saveButton() const { return _save; }
    bool dirty() const { return _form && _form->dirty(); }
    // Checks the fields and, when they pass, saves the body.
    void submit();

private:
    FormPageDecl _formDecl;
    FormFields *_form = nullptr;
    QPushButton *_save = nullptr;
};

}  // namespace kelu
