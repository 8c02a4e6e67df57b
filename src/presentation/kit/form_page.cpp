#include "presentation/kit/form_page.h"

#include "core/l10n/page_texts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

namespace kelu {

FormPage::FormPage(FormPageSpec spec, std::optional<AppSession> session, QWidget *parent)
    : Page(spec.page, std::move(session), parent), _formSpec(std::move(spec)) {
    if (locked()) return;
    _form = new FormFields(_formSpec.fields);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_form);
    setContent(scroll);

    _save = new QPushButton(_formSpec.saveLabel.isEmpty() ? PageTexts::pageSave() : _formSpec.saveLabel);
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setDefault(true);
    _save->setMinimumHeight(40);
    connect(_save, &QPushButton::clicked, this, &FormPage::submit);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(_save);
    bottom()->addLayout(row);

    if (_formSpec.load) {
        auto load = _formSpec.load;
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
    if (!_form || !_formSpec.save || !_save->isEnabled() || !_form->check()) return;
    _save->setEnabled(false);
    QPointer<QPushButton> button = _save;
    // The button comes back whatever the outcome; a failure shows in a snackbar.
    auto release = [button] {
        if (button) button->setEnabled(true);
    };
    const Json body = _form->body();
    QPointer<FormPage> self = this;
    tasks()->start(
        _formSpec.save(body),
        [self, release, body] {
            release();
            if (!self) return;
            self->_form->setValues(body);
            self->tellSuccess(PageTexts::pageSaved());
            if (self->_formSpec.saved) self->_formSpec.saved();
        },
        [self, release](std::exception_ptr error) {
            release();
            if (self) self->tellFailure(error);
        });
}

}  // namespace kelu
