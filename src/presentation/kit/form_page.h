// FormPage: a form screen declared, not written. A FormPageDecl names the page, its fields (see
// FormFields) and, for a longer form, its sections: each a card of fields, or a custom part (a
// FormPart: a lines editor, a party field) that reports its value, dirty state and check, the loader of the record being edited (none: a new record, the fields' initial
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
// - after a save, the form closes with its result back to the page that opened it (`result`),
//   or `saved` runs.
// The body is the fields' values, then each section's fields' and each part's value, merged by
// key; the form is dirty when any of them is; every section is checked before a save and gets
// the server's field errors of a refused one. A document form (its header, lines and post)
// stands on the same submission key: see DocFormPage.
#pragma once

#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_part.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>
#include <QStyle>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QPushButton;

namespace kelu {

class SubmitButton;

// A section of a declared form: a card, titled when the title is not empty, of fields or of one
// custom part.
struct FormSection {
    QString title;
    std::vector<FormField> fields;
    std::shared_ptr<FormPart> part;
    // A part that makes cards of its own stands in the form as it is, without the section's card.
    bool card = true;
};

// A second way to submit beside the save, in the same submission (a voucher's "save and post"):
// its button's label and name, the right that shows it (empty: none needed), and what it sends.
struct FormSubmitAlso {
    QString label;
    QString objectName;
    std::string permission;
    std::function<QCoro::Task<void>(Json body, QString idempotencyKey)> save;
    // Its own check after the form's (none: none), and the question before it goes (none: none;
    // false: nothing is sent).
    std::function<bool()> check;
    std::function<QCoro::Task<bool>(QWidget *form)> confirm;
    // Its button's icon, of the style's standard ones (none: a label alone).
    std::optional<QStyle::StandardPixmap> icon = QStyle::SP_DialogApplyButton;
};

struct FormPageDecl {
    PageDecl page;
    std::vector<FormField> fields;
    // The sections below the fields, in their order.
    std::vector<FormSection> sections;
    // The record's values by field key, fetched; none: a new record (or `record`).
    std::function<QCoro::Task<Json>()> load;
    // Whether the loaded values hold anything to show (none: always); while not, the page shows
    // its empty state (settings whose schema names none of the form's).
    std::function<bool(const Json &values)> shows;
    // The values of a record being edited that are already at hand (no fetch).
    std::optional<Json> record;
    // Sends the body with the submission's idempotency key.
    std::function<QCoro::Task<void>(Json body, QString idempotencyKey)> save;
    // The save's own check after the form's, and the question before it goes (none: none;
    // false: nothing is sent), as a second submission has its own.
    std::function<bool()> saveCheck;
    std::function<QCoro::Task<bool>(QWidget *form)> confirmSave;
    // After a save that ended well (with `result`: only when no page lies under the form).
    std::function<void()> saved;
    // What a save hands back to the page that opened the form (the record made, its id, or
    // `true`): after a save that ended well the form closes with it over that page
    // (closeWithResult). None: the form stays open after a save.
    std::function<std::any()> result;
    // The snackbar's text after a save of this body; none: the kit's "saved".
    std::function<QString(const Json &body)> savedText;
    QString saveLabel;  // empty: the kit's "save"
    // The save button's icon, of the style's standard ones.
    QStyle::StandardPixmap saveIcon = QStyle::SP_DialogSaveButton;
    // The save spans the page's width, sharing it equally with the second submission (else it
    // stands at the row's end).
    bool wideSave = false;
    // The second submission, its button beside the save's (none: the save alone).
    std::optional<FormSubmitAlso> also;
    // The snackbar's text for a failed save the server said nothing of; empty: the kit's.
    QString saveFailedText;
    // The rights to make a new record and to change one (empty: none needed).
    std::string createPermission;
    std::string updatePermission;
    // Whether the form may be saved now (none: always), asked once it is built and again after
    // its record loaded: while it may not (a record shown read-only, a session without the right
    // to store it), the save button hides and nothing is saved.
    std::function<bool()> savable;
    // The question before a changed form goes, in the form's own words: true to leave; none:
    // the kit's "leave without saving?".
    std::function<QCoro::Task<bool>(QWidget *form)> askLeave;
};

// Whether a failed submission was answered by the server (a status below 500), so it is over
// and its idempotency key is done with; otherwise its outcome is unknown and a retry sends the
// same key again.
bool submissionAnswered(std::exception_ptr error);

// The idempotency key of one submission: made by its first try, sent again by every retry whose
// outcome is unknown, and done with once the try ended well or the server answered it (see
// submissionAnswered); the next try is then a new submission with a new key.
class SubmissionKey {
public:
    // The key of this try: the submission's, made when none is under way.
    const QString &forTry();
    // A try ended: well (no error), or with the error.
    void ended(std::exception_ptr error = nullptr);
    // The key of the submission under way (empty between submissions).
    const QString &current() const { return _key; }

private:
    QString _key;
};

class FormPage : public Page {
    Q_OBJECT
public:
    FormPage(FormPageDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    FormFields *form() const { return _form; }            // null while locked
    // The fields of a section (null for a part's section, or while locked).
    FormFields *sectionForm(std::size_t index) const;
    // The control of a field of any section, or null.
    QWidget *editor(const std::string &key) const;
    QPushButton *saveButton() const;
    // The second submission's button (null without one, or without its right).
    QPushButton *alsoButton() const;
    // The row of the save and the second submission under the form (null while locked).
    QBoxLayout *actionRow() const { return _actionRow; }
    bool dirty() const;
    bool busy() const { return _busy; }
    bool editing() const { return _formDecl.load || _formDecl.record; }
    // The request body of what the form holds now.
    Json body() const;
    // The key of the submission under way (empty between submissions).
    const QString &submissionKey() const { return _submissionKey.current(); }
    // What the key of the submission under way guards was made, though the try goes on and may
    // fail after it (a voucher made whose post is still to come; the form keeps that record
    // itself): the next try is a new submission with a new key, whatever this one's end.
    void submissionKept() { _submissionKey.ended(); }
    // Checks the fields and, when they pass (and the save's own check, and its question when it
    // asks one), saves the body (not while the record loads, nor after its load failed).
    void submit();
    // As submit(), through the second submission (nothing without its button).
    void submitAlso();
    // Whether the form may go: true when nothing was changed, else the person's answer to
    // "leave without saving?".
    QCoro::Task<bool> mayLeave() override;

signals:
    // A save began (true) or ended (false); a form whose own controls must rest meanwhile follows it.
    void busyChanged(bool busy);

private:
    using Send = std::function<QCoro::Task<void>(Json, QString)>;
    void _submit(const Send &save, const std::function<bool()> &check, const std::function<QCoro::Task<bool>(QWidget *)> &confirm,
                 SubmitButton *pressed);
    void _send(const Send &save, SubmitButton *pressed);
    void _setBusy(bool busy, SubmitButton *pressed);
    // Runs `onFields` on the fields and on each section's, `onPart` on each custom part.
    void _eachSection(const std::function<void(FormFields &)> &onFields, const std::function<void(FormPart &)> &onPart) const;
    bool _check();
    void _setValues(const Json &values);
    void _showServerErrors(const ApiFieldErrors &errors);
    bool _savable() const { return !_formDecl.savable || _formDecl.savable(); }

    FormPageDecl _formDecl;
    FormFields *_form = nullptr;
    // The fields of each section, by the section's index (null for a part).
    std::vector<FormFields *> _sectionForms;
    SubmitButton *_save = nullptr;
    SubmitButton *_also = nullptr;
    QBoxLayout *_actionRow = nullptr;
    SubmissionKey _submissionKey;
    bool _busy = false;
    // A submission's question is open.
    bool _asking = false;
};

}  // namespace kelu
