/*
 * Edits one library template on the kit's form frame. OptionTemplatePart keeps the stored template
 * unchanged beside a working copy; the group editor writes into the copy and marks the part dirty.
 * On a save, the part's toSend joins the copy with the stopped values of the stored template, and
 * storeOptionTemplate hands the result to the API. The part is shared by the frame's declaration,
 * the save and the form itself, so all of them see the same copy. Leaving goes through the page
 * stack when there is one, otherwise through the leave guard.
 */
#include "features/catalog/option_template_form.h"

#include "core/theme/app_tokens.h"
#include "features/catalog/option_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/option_group_editor.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_part.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/leave_guard.h"
#include "presentation/navigation/page_stack.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::catalog {

// The template being edited: the group editor over the working copy, in its card, with the note
// of the items that carry it.
class OptionTemplatePart : public FormPart {
public:
    // `_stored` stays as it came, because the id and the stopped values are read from it later;
    // `_draft` alone takes the edits. Stopped values are cut from the draft, and toSend puts them
    // back. The blank value added to an empty draft does not make the form dirty.
    OptionTemplatePart(std::optional<rest::OptionTemplate> stored, std::int64_t sort) : _stored(std::move(stored)) {
        _draft = _stored ? _stored->copy() : rest::OptionTemplate::blank(sort);
        std::erase_if(_draft.values, [](const rest::OptionValue &value) { return !value.isActive; });
        if (_draft.values.empty()) _draft.values.push_back(rest::OptionValue());
    }

    // Builds the widget on the first call and returns the same one afterwards, so the edits and
    // the editor's handlers stay with a single widget.
    QWidget *widget() override {
        if (_widget) return _widget;
        _widget = new QWidget;
        auto *column = new QVBoxLayout(_widget);
        column->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::l);
        column->setSpacing(AppSpace::m);
        // The editor receives pointers into `_draft`, so the draft must stay in this part for as
        // long as the editor lives, and its values must not be changed behind the editor's back,
        // since the rows are tied to their indexes.
        _editor = new OptionGroupEditor(OptionGroupFields::of(_draft), [this] {
            // Stays set once a change was made, even when the person types the old text back.
            _dirty = true;
            if (_changed) _changed();
        }, true);
        column->addWidget(new SectionCard(QString(), nullptr, _editor));
        if (_stored && _stored->linkedItems > 0) {
            auto *note = new QLabel(OptionTexts::optionsLinkedNoteOpen() + QString::number(_stored->linkedItems) + OptionTexts::optionsLinkedNoteTail());
            note->setObjectName(QStringLiteral("linkedNote"));
            note->setWordWrap(true);
            AppStyle::setTone(note, TextTone::secondary);
            column->addWidget(note);
        }
        return _widget;
    }
    Json value() const override { return _draft.toJson(); }
    bool dirty() const override { return _dirty; }
    // The error is shown on `_widget`, so the widget has to be built before an invalid draft is
    // checked.
    bool check() override {
        if (_draft.isValid()) return true;
        showError(_widget, OptionTexts::optionsTemplateInvalid());
        return false;
    }

    // The template the save sends: the copy, then the stored template's stopped values as they
    // came (the server keeps only the values it is sent).
    rest::OptionTemplate toSend() const {
        // Works on a copy, so the stopped values do not enter the draft and a second save does not
        // add them twice. With A and C in the draft and B stopped in the store, the body holds A,
        // C, B.
        rest::OptionTemplate body = _draft;
        if (_stored) {
            for (const rest::OptionValue &value : _stored->values) {
                if (!value.isActive) body.values.push_back(value);
            }
        }
        return body;
    }
    // Empty for a new template.
    std::optional<std::int64_t> id() const { return _stored ? _stored->id : std::nullopt; }
    bool stored() const { return _stored.has_value(); }
    const rest::OptionTemplate &draft() const { return _draft; }
    OptionGroupEditor *editor() const { return _editor; }
    void onChanged(std::function<void()> changed) { _changed = std::move(changed); }

private:
    std::optional<rest::OptionTemplate> _stored;
    rest::OptionTemplate _draft;
    QWidget *_widget = nullptr;
    OptionGroupEditor *_editor = nullptr;
    bool _dirty = false;
    std::function<void()> _changed;
};

namespace {

// The shared pointers are taken by value, so the coroutine itself keeps the API and the part alive
// while it waits. The body is built before the wait, so later edits do not reach a request already
// under way.
QCoro::Task<void> storeOptionTemplate(std::shared_ptr<CatalogApi> api, std::shared_ptr<OptionTemplatePart> part, QString key) {
    rest::OptionTemplate body = part->toSend();
    const std::optional<std::int64_t> id = part->id();
    co_await api->saveOptionTemplate(std::move(body), id, std::move(key));
}

QCoro::Task<bool> askLeaveTemplate(QWidget *form) {
    // The form may be destroyed while the question is open; the QPointer is then null and the
    // answer becomes false, whatever was chosen.
    QPointer<QWidget> self = form;
    ConfirmOptions options;
    options.confirmLabel = OptionTexts::optionsLeave();
    options.destructive = true;
    const QString message = OptionTexts::optionsUnsavedAsk();
    const QString title = OptionTexts::optionsUnsavedTitle();
    const bool leave = co_await confirmAction(form, message, title, options);
    co_return leave && self;
}

FormPageDecl optionTemplateForm(std::shared_ptr<CatalogApi> api, std::shared_ptr<OptionTemplatePart> part) {
    FormPageDecl decl;
    decl.page = PageDecl{part->stored() ? OptionTexts::optionsEditTemplate() : OptionTexts::optionsNewTemplate(),
                         QStringLiteral("optionTemplateForm"), "catalog.items.view", OptionTexts::optionsItemsLocked(), {}};
    decl.sections = {FormSection{{}, {}, part, false}};
    // The Json the frame passes is left unused: it comes from the draft alone and lacks the
    // stopped values, which toSend adds.
    decl.save = [api, part](Json, QString key) { return storeOptionTemplate(api, part, std::move(key)); };
    decl.result = [] { return std::any(true); };
    decl.saveLabel = OptionTexts::optionsSave();
    decl.savedText = [](const Json &) { return OptionTexts::optionsSaved(); };
    decl.saveFailedText = OptionTexts::optionsTemplateSaveFailed();
    decl.askLeave = askLeaveTemplate;
    return decl;
}

}  // namespace

// Makes the part first and delegates, because the same part must go into the frame's declaration
// and into `_part`.
OptionTemplateForm::OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                       std::optional<rest::OptionTemplate> stored, std::int64_t sort, QWidget *parent)
    : OptionTemplateForm(std::move(api), std::move(session), std::make_shared<OptionTemplatePart>(std::move(stored), sort), parent) {}

OptionTemplateForm::OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                       std::shared_ptr<OptionTemplatePart> part, QWidget *parent)
    : FormPage(
          [&] {
              // The base class is built before `_part`, so the declaration copies `part` here and
              // the move into `_part` comes afterwards. The `saved` handler captures `this` but
              // runs only after a save, when the form is complete.
              FormPageDecl decl = optionTemplateForm(std::move(api), part);
              // Shown as a window of its own (no page under it), the save closes that window.
              decl.saved = [this] {
                  if (isWindow()) close();
              };
              return decl;
          }(),
          std::move(session), parent),
      _part(std::move(part)) {
    // A locked form gets no head row, so backButton() stays null there.
    if (locked()) return;
    auto *head = new QHBoxLayout;
    _back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), OptionTexts::optionsBack());
    _back->setObjectName(QStringLiteral("templateBack"));
    _back->setFlat(true);
    connect(_back, &QPushButton::clicked, this, [this] { leave(); });
    head->addWidget(_back);
    head->addStretch(1);
    top()->addLayout(head);
    saveButton()->setObjectName(QStringLiteral("saveTemplate"));
}

const rest::OptionTemplate &OptionTemplateForm::draft() const { return _part->draft(); }

// Null until the part's widget has been built.
OptionGroupEditor *OptionTemplateForm::editor() const { return _part->editor(); }

void OptionTemplateForm::leave() {
    if (PageStack *stack = PageStack::around(this)) {
        // Pops only while this form's page is on top, so a late call cannot take away a page
        // opened over it.
        if (stack->top() == stack->pageOf(this)) stack->popAsking();
        return;
    }
    // The form may be gone by the time the guard lets it leave, so the callback holds a QPointer
    // and tests it. A form that is neither in a stack nor a window stays where it is.
    QPointer<OptionTemplateForm> self = this;
    LeaveGuard::thenLeave(this, [self] {
        if (self && self->isWindow()) self->close();
    });
}

void OptionTemplateForm::keyPressEvent(QKeyEvent *event) {
    // Escape on a changed form takes the same way out as the back button; on an unchanged form it
    // goes to the frame like the other keys.
    if (event->key() == Qt::Key_Escape && dirty()) {
        leave();
        event->accept();
        return;
    }
    FormPage::keyPressEvent(event);
}

}  // namespace kelu::features::catalog
