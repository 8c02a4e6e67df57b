/*
 * Lists the price lists as cards and starts the work on them: editing, opening their item prices
 * and filling missing prices from another list. One load fills _lists, and the cards, the form's
 * parent choices and the fill sources are all derived from that copy. Saving a form or filling a
 * list ends in refresh(), which brings the copy up to date. Dialogs and requests finish later than
 * the calls that start them, so their callbacks hold a QPointer to the page and copies of the ids
 * they need.
 */
#include "features/catalog/price_lists_page.h"

#include "features/catalog/catalog_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/catalog_card.h"
#include "features/catalog/failure_text.h"
#include "features/catalog/price_list_form_dialog.h"
#include "features/catalog/price_list_items_page.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/page_stack.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

const std::string kListsView = "catalog.price_lists.view";
const std::string kListsUpdate = "catalog.price_lists.update";

// The returned number is the count of prices written, which fill() reports to the user.
QCoro::Task<std::int64_t> fillFrom(std::shared_ptr<CatalogApi> api, std::int64_t id, std::int64_t source) {
    co_return co_await api->fillPriceList(id, source);
}

}  // namespace

// The adjustment is shown only together with a known parent: -10 adds " (-10%)" after the parent's
// name. Presence is what counts, so an adjustment of 0 and an items count of 0 are shown too.
QString priceListSubtitle(const rest::PriceList &list, const rest::PriceList *parent) {
    QStringList parts;
    parts << QString::fromStdString(list.currency);
    parts << (list.type == "purchase" ? CatalogTexts::purchase() : CatalogTexts::sale());
    if (list.taxInclusive) parts << CatalogTexts::taxInclusive();
    if (list.itemsCount) parts << QString::number(*list.itemsCount) + CatalogTexts::pricesCount();
    if (parent) {
        QString inherits = CatalogTexts::inheritsPart() + QString::fromStdString(parent->name);
        if (list.parentAdjustmentPercent) {
            inherits += QStringLiteral(" (") + QString::fromStdString(shortestDoubleText(*list.parentAdjustmentPercent)) + QStringLiteral("%)");
        }
        parts << inherits;
    }
    return parts.join(QStringLiteral(" • "));
}

// The result holds copies in the order of `lists`, and is empty when no other active list has the
// same type.
std::vector<rest::PriceList> fillSources(const rest::PriceList &list, const std::vector<rest::PriceList> &lists) {
    std::vector<rest::PriceList> out;
    for (const rest::PriceList &other : lists) {
        if (other.id != list.id && other.type == list.type && other.isActive) out.push_back(other);
    }
    return out;
}

// The callbacks capture `this` while the base is still being built, before _api and _lists exist,
// so they must not run until those members are constructed. That is also why loading is started in
// the constructor's body.
PriceListsPage::PriceListsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, QWidget *parent)
    : CardListPage(CardListDecl{.page = PageDecl{.title = CatalogTexts::priceListsTitle(), .objectName = QStringLiteral("priceListsScreen"),
                                                 .viewPermission = kListsView, .emptyText = CatalogTexts::noPriceLists()},
                                .add = CardListAdd{CatalogTexts::add(), kListsUpdate, [this] { openForm(std::nullopt); }},
                                .cards = [this] { return _cards(); }},
                   std::move(session), parent),
      _api(std::move(api)) {
    loadWith<std::vector<rest::PriceList>>([this] { return _api->priceLists(); },
                                           [this](std::vector<rest::PriceList> lists) { _lists = std::move(lists); });
}

std::vector<CatalogCard *> PriceListsPage::cards() const { return cardsOf<CatalogCard>(); }

// Builds a new set of cards from _lists, with the update right read once for all of them.
std::vector<QWidget *> PriceListsPage::_cards() {
    const bool mayChange = can(kListsUpdate);
    std::vector<QWidget *> out;
    for (const rest::PriceList &list : _lists) {
        // Points into _lists and is used only to build the subtitle below. It stays nullptr when
        // the list has no parent or the parent is not among the loaded lists; the subtitle then
        // leaves out the inheritance part.
        const rest::PriceList *parent = nullptr;
        if (list.parentId) {
            for (const rest::PriceList &other : _lists) {
                if (other.id == *list.parentId) {
                    parent = &other;
                    break;
                }
            }
        }
        CatalogCardSetup setup;
        auto *badge = new QLabel;
        badge->setObjectName(QStringLiteral("listBadge"));
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(22, 22));
        setup.leading = badge;
        setup.title = QString::fromStdString(list.name);
        if (list.isDefault) {
            auto *chip = new StatusChip(CatalogTexts::defaultChip(), AppColors::paletteOf(this).info);
            chip->setObjectName(QStringLiteral("defaultChip"));
            setup.titleChip = chip;
        }
        setup.subtitle = priceListSubtitle(list, parent);
        setup.active = list.isActive;
        // The actions capture the list by value, because a refresh replaces _lists and a reference
        // into it would dangle.
        setup.onTap = [this, list] { openItems(list); };
        setup.menu.push_back(CardMenuEntry{CatalogTexts::itemPrices(), [this, list] { openItems(list); }});
        // Without the update right the menu holds the item prices entry alone.
        if (mayChange) {
            setup.menu.push_back(CardMenuEntry{CatalogTexts::edit(), [this, list] { openForm(list); }});
            setup.menu.push_back(CardMenuEntry{CatalogTexts::fillMissing(), [this, list] { fill(list); }});
        }
        out.push_back(new CatalogCard(std::move(setup)));
    }
    return out;
}

// An empty `list` opens the form for a new one. The dialog also gets the loaded lists, from which
// it builds the parent choices.
void PriceListsPage::openForm(const std::optional<rest::PriceList> &list) {
    auto *dialog = new PriceListFormDialog(this, _api, list, _lists, session());
    QPointer<PriceListsPage> self = this;
    tasks()->start(runModal(dialog), [self](int result) {
        // A dialog closed without being accepted changes nothing here, so the reload is skipped.
        if (self && result == QDialog::Accepted) self->refresh();
    });
}

void PriceListsPage::openItems(const rest::PriceList &list) {
    PageStack *stack = PageStack::around(this);
    // The push happens only when this page is on top of its stack; in any other case the code goes
    // on to the separate window. The last argument asks for a back button, which the window
    // version leaves out.
    if (stack && stack->top() == stack->pageOf(this)) {
        stack->push(new PriceListItemsPage(_api, list, can(kListsUpdate), session(), true));
        return;
    }
    // Not on a stack (shown alone): the item prices open as a window of their own.
    auto *page = new PriceListItemsPage(_api, list, can(kListsUpdate), session());
    // The window has no parent to delete it, so it deletes itself on closing.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowTitle(QString::fromStdString(list.name));
    page->resize(size());
    page->show();
}

// Runs in three steps: collect the possible sources, let the user pick one in a dialog, then
// request the fill and report the count. With no source it shows an error and opens no dialog.
void PriceListsPage::fill(const rest::PriceList &list) {
    const std::vector<rest::PriceList> sources = fillSources(list, _lists);
    if (sources.empty()) {
        showError(this, CatalogTexts::noFillSource());
        return;
    }
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("fillSources"));
    dialog->setWindowTitle(CatalogTexts::fillFromTitle());
    auto *column = new QVBoxLayout(dialog);
    auto *title = new QLabel(CatalogTexts::fillFromTitle());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    // Shared by the buttons and the callback below, since this function has returned by the time a
    // button is clicked. 0 means that nothing was chosen.
    auto chosen = std::make_shared<std::int64_t>(0);
    for (const rest::PriceList &source : sources) {
        QString label = QString::fromStdString(source.name);
        if (source.isDefault) label += CatalogTexts::defaultSuffix();
        auto *entry = new QPushButton(label);
        entry->setObjectName(QStringLiteral("source_%1").arg(source.id));
        entry->setFlat(true);
        // The click handler needs a copy of the id, because `sources` is a local that is gone by
        // then.
        const std::int64_t id = source.id;
        QObject::connect(entry, &QPushButton::clicked, dialog, [dialog, chosen, id] {
            *chosen = id;
            // The choice is stored before accept() ends the dialog, so the callback that reads it
            // finds the id.
            dialog->accept();
        });
        column->addWidget(entry);
    }
    QPointer<PriceListsPage> self = this;
    const std::int64_t id = list.id;
    tasks()->start(runModal(dialog), [self, chosen, id](int result) {
        // Stops when the page is gone, the dialog was dismissed or no source was picked.
        if (!self || result != QDialog::Accepted || *chosen == 0) return;
        QPointer<PriceListsPage> screen = self;
        self->act(orFailWith(fillFrom(self->_api, id, *chosen), CatalogTexts::fillFailed()), [screen](std::int64_t written) {
            if (!screen) return;
            // A count of 0 is still a success, but it gets its own text instead of "0 prices".
            showSuccess(screen, written == 0 ? CatalogTexts::nothingToFill()
                                             : CatalogTexts::filled() + QString::number(written) + CatalogTexts::pricesWord());
            // Reloads so that the price counts in the subtitles include what was written.
            screen->refresh();
        });
    });
}

}  // namespace kelu::features::catalog
