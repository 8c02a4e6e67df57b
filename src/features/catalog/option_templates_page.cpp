/*
 * Shows the library of option templates as a list of cards and carries out the changes started
 * from them. The base class drives the page: it is given one function that fetches the templates
 * into _templates and another, _cards(), that turns them into widgets. The actions of a card lead
 * to openForm, apply, sync or remove. Their results come back later, after a form, a question or a
 * server call, so the callbacks that show a message or refresh go through a QPointer, as the page
 * may be gone by then.
 */
#include "features/catalog/option_templates_page.h"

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
#include "presentation/kit/page_return.h"
#include "presentation/navigation/page_stack.h"

#include <QLabel>
#include <QStringList>
#include <QStyle>

namespace kelu::features::catalog {

namespace {

const std::string kTemplatesView = "catalog.items.view";
const std::string kTemplatesUpdate = "catalog.items.update";

// The api pointer is taken by value, so the suspended coroutine keeps the api alive even if the
// page is destroyed before the server answers.
QCoro::Task<void> deleteTemplate(std::shared_ptr<CatalogApi> api, std::int64_t id) { co_await api->deleteOptionTemplate(id); }

// Holds the api by value for the same reason as deleteTemplate. The number it returns is what
// sync() reports as the count of updated items.
QCoro::Task<std::int64_t> syncTemplate(std::shared_ptr<CatalogApi> api, std::int64_t id) {
    co_return co_await api->syncOptionTemplate(id);
}

}  // namespace

// Builds the parts in a fixed order and joins them with a bullet. A required multiple choice with
// maxSelect 3 and the values Cheese and Olives reads in English "Multiple, up to 3 • Required •
// Cheese، Olives"; maxSelect is left out for a single choice.
QString optionTemplateSummary(const rest::OptionTemplate &optionTemplate) {
    QStringList parts;
    parts << (optionTemplate.isSingle() ? OptionTexts::optionsSingleSummary()
                                        : OptionTexts::optionsMultipleUpTo() + QString::number(optionTemplate.maxSelect));
    if (optionTemplate.isRequired) parts << OptionTexts::optionsRequired();
    QStringList labels;
    for (const rest::OptionValue &value : optionTemplate.values) labels << QString::fromStdString(value.label);
    // The labels are joined first and added as one part, so the bullet separates kinds of
    // information and the Arabic comma, used in every language, separates the values.
    parts << labels.join(QStringLiteral("، "));
    return parts.join(QStringLiteral(" • "));
}

// The lambdas given to the base capture this before _api and _templates are constructed, so they
// may run only once construction has got past the base.
OptionTemplatesPage::OptionTemplatesPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, QWidget *parent)
    : CardListPage(CardListDecl{.page = PageDecl{OptionTexts::optionsLibraryTitle(), QStringLiteral("optionTemplatesScreen"), kTemplatesView,
                                                 OptionTexts::optionsItemsLocked(), OptionTexts::optionsLoadFailed(),
                                                 OptionTexts::optionsLibraryNone(), {}},
                                .add = CardListAdd{OptionTexts::optionsAdd(), kTemplatesUpdate, [this] { openForm(std::nullopt); }},
                                .cards = [this] { return _cards(); }},
                   std::move(session), parent),
      _api(std::move(api)) {
    // Called in the body because the fetch reads _api, which is set by then. The second function
    // replaces the whole list, so nothing of an earlier load stays behind.
    loadWith<std::vector<rest::OptionTemplate>>([this] { return _api->optionTemplates(); },
                                                [this](std::vector<rest::OptionTemplate> templates) { _templates = std::move(templates); });
}

std::vector<CatalogCard *> OptionTemplatesPage::cards() const { return cardsOf<CatalogCard>(); }

// Makes a new set of cards from _templates at each call. The widgets have no parent yet, so the
// caller has to take them over.
std::vector<QWidget *> OptionTemplatesPage::_cards() {
    const bool mayChange = can(kTemplatesUpdate);
    const AppPalette &palette = AppColors::paletteOf(this);
    std::vector<QWidget *> out;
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
            // The template is captured by copy: entry refers into _templates, which the next load
            // replaces, and a reference would then dangle.
            setup.onTap = [this, entry] { openForm(entry); };
            setup.menu.push_back(CardMenuEntry{OptionTexts::optionsEdit(), [this, entry] { openForm(entry); }});
            setup.menu.push_back(CardMenuEntry{OptionTexts::optionsApplyToItems(), [this, entry] { apply(entry); }});
            // Syncing needs items that carry the template.
            if (entry.linkedItems > 0) setup.menu.push_back(CardMenuEntry{OptionTexts::optionsSyncItems(), [this, entry] { sync(entry); }});
            setup.menu.push_back(CardMenuEntry{OptionTexts::optionsDelete(), [this, entry] { remove(entry); }, true});
        }
        out.push_back(new CatalogCard(std::move(setup)));
    }
    return out;
}

// Edits the given template, or creates one when there is none. The form is built first and then
// shown in one of two ways, depending on whether this page is the top of a page stack.
void OptionTemplatesPage::openForm(const std::optional<rest::OptionTemplate> &optionTemplate) {
    if (!can(kTemplatesUpdate)) return;
    // An existing template keeps its place; a new one gets the current count, so with 3 templates
    // loaded it gets sort 3.
    const std::int64_t sort = optionTemplate ? optionTemplate->sort : static_cast<std::int64_t>(_templates.size());
    QPointer<OptionTemplatesPage> self = this;
    PageStack *stack = PageStack::around(this);
    auto *form = new OptionTemplateForm(_api, session(), optionTemplate, sort);
    if (stack && stack->top() == stack->pageOf(this)) {
        QPointer<PageStack> on = stack;
        // Leaving the form without saving brings saved as false, and the list is not loaded again.
        pushForResult(this, [on, form](const std::string &) { if (on) on->push(form); }, {}, [self](bool saved) {
            if (saved && self) self->refresh();
        });
        return;
    }
    // Not on a stack (shown alone): the form opens as a window of its own; the library loads
    // again once it closes.
    connect(form, &QObject::destroyed, this, [self] {
        if (self) self->refresh();
    });
    // Needed for the refresh above: without it closing would just hide the form, and destroyed
    // would not be emitted at that point.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->resize(size());
    form->show();
}

// An empty result ends without a message or a refresh. A result of 0 says that nothing was new,
// and 3 gives "Added to 3 items"; both refresh the list.
void OptionTemplatesPage::apply(const rest::OptionTemplate &optionTemplate) {
    QPointer<OptionTemplatesPage> self = this;
    tasks()->start(applyOptionTemplateTo(this, _api, optionTemplate), [self](std::optional<std::int64_t> added) {
        if (!self || !added) return;
        showSuccess(self, *added == 0 ? OptionTexts::optionsNothingNew()
                                      : OptionTexts::optionsAddedTo() + QString::number(*added) + OptionTexts::optionsItemsCountTail());
        self->refresh();
    });
}

void OptionTemplatesPage::sync(const rest::OptionTemplate &optionTemplate) {
    // The server call needs an id, so a template without one is left alone before any question is
    // asked.
    if (!optionTemplate.id) return;
    const QString name = QString::fromStdString(optionTemplate.name);
    const QString message = OptionTexts::optionsSyncOpen() + name + OptionTexts::optionsSyncMiddle() + QString::number(optionTemplate.linkedItems) +
                            OptionTexts::optionsSyncTail();
    ConfirmOptions options;
    options.confirmLabel = OptionTexts::optionsSync();
    options.destructive = false;
    // Copied out now because the answer comes later, when the optionTemplate reference may no
    // longer be valid.
    const std::int64_t id = *optionTemplate.id;
    askThen(message, OptionTexts::optionsSyncItems(), options, [this, id] {
        QPointer<OptionTemplatesPage> self = this;
        act(orFailWith(syncTemplate(_api, id), OptionTexts::optionsSyncFailed()), [self](std::int64_t updated) {
            if (self) showSuccess(self, OptionTexts::optionsUpdatedOpen() + QString::number(updated) + OptionTexts::optionsItemsCountTail());
        });
    });
}

void OptionTemplatesPage::remove(const rest::OptionTemplate &optionTemplate) {
    if (!optionTemplate.id) return;
    const QString name = QString::fromStdString(optionTemplate.name);
    // With no linked items the question names the template; with 4 it gives that number instead
    // and says that their options stay but are detached.
    const QString message = optionTemplate.linkedItems < 1
                                ? OptionTexts::optionsDeleteOpen() + name + OptionTexts::optionsDeleteFromLibrary()
                                : OptionTexts::optionsDeleteLinkedOpen() + QString::number(optionTemplate.linkedItems) +
                                      OptionTexts::optionsDeleteLinkedTail();
    ConfirmOptions options;
    options.confirmLabel = OptionTexts::optionsDelete();
    options.destructive = true;
    const std::int64_t id = *optionTemplate.id;
    askThen(message, OptionTexts::optionsDeleteTemplateTitle(), options, [this, id] {
        actThenReload(orFailWith(deleteTemplate(_api, id), OptionTexts::optionsDeleteFailed()), OptionTexts::optionsTemplateDeleted());
    });
}

}  // namespace kelu::features::catalog
