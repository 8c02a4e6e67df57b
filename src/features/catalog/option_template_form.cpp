#include "features/catalog/option_template_form.h"

#include "core/l10n/option_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/option_group_editor.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/shell/desk_command_scope.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

QCoro::Task<void> storeOptionTemplate(std::shared_ptr<CatalogApi> api, rest::OptionTemplate body, std::optional<std::int64_t> id) {
    co_await api->saveOptionTemplate(std::move(body), id);
}


}  // namespace

OptionTemplateForm::OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                       std::optional<rest::OptionTemplate> stored, std::int64_t sort, std::function<void(bool)> closed,
                                       QWidget *parent)
    : Page(PageDecl{stored ? OptionTexts::optionsEditTemplate() : OptionTexts::optionsNewTemplate(), QStringLiteral("optionTemplateForm"),
                    "catalog.items.view", OptionTexts::optionsItemsLocked(), {}},
           std::move(session), parent),
      _api(std::move(api)), _stored(std::move(stored)), _closed(std::move(closed)) {
    // Leaving after a person changed the form asks first.
    guardEdits();
    _draft = _stored ? _stored->copy() : rest::OptionTemplate::blank(sort);
    std::erase_if(_draft.values, [](const rest::OptionValue &value) { return !value.isActive; });
    if (_draft.values.empty()) _draft.values.push_back(rest::OptionValue());
    if (locked()) return;

    auto *head = new QHBoxLayout;
    _back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), OptionTexts::optionsBack());
    _back->setObjectName(QStringLiteral("templateBack"));
    _back->setFlat(true);
    connect(_back, &QPushButton::clicked, this, [this] { leave(); });
    head->addWidget(_back);
    head->addStretch(1);
    _save = new InvSubmitButton(OptionTexts::optionsSave(), style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { save(); });
    _save->setObjectName(QStringLiteral("saveTemplate"));
    head->addWidget(new DeskCommandScope(DeskCommand::save, [this] {
        if (!_saving) save();
    }, _save));
    top()->addLayout(head);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 16);
    column->setSpacing(12);
    _editor = new OptionGroupEditor(OptionGroupFields::of(_draft), [this] {
        _dirty = true;
        setProperty("refusesPop", true);
    }, true);
    column->addWidget(new SectionCard(QString(), nullptr, _editor));
    if (_stored && _stored->linkedItems > 0) {
        auto *note = new QLabel(OptionTexts::optionsLinkedNoteOpen() + QString::number(_stored->linkedItems) + OptionTexts::optionsLinkedNoteTail());
        note->setObjectName(QStringLiteral("linkedNote"));
        note->setWordWrap(true);
        note->setStyleSheet(AppCss::text(AppColors::paletteOf(this).textSecondary));
        column->addWidget(note);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    setContent(scroll);
}

void OptionTemplateForm::save() {
    if (_saving || !_save || _done) return;
    if (!_draft.isValid()) {
        showError(this, OptionTexts::optionsTemplateInvalid());
        return;
    }
    // The stopped values go back as they came: the server keeps only the values it is sent.
    rest::OptionTemplate body = _draft;
    if (_stored) {
        for (const rest::OptionValue &value : _stored->values) {
            if (!value.isActive) body.values.push_back(value);
        }
    }
    _saving = true;
    _save->setBusy(true);
    QPointer<OptionTemplateForm> self = this;
    tasks()->start(
        storeOptionTemplate(_api, std::move(body), _stored ? _stored->id : std::nullopt),
        [self] {
            if (!self) return;
            self->_saving = false;
            self->_save->setBusy(false);
            showSuccess(self, OptionTexts::optionsSaved());
            self->_close(true);
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            self->_saving = false;
            self->_save->setBusy(false);
            showError(self, TaskLauncher::messageOf(error, OptionTexts::optionsTemplateSaveFailed()));
        },
        QStringLiteral("save"));
}

void OptionTemplateForm::leave() {
    if (_done) return;
    if (!_dirty) {
        _close(false);
        return;
    }
    QPointer<OptionTemplateForm> self = this;
    ConfirmOptions options;
    options.confirmLabel = OptionTexts::optionsLeave();
    options.destructive = true;
    tasks()->start(confirmAction(this, OptionTexts::optionsUnsavedAsk(), OptionTexts::optionsUnsavedTitle(), options), [self](bool yes) {
        if (self && yes) self->_close(false);
    });
}

void OptionTemplateForm::_close(bool saved) {
    if (_done) return;
    _done = true;
    setProperty("refusesPop", false);
    if (_closed) _closed(saved);
}

void OptionTemplateForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && _dirty) {
        leave();
        event->accept();
        return;
    }
    Page::keyPressEvent(event);
}

}  // namespace kelu::features::catalog
