/*
 * Shows one item's option groups as a column of cards on a FormPage and stores them together. A
 * load or save puts the server's groups into the shared Read; the form part's fill then takes them
 * out and hands them to _showGroups, which builds the cards. Edits change the shared group objects
 * in _groups and pass through _touch, which marks the page dirty and, for changes of structure,
 * rebuilds the column. Taking a template from the library works differently: it is applied on the
 * server at once and the page is then loaded again.
 */
#include "features/catalog/item_options_page.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/layout_emptying.h"

#include "base/text/trimmed.h"
#include "features/catalog/option_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/option_group_editor.h"
#include "features/catalog/option_template_picker.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/page_stack.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace kelu::features::catalog {

namespace {

const std::string kItemsView = "catalog.items.view";
const std::string kItemsUpdate = "catalog.items.update";

QCoro::Task<std::vector<rest::OptionGroup>> storeItemOptions(std::shared_ptr<CatalogApi> api, std::int64_t itemId,
                                                             std::vector<rest::OptionGroup> groups) {
    co_return co_await api->saveItemOptions(itemId, std::move(groups));
}

QCoro::Task<void> applyTemplateToItem(std::shared_ptr<CatalogApi> api, std::int64_t templateId, std::int64_t itemId) {
    std::vector<std::int64_t> items{itemId};
    co_await api->applyOptionTemplate(templateId, std::move(items), std::nullopt);
}


}  // namespace

// Shared by the page, the declaration's callbacks and running tasks. It has to exist before the
// FormPage base is built, because the declaration captures it, and a task holding it can finish
// after the page is gone.
struct ItemOptionsPage::Read {
    // The groups the last load or save read, until the frame shows them.
    std::optional<std::vector<rest::OptionGroup>> groups;
    // Whether groups were shown once: the save shows from then on.
    bool shown = false;
};

namespace {

// The groups travel through the shared Read, so the JSON handed to the frame is just an empty
// object. The task holds its own references and does not touch the page.
QCoro::Task<Json> loadItemOptions(std::shared_ptr<CatalogApi> api, std::int64_t itemId, std::shared_ptr<ItemOptionsPage::Read> into) {
    std::vector<rest::OptionGroup> groups = co_await api->itemOptions(itemId);
    into->groups = std::move(groups);
    co_return Json::object();
}

// Yes means leaving and losing the edits, hence the destructive style of the confirm button.
QCoro::Task<bool> askToLeaveOptions(QWidget *form) {
    QString message = OptionTexts::optionsUnsavedAsk();
    QString title = OptionTexts::optionsUnsavedTitle();
    ConfirmOptions options;
    options.confirmLabel = OptionTexts::optionsLeave();
    options.destructive = true;
    const bool yes = co_await confirmAction(form, std::move(message), std::move(title), std::move(options));
    co_return yes;
}

}  // namespace

// Delegates so that Read and the form part exist as parameters before the base class is
// initialised; members would not be constructed yet at that point.
ItemOptionsPage::ItemOptionsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::int64_t itemId,
                                     QString itemName, QWidget *parent, TemplateChooser chooseTemplate)
    : ItemOptionsPage(std::move(api), std::move(session), itemId, std::move(itemName), parent, std::move(chooseTemplate),
                        std::make_shared<Read>(), std::make_shared<ScreenFormPart>()) {}

ItemOptionsPage::ItemOptionsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::int64_t itemId,
                                     QString itemName, QWidget *parent, TemplateChooser chooseTemplate, std::shared_ptr<Read> read,
                                     std::shared_ptr<ScreenFormPart> part)
    : FormPage(
          [&] {
              // This runs while the base is being initialised, so the callbacks capture parameters
              // instead of reading members. The save callback alone captures the page, and it must
              // not be called before construction has ended.
              FormPageDecl decl;
              decl.page = PageDecl{OptionTexts::optionsTitle(), QStringLiteral("itemOptionsScreen"), kItemsView,
                                   OptionTexts::optionsItemsLocked(), OptionTexts::optionsLoadFailed()};
              decl.sections = {FormSection{{}, {}, part, false}};
              decl.load = [api, itemId, read] { return loadItemOptions(api, itemId, read); };
              // The update right is read once here and stays fixed for the save button; without a
              // session it is false.
              const bool mayUpdate = session && session->can(kItemsUpdate);
              // The save shows with the right, once the groups showed.
              decl.savable = [mayUpdate, read] { return mayUpdate && read->shown; };
              decl.save = [this](Json, QString key) { return _store(std::move(key)); };
              decl.saveLabel = OptionTexts::optionsSave();
              decl.wideSave = true;
              decl.savedText = [](const Json &) { return OptionTexts::optionsSaved(); };
              decl.saveFailedText = OptionTexts::optionsSaveFailed();
              decl.askLeave = askToLeaveOptions;
              return decl;
          }(),
          // Copied, not moved: the declaration above reads it.
          session, parent),
      _api(std::move(api)), _itemId(itemId), _itemName(std::move(itemName)), _chooseTemplate(std::move(chooseTemplate)),
      _read(std::move(read)), _part(std::move(part)) {
    // A locked page gets no column and no header, which is why cards() tests _column first.
    if (locked()) return;
    _part->changed = [this] { return _dirty; };
    _part->passes = [this] {
        if (_valid()) return true;
        showError(this, OptionTexts::optionsInvalid());
        return false;
    };
    // What a load or a save read shows once the frame has it.
    _part->fill = [this](const Json &) {
        // Nothing is waiting, so the cards and the user's edits stay as they are.
        if (!_read->groups) return;
        std::vector<rest::OptionGroup> groups = std::move(*_read->groups);
        // Moving out of an optional leaves it engaged. Without this reset the next fill would find
        // a moved-from list here and show it in place of the cards.
        _read->groups.reset();
        _read->shown = true;
        _showGroups(std::move(groups));
    };
    // The library rests while a save runs.
    connect(this, &FormPage::busyChanged, this, [this](bool on) {
        if (_library) _library->setEnabled(!on);
    });
    // The base version is named on purpose: this class's own saveButton() gives null while the
    // button is hidden.
    FormPage::saveButton()->setObjectName(QStringLiteral("saveOptions"));
    auto *head = new QHBoxLayout;
    _back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), OptionTexts::optionsBack());
    _back->setObjectName(QStringLiteral("optionsBack"));
    _back->setFlat(true);
    connect(_back, &QPushButton::clicked, this, [this] { leave(); });
    head->addWidget(_back);
    auto *name = new QLabel;
    name->setObjectName(QStringLiteral("optionsItemName"));
    AppStyle::setTone(name, TextTone::secondary);
    // Shortened once to 480 px and not again on resizing; the tooltip holds the full name.
    name->setText(name->fontMetrics().elidedText(_itemName, Qt::ElideRight, 480));
    name->setToolTip(_itemName);
    head->addWidget(name, 1);
    if (mayChange()) {
        _library = new QToolButton;
        _library->setObjectName(QStringLiteral("optionsLibrary"));
        _library->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        _library->setToolTip(OptionTexts::optionsFromLibraryTip());
        _library->setAutoRaise(true);
        // Until the groups show, nothing is taken from the library.
        _library->setEnabled(_read->shown);
        connect(_library, &QToolButton::clicked, this, [this] { addFromLibrary(); });
        head->addWidget(_library);
    }
    top()->addLayout(head);

    _column = _part->column();
    _column->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::l);
    _column->setSpacing(AppSpace::m);
}

bool ItemOptionsPage::mayChange() const { return can(kItemsUpdate); }

// The cast is unchecked and relies on FormPage creating a SubmitButton. isHidden() asks whether
// the button itself was hidden, so the button is still returned when only the window around it is
// not on screen.
SubmitButton *ItemOptionsPage::saveButton() const {
    QPushButton *save = FormPage::saveButton();
    return save && !save->isHidden() ? static_cast<SubmitButton *>(save) : nullptr;
}

// _loaded keeps the full list as the server gave it, and _store later passes it to
// optionGroupsToSend next to the edited groups. The groups shown are held by shared pointers
// because editors and menu actions refer to them while their places in _groups change.
void ItemOptionsPage::_showGroups(std::vector<rest::OptionGroup> loaded) {
    _loaded = std::move(loaded);
    _groups.clear();
    for (rest::OptionGroup &group : activeOptionGroups(_loaded)) _groups.push_back(std::make_shared<rest::OptionGroup>(std::move(group)));
    _setDirty(false);
    if (_library) _library->setEnabled(true);
    _rebuild();
}

void ItemOptionsPage::_setDirty(bool dirty) {
    _dirty = dirty;
}

// Typing passes false, since a rebuild would replace the very editor being typed in. Adding,
// moving, deleting and detaching pass true, because card positions, titles or editability change.
void ItemOptionsPage::_touch(bool rebuild) {
    _setDirty(true);
    if (rebuild) _rebuild();
}

// Cards are told from the empty text, the add button and the note by their "groupIndex" property;
// spacers in the layout have no widget. The result follows the order of _groups.
std::vector<QWidget *> ItemOptionsPage::cards() const {
    std::vector<QWidget *> out;
    if (!_column) return out;
    for (int i = 0; i < _column->count(); ++i) {
        QWidget *widget = _column->itemAt(i)->widget();
        if (widget && widget->property("groupIndex").isValid()) out.push_back(widget);
    }
    return out;
}

OptionGroupEditor *ItemOptionsPage::editorAt(int index) const {
    const std::vector<QWidget *> shown = cards();
    if (index < 0 || index >= int(shown.size())) return nullptr;
    return shown[std::size_t(index)]->findChild<OptionGroupEditor *>();
}

// The entries depend on the position: of three groups, index 0 gets no move up and index 2 no move
// down. An index out of range or a missing update right gives an empty menu.
std::vector<std::pair<QString, std::function<void()>>> ItemOptionsPage::menuOf(int index) const {
    std::vector<std::pair<QString, std::function<void()>>> out;
    if (!mayChange() || index < 0 || index >= int(_groups.size())) return out;
    // Building the menu changes nothing, but its actions do, so they need a non-const page.
    auto *self = const_cast<ItemOptionsPage *>(this);
    const std::shared_ptr<rest::OptionGroup> group = _groups[std::size_t(index)];
    if (group->templateId) {
        out.emplace_back(OptionTexts::optionsDetach(), [self, group] {
            // Without its template id the group counts as the item's own, and the rebuilt card
            // opens its editor for changes.
            group->templateId.reset();
            self->_touch(true);
        });
    }
    if (index > 0) {
        out.emplace_back(OptionTexts::optionsMoveUp(), [self, index] {
            // The action runs later than the menu was made, so the list may have shrunk by then;
            // the index is checked again before the swap. For A, B, C and index 2 the result is A,
            // C, B.
            if (index < int(self->_groups.size())) {
                std::swap(self->_groups[std::size_t(index)], self->_groups[std::size_t(index - 1)]);
                self->_touch(true);
            }
        });
    }
    if (index + 1 < int(_groups.size())) {
        out.emplace_back(OptionTexts::optionsMoveDown(), [self, index] {
            if (index + 1 < int(self->_groups.size())) {
                std::swap(self->_groups[std::size_t(index)], self->_groups[std::size_t(index + 1)]);
                self->_touch(true);
            }
        });
    }
    out.emplace_back(OptionTexts::optionsDeleteGroup(), [self, group] {
        // Compares pointers, so the right group goes even if its position has changed since the
        // menu was made; if it is no longer in the list, nothing is removed.
        std::erase(self->_groups, group);
        self->_touch(true);
    });
    return out;
}

QWidget *ItemOptionsPage::_card(int index) {
    const std::shared_ptr<rest::OptionGroup> group = _groups[std::size_t(index)];
    const bool linked = group->templateId.has_value();
    // A blank name falls back to the group word and the position counted from one, so the first
    // card ends in 1. The lambda shares ownership of the group, so it stays valid as long as the
    // editor's callback holds it.
    const auto titleOf = [group, index] {
        const std::string name = trimmed(group->name);
        return name.empty() ? OptionTexts::optionsGroupWord() + QString::number(index + 1) : QString::fromStdString(name);
    };
    auto *trailing = new QWidget;
    auto *ends = new QHBoxLayout(trailing);
    ends->setContentsMargins(0, 0, 0, 0);
    if (linked) {
        auto *chip = new StatusChip(OptionTexts::optionsFromLibrary(), AppColor::info);
        chip->setObjectName(QStringLiteral("fromLibraryChip"));
        ends->addWidget(chip);
    }
    if (mayChange()) {
        auto *menuButton = new QToolButton;
        menuButton->setObjectName(QStringLiteral("groupMenuButton"));
        menuButton->setText(QStringLiteral("⋮"));
        menuButton->setAutoRaise(true);
        // The menu is made anew at each click, so it reflects the current groups, and it deletes
        // itself on closing.
        connect(menuButton, &QToolButton::clicked, this, [this, index, menuButton] {
            auto *menu = new QMenu(this);
            menu->setObjectName(QStringLiteral("groupMenu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            for (auto &[text, action] : menuOf(index)) {
                // Run after the menu closed: the action rebuilds the cards.
                connect(menu->addAction(text), &QAction::triggered, this, [this, action] {
                    // The queued call is bound to the page: if the page is destroyed first, Qt
                    // drops the call.
                    QMetaObject::invokeMethod(this, action, Qt::QueuedConnection);
                });
            }
            menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
        });
        ends->addWidget(menuButton);
    }
    // An edit marks the screen changed; the title follows the name as it is typed.
    auto shown = std::make_shared<QPointer<SectionCard>>();
    // The card takes the finished editor, so the editor's callback has to exist before its card
    // does. It reaches the card through the shared pointer holder, filled further down, and the
    // QPointer turns null when the card is deleted. A group linked to a template is read-only here
    // until it is detached.
    auto *editor = new OptionGroupEditor(OptionGroupFields::of(*group), [this, shown, titleOf] {
        _touch(false);
        if (*shown && (*shown)->titleLabel()) (*shown)->titleLabel()->setText(titleOf());
    }, mayChange() && !linked);
    auto *card = new SectionCard(titleOf(), trailing, editor);
    card->setProperty("groupIndex", index);
    *shown = card;
    return card;
}

// Replaces the whole column on every call, so widget pointers and card indexes taken earlier no
// longer count. The texts survive because they live in the group objects, not in the cards.
void ItemOptionsPage::_rebuild() {
    emptyLayout(_column);
    _addGroup = nullptr;
    if (_groups.empty()) {
        _empty = new QLabel(OptionTexts::optionsNone());
        _empty->setObjectName(QStringLiteral("optionsNone"));
        _empty->setAlignment(Qt::AlignCenter);
        _empty->setMinimumHeight(80);
        AppStyle::setTone(_empty, TextTone::secondary);
        _column->addWidget(_empty);
    }
    for (int index = 0; index < int(_groups.size()); ++index) {
        QWidget *card = _card(index);
        _column->addWidget(card);
    }
    if (mayChange()) {
        _addGroup = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), OptionTexts::optionsAddGroup());
        _addGroup->setObjectName(QStringLiteral("addOptionGroup"));
        connect(_addGroup, &QPushButton::clicked, this, [this] { addGroup(); });
        _column->addWidget(_addGroup);
    }
    auto *note = new QLabel(OptionTexts::optionsNote());
    note->setWordWrap(true);
    AppStyle::setTone(note, TextTone::secondary);
    _column->addWidget(note);
    _column->addSpacing(56);
    // The stretch takes the spare height, so a few cards stay at the top instead of spreading out.
    _column->addStretch(1);
}

// Refused while busy, because a finishing save replaces _groups with what the server returned and
// a group added meanwhile would be lost.
void ItemOptionsPage::addGroup() {
    if (!mayChange() || busy()) return;
    _groups.push_back(std::make_shared<rest::OptionGroup>(rest::OptionGroup::blank()));
    _touch(true);
}

// Checks a plain copy of the groups as they stand now; the form part's passes callback shows the
// error when this is false.
bool ItemOptionsPage::_valid() const {
    std::vector<rest::OptionGroup> shown;
    for (const std::shared_ptr<rest::OptionGroup> &group : _groups) shown.push_back(*group);
    return optionGroupsValid(shown);
}

// Stores the groups shown; what the server kept shows once the frame has it.
QCoro::Task<void> ItemOptionsPage::_store(QString) {
    std::vector<rest::OptionGroup> shown;
    for (const std::shared_ptr<rest::OptionGroup> &group : _groups) shown.push_back(*group);
    // The loaded list goes along so that the result can take account of groups the page does not
    // show, not just the cards.
    std::vector<rest::OptionGroup> sent = optionGroupsToSend(shown, _loaded);
    // Both are copied into the coroutine so that nothing after the wait needs the page, which may
    // be closed before the server answers.
    const std::shared_ptr<Read> read = _read;
    const std::shared_ptr<CatalogApi> api = _api;
    std::vector<rest::OptionGroup> stored = co_await storeItemOptions(api, _itemId, std::move(sent));
    // Not shown from here: fill picks the groups up, makes them the new _loaded and clears the
    // dirty mark. If the call throws, this line is not reached and the edits stay.
    read->groups = std::move(stored);
}

// Three tasks follow one another: read the library, let the user choose, apply the choice on the
// server. Each callback tests its QPointer first, as the page may be closed between any two steps.
void ItemOptionsPage::addFromLibrary() {
    if (!mayChange() || busy() || state() != State::content) return;
    QPointer<ItemOptionsPage> self = this;
    tasks()->start(
        _api->optionTemplates(),
        [self](std::vector<rest::OptionTemplate> library) mutable {
            if (!self) return;
            if (library.empty()) {
                showError(self, OptionTexts::optionsLibraryEmpty());
                return;
            }
            // The ids of templates already linked to a shown group, including unsaved changes: a
            // group detached a moment ago is no longer among them.
            std::vector<std::int64_t> applied;
            for (const std::shared_ptr<rest::OptionGroup> &group : self->_groups) {
                if (group->templateId) applied.push_back(*group->templateId);
            }
            self->tasks()->start(self->_choose(std::move(library), std::move(applied)), [self](std::optional<rest::OptionTemplate> chosen) {
                // No choice, or a template without an id, ends here silently; nothing has been
                // changed yet.
                if (!self || !chosen || !chosen->id) return;
                const QString name = QString::fromStdString(chosen->name);
                QPointer<ItemOptionsPage> screen = self;
                self->tasks()->start(
                    applyTemplateToItem(self->_api, *chosen->id, self->_itemId),
                    [screen, name] {
                        if (!screen) return;
                        showSuccess(screen, OptionTexts::optionsAdded().replace(QStringLiteral("{n}"), name));
                        // The groups the template brought come in through a fresh load, which also
                        // replaces unsaved edits. That is why _choose asks first when the page is
                        // dirty.
                        screen->refresh();
                    },
                    [screen](std::exception_ptr error) {
                        // A failed apply shows its message and does not reload, so the cards and
                        // unsaved edits remain.
                        if (screen) showError(screen, TaskLauncher::messageOf(error, OptionTexts::optionsApplyFailed()));
                    });
            });
        },
        [self](std::exception_ptr error) {
            if (self) showError(self, TaskLauncher::messageOf(error, OptionTexts::optionsLibraryFailed()));
        });
}

// An empty result means the user declined or the page went away. The question about unsaved edits
// comes before the picker, so nobody chooses a template only to give it up.
QCoro::Task<std::optional<rest::OptionTemplate>> ItemOptionsPage::_choose(std::vector<rest::OptionTemplate> library,
                                                                           std::vector<std::int64_t> applied) {
    QPointer<ItemOptionsPage> self = this;
    if (_dirty) {
        QString message = OptionTexts::optionsApplyAsk();
        QString title = OptionTexts::optionsApplyTitle();
        ConfirmOptions options;
        options.confirmLabel = OptionTexts::optionsContinue();
        options.destructive = false;
        const bool yes = co_await confirmAction(this, std::move(message), std::move(title), std::move(options));
        // The page may have been destroyed while the question was open, so self is tested before
        // any member is read again.
        if (!yes || !self) co_return std::nullopt;
    }
    if (_chooseTemplate) {
        // The local copy keeps the chooser and its captures alive until its task ends, even if the
        // page and its member are destroyed meanwhile.
        TemplateChooser chooser = _chooseTemplate;
        co_return co_await chooser(this, std::move(library), std::move(applied));
    }
    co_return co_await pickOptionTemplate(this, std::move(library), std::move(applied));
}

void ItemOptionsPage::leave() {
    // A second click or Escape while the question is open is ignored, so two questions cannot
    // stack up.
    if (_leaving) return;
    _leaving = true;
    QPointer<ItemOptionsPage> self = this;
    tasks()->start(mayLeave(), [self](bool yes) {
        if (!self) return;
        // Cleared for either answer, so a user who chose to stay can leave later.
        self->_leaving = false;
        if (!yes) return;
        PageStack *stack = PageStack::around(self);
        // Pops the stack only when this page is on top of it, so another page is not removed by
        // mistake. Without a stack, or when the pop is refused, the page closes if it is a window
        // of its own.
        if (stack && stack->top() == stack->pageOf(self) && stack->pop()) return;
        if (self->isWindow()) self->close();
    });
}

void ItemOptionsPage::keyPressEvent(QKeyEvent *event) {
    // Escape is taken over only with unsaved edits, to ask before leaving; otherwise the base
    // class decides what it does.
    if (event->key() == Qt::Key_Escape && _dirty) {
        leave();
        event->accept();
        return;
    }
    FormPage::keyPressEvent(event);
}

}  // namespace kelu::features::catalog
