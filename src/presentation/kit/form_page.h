// FormPage: a form screen declared, not written. A FormPageDecl names the page, its fields (see
// FormFields), the loader of the record being edited (none: a new record, the fields' initial
// values), the save of the request body and what follows a save. The kit gives the rest:
// - the lock: the create right for a new record, the update right for an edited one (when the
//   decl names it; else the page's view right);
// - the loading and error states of the record, the checks before a save;
// - the save button and Ctrl+S (busy while the save runs: disabled, "saving", and Ctrl+S does
//   nothing), "saved" or the failure in a snackbar;
// - a refused body (HTTP 422): each field error under the field whose key is the body key
//   (nested keys dotted, "salesman.commission_rule.rate"), kept until the next save;
// - one idempotency key per submission: the first save makes it and every retry sends it
//   again, until a save ends well or the form goes, so a save whose answer was lost after the
//   server acted is not made twice. An answer of the server that refuses the body (a status
//   below 500) ends the submission: the next save is a new one with a new key;
// - the dirty state and the leave guard (mayLeave asks before changes are dropped);
// - the "saved" result back to the screen that opened the form (`saved`).
#pragma once

#include "presentation/kit/form_fields.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <vector>

class QPushButton;

namespace kelu {

class InvSubmitButton;

struct FormPageDecl {
    PageDecl page;
    std::vector<FormField> fields;
    // The record's values by field key, fetched; none: a new record (or `record`).
    std::function<QCoro::Task<Json>()> load;
    // The values of a record being edited that are already at hand (no fetch).
    std::optional<Json> record;
    // Sends the body with the submission's idempotency key.
    std::function<QCoro::Task<void>(Json body, QString idempotencyKey)> save;
    // After a save that ended well.
    std::function<void()> saved;
    // The snackbar's text after a save of this body; none: the kit's "saved".
    std::function<QString(const Json &body)> savedText;
    QString saveLabel;  // empty: the kit's "save"
    // The rights to make a new record and to change one (empty: none needed).
    std::string createPermission;
    std::string updatePermission;
};

// Whether a failed submission was answered by the server (a status below 500), so it is over
// and its idempotency key is done with; otherwise its outcome is unknown and a retry sends the
// same key again.
bool submissionAnswered(std::exception_ptr error);

class FormPage : public Page {
    Q_OBJECT
public:
    FormPage(FormPageDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    FormFields *form() const { return _form; }            // null while locked
    QPushButton *saveButton() const;
    bool dirty() const { return _form && _form->dirty(); }
    bool busy() const { return _busy; }
    bool editing() const { return _formDecl.load || _formDecl.record; }
    // The key of the submission under way (empty between submissions).
    const QString &submissionKey() const { return _submissionKey; }
    // Checks the fields and, when they pass, saves the body.
    void submit();
    // Whether the form may go: true when nothing was changed, else the person's answer to
    // "leave without saving?".
    QCoro::Task<bool> mayLeave();

private:
    FormPageDecl _formDecl;
    FormFields *_form = nullptr;
    InvSubmitButton *_save = nullptr;
    QString _submissionKey;
    bool _busy = false;
};

}  // namespace kelu
