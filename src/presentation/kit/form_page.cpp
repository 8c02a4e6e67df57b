#include "presentation/kit/form_page.h"

#include "core/l10n/page_texts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

namespace kelu {

FormPage::FormPage(FormPageDecl decl, std::optional<AppSession> session, QWidget *parent)
    : Page(decl.page, std::move(session), parent), _formDecl(std::move(decl)) {
    if (locked()) return;
    _form = new FormFields(_formDecl.fields);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_form);
    setContent(scroll);

    _save = new QPushButton(_formDecl.saveLabel.isEmpty() ? PageTexts::pageSave() : _formDecl.saveLabel);
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setDefault(true);
    _save->setMinimumHeight(40);
    connect(_save, &QPushButton::clicked, this, &FormPage::submit);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(_save);
    bottom()->addLayout(row);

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

void FormPage::submit() {
    if (!_form || !_formDecl.save || !_save->isEnabled() || !_form->check()) return;
    _save->setEnabled(false);
    QPointer<QPushButton> button = _save;
    // The button comes back whatever the outcome; a failure shows in a snackbar.
    auto release = [button] {
        if (button) button->setEnabled(true);
    };
    const Json body = _form->body();
    QPointer<FormPage> self = this;
    tasks()->start(
        _formDecl.save(body),
        [self, release, body] {
            release();
            if (!self) return;
            self->_form->setValues(body);
            self->tellSuccess(PageTexts::pageSaved());
            if (self->_formDecl.saved) self->_formDecl.saved();
        },
        [self, release](std::exception_ptr error) {
            release();
            if (self) self->tellFailure(error);
        });
}

}  // namespace kelu
