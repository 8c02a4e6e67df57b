/*
 * Shows the item groups as a list of indented cards and runs the actions of their menus. A load
 * fills _groups and, when still needed, _taxGroups; _cards() then orders the groups with
 * flattenGroups and builds one widget for each. The actions on a group run a request wrapped in
 * orFailWith and reload the list afterwards, so the cards are rebuilt from what the server holds
 * rather than patched in place. The form dialog saves by itself, and the page refreshes only when
 * it closes as accepted. The image loader's signals redraw the cards without loading the groups
 * again.
 */
#include "features/catalog/groups_page.h"

#include "features/catalog/catalog_texts.h"
#include "core/utils/image_picker.h"
#include "data/api/catalog/catalog_api.h"
#include "data/network/api_exception.h"
#include "features/catalog/catalog_card.h"
#include "features/catalog/failure_text.h"
#include "features/catalog/group_form_dialog.h"
#include "features/catalog/group_tree.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/image_loader.h"
#include "presentation/kit/image_viewer.h"
#include "presentation/kit/modal_result.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QStyle>

#include <algorithm>

namespace kelu::features::catalog {

namespace {

constexpr int kGroupThumb = 44;
constexpr int kIndentPerLevel = 16;
const std::string kGroupsView = "catalog.groups.view";
// Guards the add button as well as the tap and menu of the cards; a user without it gets plain
// cards.
const std::string kGroupsUpdate = "catalog.groups.update";

// A failure of the groups request leaves the coroutine and fails the load, while one of the taxes
// request is swallowed. The groups come first, so the tax request is not sent when they fail.
QCoro::Task<GroupsData> loadGroupsData(std::shared_ptr<CatalogApi> api, bool needTaxes) {
    GroupsData data;
    data.groups = co_await api->groups();
    if (needTaxes) {
        // The tax groups only fill the dialog's choice: a failure leaves it with "none" alone.
        try {
            const rest::TaxCatalog taxes = co_await api->taxes();
            data.taxGroups = taxes.groups;
        } catch (...) {
        }
    }
    co_return data;
}

// The item count is always there, even at 0, while an absent or empty code and a subgroup count of
// 0 are left out. Code "A1" with 12 items and no subgroups gives "A1 • 12" and the count's text.
QString groupSubtitle(const rest::ItemGroup &group) {
    QStringList parts;
    if (group.code && !group.code->empty()) parts << QString::fromStdString(*group.code);
    parts << QString::number(group.itemsCount) + CatalogTexts::itemsCount();
    if (group.childrenCount > 0) parts << QString::number(group.childrenCount) + CatalogTexts::subgroupsCount();
    return parts.join(QStringLiteral(" • "));
}

// The coroutine holds its own shared_ptr, so the api stays alive during the request even if the
// page goes away.
QCoro::Task<void> deleteGroupOf(std::shared_ptr<CatalogApi> api, std::int64_t id) { co_await api->deleteGroup(id); }
// A toggle reads the group again just before its PUT, so what another user changed meanwhile is
// sent back as the server holds it, with only the state flipped.
QCoro::Task<void> setGroupActiveOf(std::shared_ptr<CatalogApi> api, std::int64_t id, bool active) {
    const std::vector<rest::ItemGroup> groups = co_await api->groups();
    const auto found = std::find_if(groups.begin(), groups.end(), [id](const rest::ItemGroup &group) { return group.id == id; });
    // Thrown as an ApiException so that orFailWith lets it through and the user reads that the
    // group is gone, not the general failure text.
    if (found == groups.end()) throw ApiException(CatalogTexts::groupGone());
    rest::ItemGroup fresh = *found;
    // Sets the state chosen at the tap instead of negating the fresh one: if another user has
    // already deactivated the group, a deactivation leaves it inactive rather than switching it
    // back on.
    fresh.isActive = active;
    Json body = groupPayload(fresh);
    co_await api->saveGroup(std::move(body), id);
}
QCoro::Task<void> uploadGroupImageOf(std::shared_ptr<CatalogApi> api, std::int64_t id, QString path) {
    co_await api->uploadGroupImage(id, std::move(path));
}
QCoro::Task<void> deleteGroupImageOf(std::shared_ptr<CatalogApi> api, std::int64_t id) { co_await api->deleteGroupImage(id); }

QString quoted(const std::string &name) { return QStringLiteral("\"") + QString::fromStdString(name) + QStringLiteral("\""); }

}  // namespace

// The lambdas given to the base capture this before the page's own members exist, so the base must
// not call them while it is being constructed. A loader passed in is used as it is; otherwise the
// page creates one with itself as parent, which deletes it with the page.
GroupsPage::GroupsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                           std::function<QCoro::Task<std::optional<QString>>()> pickImage, ImageLoader *images, QWidget *parent)
    : CardListPage(CardListDecl{.page = PageDecl{.title = CatalogTexts::groupsTitle(), .objectName = QStringLiteral("groupsScreen"),
                                                 .viewPermission = kGroupsView, .emptyText = CatalogTexts::noGroups()},
                                .add = CardListAdd{CatalogTexts::add(), kGroupsUpdate, [this] { openForm(std::nullopt); }},
                                .cards = [this] { return _cards(); }},
                   std::move(session), parent),
      _api(std::move(api)), _pickImage(std::move(pickImage)), _images(images ? images : new ImageLoader(nullptr, 2 * kGroupThumb, this)) {
    // A locked page stops here: no signals are connected and no request is made.
    if (locked()) return;
    // Pictures arrive after the cards are first drawn, so each arrival or failure builds the cards
    // again from the groups already held.
    connect(_images, &ImageLoader::loaded, this, [this] { showCards(); });
    connect(_images, &ImageLoader::failedToLoad, this, [this] { showCards(); });
    // The check for tax groups runs at every load: while none are held, a reload asks for them
    // again, so one failed request is made good later. Once filled, the list is kept for the life
    // of the page.
    loadWith<GroupsData>([this] { return loadGroupsData(_api, _taxGroups.empty()); }, [this](GroupsData data) {
        _groups = std::move(data.groups);
        if (_taxGroups.empty()) _taxGroups = std::move(data.taxGroups);
    });
}

// Finds the cards inside the holders that _cards() builds and reads the depth from the property
// set there; the two must agree on its name.
std::vector<std::pair<CatalogCard *, int>> GroupsPage::cards() const {
    std::vector<std::pair<CatalogCard *, int>> out;
    for (QWidget *holder : cardsOf<QWidget>()) {
        if (auto *card = holder->findChild<CatalogCard *>()) out.emplace_back(card, holder->property("depth").toInt());
    }
    return out;
}

std::vector<QWidget *> GroupsPage::_cards() {
    const bool mayChange = can(kGroupsUpdate);
    std::vector<QWidget *> out;
    for (const GroupTreeEntry &entry : flattenGroups(_groups)) {
        // A copy, not a reference: the callbacks below keep the group, and a reload replaces
        // _groups while they may still exist.
        const rest::ItemGroup group = _groups[entry.index];
        CatalogCardSetup setup;
        setup.title = QString::fromStdString(group.name);
        setup.subtitle = groupSubtitle(group);
        setup.active = group.isActive;
        const QString url = group.imageUrl ? QString::fromStdString(*group.imageUrl) : QString();
        std::optional<QImage> image;
        if (!url.isEmpty()) image = _images->image(url);
        // Stays empty without a picture, so the frame with the icon has nothing to open.
        std::function<void()> view;
        if (image) {
            const QString name = setup.title;
            QPointer<GroupsPage> self = this;
            view = [self, name, url] {
                if (self) self->tasks()->start(showImageViewer(self, name, url, QString(), self->_images), [] {});
            };
        }
        auto *leading = new TapFrame(view);
        leading->setObjectName(image ? QStringLiteral("groupPicture") : QStringLiteral("groupIcon"));
        leading->setFixedSize(kGroupThumb, kGroupThumb);
        auto *picture = new QLabel(leading);
        picture->setFixedSize(kGroupThumb, kGroupThumb);
        picture->setAlignment(Qt::AlignCenter);
        if (image) {
            // The picture is scaled to cover the square and the excess is cut off from the top
            // left corner. One of 200 by 100 becomes 88 by 44, of which the left 44 by 44 remain.
            picture->setPixmap(QPixmap::fromImage(image->scaled(picture->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                                      .copy(QRect(QPoint(0, 0), picture->size()))));
        } else {
            // Top groups get a folder and deeper ones an arrow that points in the reading
            // direction.
            const QStyle::StandardPixmap icon =
                entry.depth == 0 ? QStyle::SP_DirIcon : (layoutDirection() == Qt::RightToLeft ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight);
            picture->setPixmap(style()->standardIcon(icon).pixmap(26, 26));
        }
        setup.leading = leading;
        if (mayChange) {
            setup.onTap = [this, group] { openForm(group); };
            setup.menu = {
                CardMenuEntry{CatalogTexts::edit(), [this, group] { openForm(group); }},
                CardMenuEntry{group.imageUrl ? CatalogTexts::changeImage() : CatalogTexts::addImage(), [this, group] { pickImage(group); }},
            };
            if (group.imageUrl) setup.menu.push_back(CardMenuEntry{CatalogTexts::deleteImage(), [this, group] { removeImage(group); }});
            setup.menu.push_back(CardMenuEntry{group.isActive ? CatalogTexts::deactivate() : CatalogTexts::activate(), [this, group] { toggle(group); }});
            setup.menu.push_back(CardMenuEntry{CatalogTexts::remove(), [this, group] { remove(group); }, true});
        }
        auto *holder = new QWidget;
        holder->setProperty("depth", entry.depth);
        auto *line = new QHBoxLayout(holder);
        const int indent = kIndentPerLevel * entry.depth;
        // The indent goes on the side where reading starts: at depth 2 it is 32 pixels, on the
        // left normally and on the right in a right-to-left layout.
        line->setContentsMargins(layoutDirection() == Qt::RightToLeft ? 0 : indent, 0, layoutDirection() == Qt::RightToLeft ? indent : 0, 0);
        line->addWidget(new CatalogCard(std::move(setup)));
        out.push_back(holder);
    }
    return out;
}

// No group means a new one. The dialog takes its own copies of the lists, so a reload behind it
// does not change its choices.
void GroupsPage::openForm(const std::optional<rest::ItemGroup> &group) {
    auto *dialog = new GroupFormDialog(this, _api, group, _groups, _taxGroups, session());
    QPointer<GroupsPage> self = this;
    tasks()->start(runModal(dialog), [self](int result) {
        // The result comes after the dialog has closed, when the page may be gone; a cancelled
        // dialog changed nothing and needs no reload.
        if (self && result == QDialog::Accepted) self->refresh();
    });
}

void GroupsPage::remove(const rest::ItemGroup &group) {
    ConfirmOptions options;
    options.confirmLabel = CatalogTexts::remove();
    const QString message = CatalogTexts::deleteGroupAsk() + quoted(group.name) + CatalogTexts::cannotUndo();
    // The id is copied because the answer to the question comes later, when the group reference
    // may no longer be valid.
    const std::int64_t id = group.id;
    askThen(message, CatalogTexts::deleteGroupTitle(), options, [this, id] {
        actThenReload(orFailWith(deleteGroupOf(_api, id), CatalogTexts::groupDeleteFailed()), CatalogTexts::groupDeleted());
    });
}

void GroupsPage::toggle(const rest::ItemGroup &group) {
    ConfirmOptions options;
    // Only switching a group off is marked destructive in the question; switching it on is not.
    options.destructive = group.isActive;
    options.confirmLabel = group.isActive ? CatalogTexts::deactivate() : CatalogTexts::activate();
    const QString title = group.isActive ? CatalogTexts::deactivateGroupTitle() : CatalogTexts::activateGroupTitle();
    const QString message = (group.isActive ? CatalogTexts::deactivateGroupAsk() : CatalogTexts::activateGroupAsk()) + quoted(group.name) +
                            CatalogTexts::askEnd();
    const std::int64_t id = group.id;
    const bool active = !group.isActive;
    askThen(message, title, options, [this, id, active] {
        actThenReload(orFailWith(setGroupActiveOf(_api, id, active), CatalogTexts::statusFailed()), CatalogTexts::statusUpdated());
    });
}

void GroupsPage::pickImage(const rest::ItemGroup &group) {
    // A picker given to the constructor takes the place of the standard one.
    auto pick = _pickImage ? _pickImage() : pickImageWithSource();
    QPointer<GroupsPage> self = this;
    const std::int64_t id = group.id;
    tasks()->start(orFailWith(std::move(pick), CatalogTexts::imageSaveFailed()), [self, id](std::optional<QString> path) {
        // No path means that nothing was picked, which ends the action without a message or a
        // reload.
        if (!self || !path) return;
        self->actThenReload(orFailWith(uploadGroupImageOf(self->_api, id, *path), CatalogTexts::imageSaveFailed()),
                            CatalogTexts::groupImageSaved());
    });
}

void GroupsPage::removeImage(const rest::ItemGroup &group) {
    // Runs at once, with no question first, unlike remove() and toggle().
    actThenReload(orFailWith(deleteGroupImageOf(_api, group.id), CatalogTexts::imageDeleteFailed()), CatalogTexts::imageDeleted());
}

}  // namespace kelu::features::catalog
