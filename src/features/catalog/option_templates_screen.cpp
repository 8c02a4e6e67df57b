/*
 * Shows the option template library as a scrolling column of cards, with an add button for users
 * who may change it. _load() fetches the list, stores it in _templates and calls _show(), which
 * rebuilds the column from it; changes that alter the list end in _load() again, so the cards are
 * not patched one by one. The forms, questions and server calls finish later, and their callbacks
 * hold a QPointer to the screen and do nothing to it once it is gone. A locked screen stops early
 * in the constructor and has neither column nor loader.
 */
#include "features/catalog/option_templates_screen.h"

#include "presentation/kit/layout_emptying.h"

#include "features/catalog/option_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/catalog_card.h"
#include "features/catalog/failure_text.h"
#include "features/catalog/option_apply_dialog.h"
#include "features/catalog/option_template_form.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/shell/desk_command_scope.h"
#include "presentation/shell/page_stack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

const std::string kTemplatesView = "catalog.items.view";
const std::string kTemplatesUpdate = "catalog.items.update";

// The coroutine owns a share of the api, so the call can finish even when the screen that started
// it has been destroyed.
QCoro::Task<void> deleteTemplate(std::shared_ptr<CatalogApi> api, std::int64_t id) { co_await api->deleteOptionTemplate(id); }

// Passes on the server's number of updated items, which can differ from the linkedItems count
// shown in the question before it.
QCoro::Task<std::int64_t> syncTemplate(std::shared_ptr<CatalogApi> api, std::int64_t id) {
    co_return co_await api->syncOptionTemplate(id);
}

}  // namespace

// Makes the card's subtitle: the kind of choice, then the required mark if set, then the values.
// An optional single choice with Small and Large reads in English "Single choice • Small، Large".
QString optionTemplateSummary(const rest::OptionTemplate &optionTemplate) {
    QStringList parts;
    parts << (optionTemplate.isSingle() ? OptionTexts::optionsSingleSummary()
                                        : OptionTexts::optionsMultipleUpTo() + QString::number(optionTemplate.maxSelect));
    if (optionTemplate.isRequired) parts << OptionTexts::optionsRequired();
    QStringList labels;
    for (const rest::OptionValue &value : optionTemplate.values) labels << QString::fromStdString(value.label);
    parts << labels.join(QStringLiteral("، "));
    return parts.join(QStringLiteral(" • "));
}

OptionTemplatesScreen::OptionTemplatesScreen(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, QWidget *parent)
    : Page(PageDecl{OptionTexts::optionsLibraryTitle(), QStringLiteral("optionTemplatesScreen"), kTemplatesView,
                    OptionTexts::optionsItemsLocked(), OptionTexts::optionsLoadFailed(), OptionTexts::optionsLibraryNone(), {}},
           std::move(session), parent),
      _api(std::move(api)) {
    // Without the right to view, nothing is built and nothing is requested. Code that can run on a
    // locked screen must therefore cope with a missing _column, as cards() does.
    if (locked()) return;
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(8, 4, 8, 8);
    _column->setSpacing(8);
    // The stretch takes the free height below the cards, so a short list stays at the top. _show()
    // inserts the cards before it.
    _column->addStretch(1);
    scroll->setWidget(body);
    setContent(scroll);
    if (can(kTemplatesUpdate)) {
        _add = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), OptionTexts::optionsAdd());
        _add->setObjectName(QStringLiteral("createAction"));
        _add->setMinimumHeight(46);
        // One lambda serves both the button's click and the newItem command of the scope around
        // the button, so the two cannot drift apart.
        auto open = [this] { openForm(std::nullopt); };
        connect(_add, &QPushButton::clicked, this, open);
        auto *fab = new QHBoxLayout;
        fab->addStretch(1);
        fab->addWidget(new DeskCommandScope(DeskCommand::newItem, open, _add));
        bottom()->addLayout(fab);
    }
    // The same _load() is registered for later reloads by the base and then called once directly
    // to fetch the first list.
    setLoader([this] { _load(); });
    _load();
}

// The callback stores the list before _show() reads it. It returns false for an empty list, so
// that the page can tell "nothing there" from a list with content, and also when the screen is
// gone.
void OptionTemplatesScreen::_load() {
    QPointer<OptionTemplatesScreen> self = this;
    run<std::vector<rest::OptionTemplate>>(_api->optionTemplates(), [self](std::vector<rest::OptionTemplate> templates) {
        if (!self) return false;
        self->_templates = std::move(templates);
        // Runs for an empty list too, so the cards of an earlier load are cleared, for example
        // after the last template was deleted.
        self->_show();
        return !self->_templates.empty();
    });
}

// Reads the cards back from the layout, in the order shown, instead of keeping a second list that
// could fall out of step.
std::vector<CatalogCard *> OptionTemplatesScreen::cards() const {
    std::vector<CatalogCard *> out;
    if (!_column) return out;
    for (int i = 0; i < _column->count(); ++i) {
        // The stretch is a layout item without a widget; qobject_cast turns its null into null, so
        // it is skipped.
        if (auto *card = qobject_cast<CatalogCard *>(_column->itemAt(i)->widget())) out.push_back(card);
    }
    return out;
}

// Rebuilds the column from _templates. It needs _column, so it may run only on a screen that is
// not locked.
void OptionTemplatesScreen::_show() {
    emptyLayout(_column, 1);
    const bool mayChange = can(kTemplatesUpdate);
    const AppPalette &palette = AppColors::paletteOf(this);
    // Cards go in at 0, 1, 2 and so on, which keeps the order of _templates and leaves the stretch
    // below them.
    int at = 0;
    for (const rest::OptionTemplate &entry : _templates) {
        CatalogCardSetup setup;
        auto *badge = new QLabel;
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(22, 22));
        setup.leading = badge;
        setup.title = QString::fromStdString(entry.name);
        auto *chip = new StatusChip(QString::number(entry.linkedItems) + OptionTexts::optionsItemsSuffix(),
                                    entry.linkedItems < 1 ? palette.error : palette.info);
        chip->setObjectName(QStringLiteral("linkedChip"));
        setup.titleChip = chip;
        setup.subtitle = optionTemplateSummary(entry);
        setup.active = entry.isActive;
        if (mayChange) {
            // Each action holds its own copy of the template, since a reload replaces _templates
            // while the old cards may still exist.
            setup.onTap = [this, entry] { openForm(entry); };
            setup.menu.push_back(CardMenuEntry{OptionTexts::optionsEdit(), [this, entry] { openForm(entry); }});
            setup.menu.push_back(CardMenuEntry{OptionTexts::optionsApplyToItems(), [this, entry] { apply(entry); }});
            // Syncing needs items that carry the template.
            if (entry.linkedItems > 0) setup.menu.push_back(CardMenuEntry{OptionTexts::optionsSyncItems(), [this, entry] { sync(entry); }});
            setup.menu.push_back(CardMenuEntry{OptionTexts::optionsDelete(), [this, entry] { remove(entry); }, true});
        }
        _column->insertWidget(at++, new CatalogCard(std::move(setup)));
    }
}

// The form reports its end through a callback with saved, and that callback also has to take the
// form away: by popping the stack, or by closing the window.
void OptionTemplatesScreen::openForm(const std::optional<rest::OptionTemplate> &optionTemplate) {
    if (!can(kTemplatesUpdate)) return;
    // A new template is placed after the loaded ones: with 5 in the list it gets sort 5, while an
    // edited one keeps its own.
    const std::int64_t sort = optionTemplate ? optionTemplate->sort : static_cast<std::int64_t>(_templates.size());
    QPointer<OptionTemplatesScreen> self = this;
    PageStack *stack = PageStack::around(this);
    if (stack && stack->top() == stack->pageOf(this)) {
        QPointer<PageStack> on = stack;
        // The form is removed whether it was saved or not; the reload follows only after a save.
        // Stack and screen are checked separately, as either can be gone first.
        stack->push(new OptionTemplateForm(_api, session(), optionTemplate, sort, [self, on](bool saved) {
            if (on) on->pop();
            if (saved && self) self->_load();
        }));
        return;
    }
    // Not on a stack (shown alone): the form opens as a window of its own.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The callback must exist before the form does, so it gets a shared holder that is filled
    // right after construction. The holder has a QPointer, which does not own the form and turns
    // null when the form is deleted.
    auto *form = new OptionTemplateForm(_api, session(), optionTemplate, sort, [self, shown](bool saved) {
        if (*shown) (*shown)->close();
        if (saved && self) self->_load();
    });
    *shown = form;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->resize(size());
    form->show();
}

// No value means no message and no reload. A 0 still reloads, after saying that nothing was new; 2
// gives "Added to 2 items".
void OptionTemplatesScreen::apply(const rest::OptionTemplate &optionTemplate) {
    QPointer<OptionTemplatesScreen> self = this;
    tasks()->start(applyOptionTemplateTo(this, _api, optionTemplate), [self](std::optional<std::int64_t> added) {
        if (!self || !added) return;
        showSuccess(self, *added == 0 ? OptionTexts::optionsNothingNew()
                                      : OptionTexts::optionsAddedTo() + QString::number(*added) + OptionTexts::optionsItemsCountTail());
        self->_load();
    });
}

void OptionTemplatesScreen::sync(const rest::OptionTemplate &optionTemplate) {
    if (!optionTemplate.id) return;
    const QString name = QString::fromStdString(optionTemplate.name);
    // The three fragments wrap the name and the count: "The changes of «Size» are pushed to 4
    // linked items.", followed by the note on detached groups.
    const QString message = OptionTexts::optionsSyncOpen() + name + OptionTexts::optionsSyncMiddle() + QString::number(optionTemplate.linkedItems) +
                            OptionTexts::optionsSyncTail();
    ConfirmOptions options;
    options.confirmLabel = OptionTexts::optionsSync();
    options.destructive = false;
    QPointer<OptionTemplatesScreen> self = this;
    const std::int64_t id = *optionTemplate.id;
    tasks()->start(confirmAction(this, message, OptionTexts::optionsSyncItems(), options), [self, id](bool yes) {
        if (!self || !yes) return;
        // A second QPointer for the server call, because the screen can also disappear between the
        // answer to the question and the server's result.
        QPointer<OptionTemplatesScreen> screen = self;
        self->act(orFailWith(syncTemplate(self->_api, id), OptionTexts::optionsSyncFailed()), [screen](std::int64_t updated) {
            if (screen) showSuccess(screen, OptionTexts::optionsUpdatedOpen() + QString::number(updated) + OptionTexts::optionsItemsCountTail());
        });
    });
}

// Asks first and deletes by the copied id, so neither step depends on the optionTemplate reference
// after this method returns.
void OptionTemplatesScreen::remove(const rest::OptionTemplate &optionTemplate) {
    if (!optionTemplate.id) return;
    const QString name = QString::fromStdString(optionTemplate.name);
    const QString message = optionTemplate.linkedItems < 1
                                ? OptionTexts::optionsDeleteOpen() + name + OptionTexts::optionsDeleteFromLibrary()
                                : OptionTexts::optionsDeleteLinkedOpen() + QString::number(optionTemplate.linkedItems) +
                                      OptionTexts::optionsDeleteLinkedTail();
    ConfirmOptions options;
    options.confirmLabel = OptionTexts::optionsDelete();
    options.destructive = true;
    QPointer<OptionTemplatesScreen> self = this;
    const std::int64_t id = *optionTemplate.id;
    tasks()->start(confirmAction(this, message, OptionTexts::optionsDeleteTemplateTitle(), options), [self, id](bool yes) {
        if (!self || !yes) return;
        QPointer<OptionTemplatesScreen> screen = self;
        // The delete has no result value, so the callback takes no argument and just reloads; the
        // success text is passed along to act.
        self->act(orFailWith(deleteTemplate(self->_api, id), OptionTexts::optionsDeleteFailed()), [screen] {
            if (screen) screen->_load();
        }, OptionTexts::optionsTemplateDeleted());
    });
}

}  // namespace kelu::features::catalog
