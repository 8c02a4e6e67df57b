#include "presentation/kit/form_page.h"

#include "core/l10n/page_texts.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/shell/desk_command_scope.h"
#include "presentation/shell/leave_guard.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStyle>

namespace kelu {

namespace {

// The page's lock: the right of what the form does (create or update) when it names one, else
// the page's view right.
PageDecl gated(PageDecl page, const FormPageDecl &decl) {
    const std::string &needed = decl.load || decl.record ? decl.updatePermission : decl.createPermission;
    if (!needed.empty()) page.viewPermission = needed;
    return page;
}

}  // namespace

bool submissionAnswered(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        return api.statusCode() && *api.statusCode() < 500;
    } catch (...) {
        return false;
    }
}

FormPage::FormPage(FormPageDecl decl, std::optional<AppSession> session, QWidget *parent)
    : Page(gated(decl.page, decl), std::move(session), parent), _formDecl(std::move(decl)) {
    if (locked()) return;
    _form = new FormFields(_formDecl.fields, _formDecl.record.value_or(Json::object()));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_form);
    setContent(scroll);

    _save = new InvSubmitButton(_formDecl.saveLabel.isEmpty() ? PageTexts::pageSave() : _formDecl.saveLabel,
                                style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { submit(); });
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new DeskCommandScope(DeskCommand::save, [this] { submit(); }, _save));
    bottom()->addLayout(row);

    // Every way of leaving a changed form asks first.
    LeaveGuard::install(this, [this] { return mayLeave(); });

    if (_formDecl.load) {
        auto load = _formDecl.load;
        setLoader([this, load] {
            run(load(), [this](Json values) {
                _form->setValues(values);
                return true;
            });
        });
        refresh();
    }
}

QPushButton *FormPage::saveButton() const { return _save; }

void FormPage::submit() {
    if (!_form || !_formDecl.save || _busy) return;
    // The server's field errors of the last save go with this one.
    _form->showServerErrors({});
    if (!_form->check()) return;
    if (_submissionKey.isEmpty()) _submissionKey = V2Api::newKey();
    _busy = true;
    _save->setBusy(true);
    const Json body = _form->body();
    QPointer<FormPage> self = this;
    tasks()->start(
        _formDecl.save(body, _submissionKey),
        [self, body] {
            if (!self) return;
            self->_busy = false;
            self->_save->setBusy(false);
            self->_submissionKey.clear();
            self->_form->setValues(body);
            self->tellSuccess(self->_formDecl.savedText ? self->_formDecl.savedText(body) : PageTexts::pageSaved());
            if (self->_formDecl.saved) self->_formDecl.saved();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            self->_busy = false;
            self->_save->setBusy(false);
            if (submissionAnswered(error)) self->_submissionKey.clear();
            try {
                std::rethrow_exception(error);
            } catch (const ApiException &api) {
                if (api.statusCode() == 422) self->_form->showServerErrors(api.fieldErrors());
            } catch (...) {
            }
            self->tellFailure(error);
        },
        QStringLiteral("save"));
}

QCoro::Task<bool> FormPage::mayLeave() {
    if (!dirty()) co_return true;
    co_return co_await askLeaveUnsaved(this);
}

}  // namespace kelu
