/*
 * Assembles a declared form inside a page and drives its submissions. The constructor builds the
 * controls and buttons, then starts the loader when there is one; a locked page stops before that
 * and leaves the pointers null. Both buttons go through _submit, which guards, checks and perhaps
 * asks, and then _send, which takes the key, snapshots the body and settles the outcome. Reading,
 * filling, checking and showing errors walk the sections through _eachSection, so _sectionForms
 * must stay in step with the declared sections.
 */
#include "presentation/kit/form_page.h"

#include "core/l10n/page_texts.h"
#include "core/theme/app_tokens.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/scroll_layout_now.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

namespace {

// The page's lock: the right of what the form does (create or update) when it names one, else
// the page's view right.
PageDecl gated(PageDecl page, const FormPageDecl &decl) {
    // A loader or a record at hand makes this an edit. With neither, an empty createPermission
    // leaves the page's own right in force even when updatePermission is set.
    const std::string &needed = decl.load || decl.record ? decl.updatePermission : decl.createPermission;
    if (!needed.empty()) page.viewPermission = needed;
    return page;
}

}  // namespace

bool submissionAnswered(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        // The status is tested for presence before it is read: 422 gives true, 500 and 503 give
        // false, and an error without a status gives false too, so its key is kept.
        return api.statusCode() && *api.statusCode() < 500;
    } catch (...) {
        return false;
    }
}

const QString &SubmissionKey::forTry() {
    if (_key.isEmpty()) _key = V2Api::newKey();
    return _key;
}

void SubmissionKey::ended(std::exception_ptr error) {
    // The null test comes first because rethrowing a null exception_ptr is undefined.
    if (!error || submissionAnswered(error)) _key.clear();
}

// The base is built first, from a copy of decl.page, so decl can still be moved into _formDecl
// afterwards.
FormPage::FormPage(FormPageDecl decl, std::optional<AppSession> session, QWidget *parent)
    : Page(gated(decl.page, decl), std::move(session), parent), _formDecl(std::move(decl)) {
    if (locked()) return;
    const Json record = _formDecl.record.value_or(Json::object());
    _form = new FormFields(_formDecl.fields, record);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (_formDecl.sections.empty()) {
        scroll->setWidget(_form);
    } else {
        // The fields, then a card for each section.
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        // A form made only of parts with cards of their own is laid out by them, margins too.
        const bool bare = _formDecl.fields.empty() && std::all_of(_formDecl.sections.begin(), _formDecl.sections.end(),
                                                                  [](const FormSection &one) { return one.part && !one.card; });
        if (bare) {
            column->setContentsMargins(0, 0, 0, 0);
        } else {
            column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::l);
        }
        column->setSpacing(AppSpace::m);
        column->addWidget(_form);
        // The empty form is kept because a non-null _form is also the sign of an unlocked page;
        // hidden, it takes no room in the column.
        if (_formDecl.fields.empty()) _form->hide();
        for (const FormSection &section : _formDecl.sections) {
            FormFields *fields = section.part ? nullptr : new FormFields(section.fields, record);
            // A part pushes null, so an index means the same section here and in
            // _formDecl.sections; _eachSection dereferences the part wherever it finds null.
            _sectionForms.push_back(fields);
            QWidget *body = fields ? fields : section.part->widget();
            // The widget was asked for just above, so a part that makes its controls in widget()
            // has them to fill.
            if (section.part) section.part->setValues(record);
            column->addWidget(section.part && !section.card ? body : new SectionCard(section.title, nullptr, body));
        }
        column->addStretch(1);
        scroll->setWidget(holder);
    }
    setContent(scroll);

    _save = new SubmitButton(_formDecl.saveLabel.isEmpty() ? PageTexts::pageSave() : _formDecl.saveLabel,
                                style()->standardIcon(_formDecl.saveIcon), [this] { submit(); });
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setDefault(true);
    auto *row = new QHBoxLayout;
    _actionRow = row;
    // A wide save shares the width with the second submission, in equal parts.
    const int share = _formDecl.wideSave ? 1 : 0;
    // With wideSave both stretch factors are 1, half the row each; otherwise they are 0 and this
    // stretch takes the spare width.
    if (!_formDecl.wideSave) row->addStretch(1);
    // The command calls submit() directly, not through a click, so the guards must stand in
    // _submit and cannot rest on the button being disabled or hidden.
    row->addWidget(new DeskCommandScope(DeskCommand::save, [this] { submit(); }, _save), share);
    if (_formDecl.also && (_formDecl.also->permission.empty() || can(_formDecl.also->permission))) {
        const std::optional<QStyle::StandardPixmap> &icon = _formDecl.also->icon;
        _also = new SubmitButton(_formDecl.also->label, icon ? style()->standardIcon(*icon) : QIcon(), [this] { submitAlso(); });
        _also->setObjectName(_formDecl.also->objectName);
        row->addWidget(_also, share);
    }
    bottom()->addLayout(row);
    _save->setVisible(_savable());
    if (_also) _also->setVisible(_savable());

    if (_formDecl.load) {
        auto load = _formDecl.load;
        setLoader([this, load] {
            // The values go in before savable is asked again, as its answer may depend on them;
            // the returned bool tells the page whether there is content to show.
            run(load(), [this](Json values) {
                _setValues(values);
                _save->setVisible(_savable());
                if (_also) _also->setVisible(_savable());
                // A part may have made its widgets only now.
                layOutScrollNow(content());
                return !_formDecl.shows || _formDecl.shows(values);
            });
        });
        refresh();
    }
}

QPushButton *FormPage::saveButton() const { return _save; }

QPushButton *FormPage::alsoButton() const { return _also; }

FormFields *FormPage::sectionForm(std::size_t index) const {
    return index < _sectionForms.size() ? _sectionForms[index] : nullptr;
}

QWidget *FormPage::editor(const std::string &key) const {
    if (!_form) return nullptr;
    // The plain fields win over a section's field of the same key. Controls inside a custom part
    // are not found here.
    if (QWidget *found = _form->editor(key)) return found;
    for (FormFields *fields : _sectionForms) {
        if (QWidget *found = fields ? fields->editor(key) : nullptr) return found;
    }
    return nullptr;
}

void FormPage::_eachSection(const std::function<void(FormFields &)> &onFields, const std::function<void(FormPart &)> &onPart) const {
    if (!_form) return;
    onFields(*_form);
    for (std::size_t i = 0; i < _sectionForms.size(); ++i) {
        if (_sectionForms[i]) {
            onFields(*_sectionForms[i]);
        } else {
            onPart(*_formDecl.sections[i].part);
        }
    }
}

Json FormPage::body() const {
    Json out = Json::object();
    const auto merge = [&out](const Json &part) {
        // update() overwrites, so for a shared key the later section wins: {"tax":1} followed by
        // {"tax":2} sends 2. A part's null must be skipped, since update() throws on what is no
        // object.
        if (part.is_object()) out.update(part);
    };
    _eachSection([&](FormFields &fields) { merge(fields.body()); }, [&](FormPart &part) { merge(part.value()); });
    return out;
}

bool FormPage::dirty() const {
    bool dirty = false;
    _eachSection([&](FormFields &fields) { dirty = dirty || fields.dirty(); }, [&](FormPart &part) { dirty = dirty || part.dirty(); });
    return dirty;
}

// Every section is checked, so each shows its refusals at once.
bool FormPage::_check() {
    bool passed = true;
    // The call must stand left of &&: written as passed && fields.check(), the first refusal would
    // skip the sections after it.
    _eachSection([&](FormFields &fields) { passed = fields.check() && passed; }, [&](FormPart &part) { passed = part.check() && passed; });
    return passed;
}

void FormPage::_setValues(const Json &values) {
    _eachSection([&](FormFields &fields) { fields.setValues(values); }, [&](FormPart &part) { part.setValues(values); });
}

void FormPage::_showServerErrors(const ApiFieldErrors &errors) {
    _eachSection([&](FormFields &fields) { fields.showServerErrors(errors); }, [&](FormPart &part) { part.showServerErrors(errors); });
}

void FormPage::submit() { _submit(_formDecl.save, _formDecl.saveCheck, _formDecl.confirmSave, _save); }

void FormPage::submitAlso() {
    if (_also) _submit(_formDecl.also->save, _formDecl.also->check, _formDecl.also->confirm, _also);
}

// The button pressed shows the work; the other rests until it ends.
void FormPage::_setBusy(bool busy, SubmitButton *pressed) {
    // Set before the signal goes out, so a listener that asks busy() sees the new state.
    _busy = busy;
    for (SubmitButton *button : {_save, _also}) {
        if (!button) continue;
        if (button == pressed) {
            button->setBusy(busy);
        } else {
            button->setEnabled(!busy);
        }
    }
    emit busyChanged(busy);
}

void FormPage::_submit(const Send &save, const std::function<bool()> &check, const std::function<QCoro::Task<bool>(QWidget *)> &confirm,
                       SubmitButton *pressed) {
    // Only the record as loaded is saved: nothing goes while it loads or its load failed.
    if (!_form || !save || _busy || _asking || state() != State::content || !_savable()) return;
    // The server's field errors of the last save go with this one.
    _showServerErrors({});
    // Comes before the submission's own check, which thus meets only values the sections accepted;
    // both come before the question, so nobody is asked about a form that is then refused.
    if (!_check()) return;
    if (check && !check()) return;
    if (!confirm) {
        _send(save, pressed);
        return;
    }
    // Keeps a second press or the shortcut from opening another question. Both endings below must
    // clear it, or _submit would return early from then on.
    _asking = true;
    QPointer<FormPage> self = this;
    tasks()->start(
        confirm(this),
        [self, save, pressed](bool yes) {
            if (!self) return;
            self->_asking = false;
            // The state is tested again because it may have changed while the question was open.
            // _send reads the body only now, so the form goes as it stands after the answer.
            if (yes && self->state() == State::content) self->_send(save, pressed);
        },
        [self](std::exception_ptr) {
            if (self) self->_asking = false;
        },
        QStringLiteral("confirm"));
}

void FormPage::_send(const Send &save, SubmitButton *pressed) {
    // A copy, not the reference forTry() returns, because submissionKept() may empty the member
    // while this try still runs.
    const QString key = _submissionKey.forTry();
    _setBusy(true, pressed);
    const Json body = this->body();
    QPointer<FormPage> self = this;
    tasks()->start(
        save(body, key),
        [self, body, pressed] {
            if (!self) return;
            self->_setBusy(false, pressed);
            self->_submissionKey.ended();
            // Refilling with the body just sent makes the form clean before it closes, so
            // mayLeave() finds nothing unsaved to ask about.
            self->_setValues(body);
            self->tellSuccess(self->_formDecl.savedText ? self->_formDecl.savedText(body) : PageTexts::pageSaved());
            if (self->_formDecl.result && closeWithAnyResult(self, self->_formDecl.result())) return;
            if (self->_formDecl.saved) self->_formDecl.saved();
        },
        [self, pressed](std::exception_ptr error) {
            if (!self) return;
            self->_setBusy(false, pressed);
            // After a 422 the key is cleared and the corrected body goes out under a new one;
            // after a lost answer it stays for the retry.
            self->_submissionKey.ended(error);
            try {
                std::rethrow_exception(error);
            } catch (const ApiException &api) {
                // Other errors put nothing under the fields; all of them, this one included, still
                // reach tellFailure below.
                if (api.statusCode() == 422) self->_showServerErrors(api.fieldErrors());
            } catch (...) {
            }
            self->tellFailure(error, self->_formDecl.saveFailedText);
        },
        QStringLiteral("save"));
}

QCoro::Task<bool> FormPage::mayLeave() {
    if (!dirty()) co_return true;
    if (!_formDecl.askLeave) co_return co_await askLeaveUnsaved(this);
    // Copied into this coroutine's frame, so the callable and its captures live until the question
    // is answered.
    const auto ask = _formDecl.askLeave;
    co_return co_await ask(this);
}

}  // namespace kelu
