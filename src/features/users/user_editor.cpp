/*
 * Builds the user form from a UserDraft and the loaded lists, and keeps the draft in step with the
 * controls. Chips, switches and choices write into _draft at once, while the text fields are read
 * back only by _current. A change that affects what is shown calls _rebuild, which first gathers
 * the typed texts into _draft and then makes the cards anew, so what must survive a rebuild has to
 * live in _draft or a member, not in a widget. The PIN stays outside the draft and goes to the
 * server by its own request.
 */
#include "features/users/user_editor.h"

#include "core/theme/app_tokens.h"
#include "core/utils/q_text.h"
#include "features/users/user_screen_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "data/api/platform/platform_api.h"
#include "data/network/api_exception.h"
#include "presentation/kit/chip_flow.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/page.h"
#include "presentation/kit/scroll_layout_now.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::users {

namespace {

// Returns a caption label without a parent; the layout it is added to gives it one. Word wrap lets
// long notes grow downwards instead of widening the form.
QLabel *small(const QString &text, const QColor &colour) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    AppStyle::setTextColour(label, colour, AppColors::paletteOf(label)); AppStyle::setSize(label, TextSize::caption);
    return label;
}

// The switch has no default, so a compiler can warn when a new UserCheck value gets no text. The
// last return only serves values outside the enumeration.
QString checkText(UserCheck check) {
    switch (check) {
    case UserCheck::none: return {};
    case UserCheck::nameEmpty: return UserScreenTexts::userEnterName();
    case UserCheck::nameLong: return UserScreenTexts::nameTooLong();
    case UserCheck::usernameLong: return UserScreenTexts::usernameTooLong();
    case UserCheck::mobileLong: return UserScreenTexts::mobileTooLong();
    case UserCheck::passwordShort: return UserScreenTexts::passwordShort();
    case UserCheck::invalid: return UserScreenTexts::userInvalidValue();
    case UserCheck::negative: return UserScreenTexts::notNegative();
    case UserCheck::outOfRange: return UserScreenTexts::percentRange();
    }
    return {};
}

// A chip of a scope or a right: in the surface's outline when not set, else on a tint of its
// fill ("primary", "success", "error"), by the sheet's rules of the mark.
void markChip(QPushButton *chip, const QString &fill, bool on) {
    AppStyle::mark(chip, "editorChip", on ? fill : QStringLiteral("off"));
}

}  // namespace

// The id stays empty for a user who does not exist yet; _savePin does nothing without one.
UserEditor::UserEditor(std::shared_ptr<PlatformApi> platform, std::optional<std::int64_t> id)
    : LoadedPart(QStringLiteral("userFormColumn"), "user_load"), _platform(std::move(platform)), _id(id) {}

Json UserEditor::loaded(UserFormData data) {
    // The lambda is mutable because it moves the captured data on into _data; without that the
    // captured copy would be const and the move would turn into a copy.
    return loadedBy([this, data = std::move(data)]() mutable {
        _data = std::move(data);
        // Read from _data after the move above, as the lambda's own copy has been emptied by then.
        // Without a user the draft takes its defaults: active, no role and a discount limit of
        // "0".
        _draft = _data.user ? UserDraft::of(*_data.user) : UserDraft{};
    });
}

// Works on _current rather than _draft, so text typed since the last rebuild is included. Item
// group ids are sent only when groups were loaded, because with an empty list the form had no
// chips to choose them by.
Json UserEditor::value() const { return _current().payload(editing(), !_data.itemGroups.empty()); }

// A PIN typed and not saved counts as a change.
bool UserEditor::dirty() const { return LoadedPart::dirty() || (built() && !_pinText.isEmpty()); }

void UserEditor::_rebuild() {
    // Later, never inside the signal of a control the rebuild replaces.
    if (_rebuildPending) return;
    // Several changes in one turn of the event loop share one rebuild: the first sets the flag and
    // queues the work, later calls return early.
    _rebuildPending = true;
    QMetaObject::invokeMethod(
        context(),
        [this] {
            // Cleared before the early return below, so a rebuild asked for later can still be
            // queued when there is no form at this moment.
            _rebuildPending = false;
            if (!root()) return;
            // Has to come before build, which replaces the fields the typed texts are read from.
            // Values the handlers wrote into _draft are kept, since _current starts from a copy of
            // it.
            _draft = _current();
            build();
            // Brings the scroll layout up to date at once, after the cards have been replaced.
            layOutScrollNow(root());
        },
        Qt::QueuedConnection);
}

// The three maps hold plain pointers to controls of the built form. They must be emptied whenever
// those controls are replaced, or toggle, scopeChip and permissionChip would hand out pointers to
// deleted widgets.
void UserEditor::forgetShown() {
    _toggles.clear();
    _scopeChipsShown.clear();
    _permissionChips.clear();
}

// The scopes and overrides sections return null when there is nothing to choose from, and are then
// left out. The other three are present in every build.
void UserEditor::addCards(QVBoxLayout *layout) {
    layout->addWidget(_basicSection());
    layout->addWidget(_roleSection());
    if (QWidget *scopes = _scopesSection()) layout->addWidget(scopes);
    if (QWidget *overrides = _overridesSection()) layout->addWidget(overrides);
    layout->addWidget(_posSection());
}

QWidget *UserEditor::_basicSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    QLineEdit *name = text(layout, "name", UserScreenTexts::userName(), _draft.name, 60);
    QLineEdit *username = text(layout, "username", UserScreenTexts::username(), _draft.username, 60);
    QLineEdit *mobile = text(layout, "mobile", UserScreenTexts::userMobile(), _draft.mobile, 40);
    mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Enter moves from the name to the username and on to the mobile number. The overload is named
    // because setFocus also exists with a focus reason.
    QObject::connect(name, &QLineEdit::returnPressed, username, qOverload<>(&QWidget::setFocus));
    QObject::connect(username, &QLineEdit::returnPressed, mobile, qOverload<>(&QWidget::setFocus));
    layout->addWidget(formFieldLabel(UserScreenTexts::password()));
    auto *passwordRow = new QHBoxLayout;
    // Built by hand instead of through text() because it shares its row with the eye button. Its
    // text comes from the draft, so a password typed before a rebuild is still there afterwards.
    auto *password = new QLineEdit(qText(_draft.password));
    password->setObjectName(QStringLiteral("field_password"));
    password->setEchoMode(_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    auto *eye = new QToolButton;
    eye->setObjectName(QStringLiteral("passwordEye"));
    eye->setText(_passwordHidden ? QStringLiteral("◌") : QStringLiteral("◉"));
    // Changes the two controls in place without a rebuild, which keeps the cursor where it is. The
    // state sits in a member, so a later rebuild shows the password the same way.
    QObject::connect(eye, &QToolButton::clicked, context(), [this, password, eye] {
        _passwordHidden = !_passwordHidden;
        password->setEchoMode(_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
        eye->setText(_passwordHidden ? QStringLiteral("◌") : QStringLiteral("◉"));
    });
    passwordRow->addWidget(password, 1);
    passwordRow->addWidget(eye);
    layout->addLayout(passwordRow);
    // The key has to be the one _current reads, or a typed password would not reach the payload.
    keepField("password", password);
    under(layout, "password", editing() ? UserScreenTexts::passwordEdit() : UserScreenTexts::passwordNew());
    text(layout, "allowed_ips", UserScreenTexts::allowedIps(), _draft.allowedIps, 2000, UserScreenTexts::allowedIpsNote());
    auto *card = new SectionCard(UserScreenTexts::userBasicData(), nullptr, box);
    card->setObjectName(QStringLiteral("basicSection"));
    return card;
}

QWidget *UserEditor::_roleSection() {
    const AppPalette &palette = AppColors::paletteOf(root());
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    layout->addWidget(formFieldLabel(UserScreenTexts::role()));
    auto *role = new QComboBox;
    role->setObjectName(QStringLiteral("choice_role_id"));
    // An invalid QVariant stands for no role; the handler below turns it back into an empty
    // roleId.
    role->addItem(UserScreenTexts::noRole(), QVariant());
    for (const rest::Role &entry : _data.roles) role->addItem(qText(entry.name), QVariant::fromValue<qlonglong>(entry.id));
    // A role not among the loaded ones shows "no role" and is sent back unless another is chosen.
    const int shown = _draft.roleId ? role->findData(QVariant::fromValue<qlonglong>(*_draft.roleId)) : 0;
    role->setCurrentIndex(shown < 0 ? 0 : shown);
    // activated fires only on a choice by the user, so setCurrentIndex above does not trigger it.
    // That is why a role missing from the list keeps its id in the draft. The rebuild is needed to
    // show the new role's description.
    QObject::connect(role, &QComboBox::activated, context(), [this, role](int index) {
        const QVariant id = role->itemData(index);
        _draft.roleId = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
        _rebuild();
    });
    layout->addWidget(role);
    keepChoice("role_id", role);
    under(layout, "role_id", {});
    for (const rest::Role &entry : _data.roles) {
        if (_draft.roleId == entry.id && entry.description && !entry.description->empty()) {
            layout->addWidget(small(qText(*entry.description), palette.textSecondary));
        }
    }
    // Each row pairs a key with the draft member it switches. The pointers stay good across
    // rebuilds because _draft is assigned in place and never moves while the editor lives.
    const std::tuple<const char *, QString, QString, bool *> switches[] = {
        {"is_admin", UserScreenTexts::systemAdmin(), UserScreenTexts::systemAdminNote(), &_draft.admin},
        {"status", UserScreenTexts::userStatus(), _draft.active ? UserScreenTexts::userActive() : UserScreenTexts::userInactive(), &_draft.active},
    };
    for (const auto &[key, label, note, flag] : switches) {
        auto *check = new QCheckBox(label);
        check->setObjectName(QStringLiteral("toggle_") + QString::fromLatin1(key));
        // Set before the connection is made. The other way round, building the form for an active
        // user would emit toggled, ask for a rebuild and so start over without end.
        check->setChecked(*flag);
        bool *bound = flag;
        const std::string name = key;
        QObject::connect(check, &QCheckBox::toggled, context(), [this, bound, name](bool on) {
            *bound = on;
            // Only the status has a note that depends on its value, active or inactive, so the
            // admin switch needs no rebuild.
            if (name == "status") _rebuild();
        });
        layout->addWidget(check);
        layout->addWidget(small(note, palette.textSecondary));
        _toggles[key] = check;
    }
    auto *card = new SectionCard(UserScreenTexts::roleAndStatus(), nullptr, box);
    card->setObjectName(QStringLiteral("roleSection"));
    return card;
}

// Draws one scope: a heading with the count, a clear button when something is selected, and a chip
// per entry. set points into _draft, so a click changes the draft directly and the rebuild redraws
// the count and colours. An empty set is shown as "all", meaning no restriction rather than no
// access.
void UserEditor::_scopeChips(QVBoxLayout *column, const std::string &scope, const QString &label,
                               const std::vector<std::pair<std::int64_t, QString>> &entries, IdSet *set) {
    const AppPalette &palette = AppColors::paletteOf(root());
    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(label);
    AppStyle::setWeight(title, TextWeight::bold);
    heading->addWidget(title);
    // The number is the size of the set, not of the marked chips. With ids 3, 5 and 9 selected and
    // only 3 and 5 among the entries, it says 3.
    QLabel *count = small(set->empty() ? UserScreenTexts::all()
                                       : UserScreenTexts::selected().replace(QStringLiteral("{n}"), QString::number(set->ids.size())),
                          palette.textSecondary);
    count->setObjectName(QStringLiteral("count_") + qText(scope));
    heading->addWidget(count);
    heading->addStretch(1);
    if (!set->empty()) {
        auto *clear = new QPushButton(UserScreenTexts::clearSelection());
        clear->setObjectName(QStringLiteral("clear_") + qText(scope));
        clear->setFlat(true);
        QObject::connect(clear, &QPushButton::clicked, context(), [this, set] {
            // Empties the whole set, including ids that have no chip here.
            set->ids.clear();
            _rebuild();
        });
        heading->addWidget(clear);
    }
    column->addLayout(heading);
    std::vector<QWidget *> chips;
    for (const auto &[id, text] : entries) {
        auto *chip = new QPushButton(text);
        chip->setCheckable(true);
        chip->setChecked(set->contains(id));
        markChip(chip, QStringLiteral("primary"), set->contains(id));
        // A plain copy for the handler, since id refers to an element of the caller's entries,
        // which are gone when the click comes.
        const std::int64_t chosen = id;
        QObject::connect(chip, &QPushButton::clicked, context(), [this, set, chosen](bool on) {
            set->set(chosen, on);
            _rebuild();
        });
        // Keyed by scope and id together, because a branch and a warehouse may have the same id.
        _scopeChipsShown[{scope, id}] = chip;
        chips.push_back(chip);
    }
    column->addWidget(new ChipFlow(std::move(chips)));
}

QWidget *UserEditor::_scopesSection() {
    // Without any of the three lists the card is dropped, and the amount limit field with it. The
    // draft's limit is then sent unchanged, and refuse skips its check.
    if (_data.branches.empty() && _data.warehouses.empty() && _data.cashAccounts.empty()) return nullptr;
    const AppPalette &palette = AppColors::paletteOf(root());
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    layout->addWidget(small(UserScreenTexts::scopeNote(), palette.textSecondary));
    if (!_data.branches.empty()) {
        std::vector<std::pair<std::int64_t, QString>> entries;
        for (const rest::Branch &branch : _data.branches) entries.emplace_back(branch.id, qText(branch.name) + QStringLiteral(" (") + qText(branch.code) + QLatin1Char(')'));
        _scopeChips(layout, "branch_ids", UserScreenTexts::branches(), entries, &_draft.branches);
    }
    if (!_data.warehouses.empty()) {
        std::vector<std::pair<std::int64_t, QString>> entries;
        for (const rest::Warehouse &warehouse : _data.warehouses) entries.emplace_back(warehouse.id, qText(warehouse.name) + QStringLiteral(" (") + qText(warehouse.code) + QLatin1Char(')'));
        _scopeChips(layout, "warehouse_ids", UserScreenTexts::warehouses(), entries, &_draft.warehouses);
    }
    if (!_data.cashAccounts.empty()) {
        std::vector<std::pair<std::int64_t, QString>> entries;
        for (const rest::CashAccount &account : _data.cashAccounts) entries.emplace_back(account.id, qText(account.name) + QStringLiteral(" · ") + qText(account.currency));
        _scopeChips(layout, "cash_account_ids", UserScreenTexts::cashBoxes(), entries, &_draft.cashAccounts);
    }
    QLineEdit *limit = text(layout, "scopes.amount_limit", UserScreenTexts::amountLimit(), _draft.amountLimit, 20,
                             UserScreenTexts::amountLimitNote());
    // Restricts typing to digits and points, which rules out a minus sign but still lets "1.2.3"
    // through. checkAmountLimit is therefore needed to decide whether the text is a number.
    limit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), limit));
    auto *card = new SectionCard(UserScreenTexts::userScope(), nullptr, box);
    card->setObjectName(QStringLiteral("scopesSection"));
    return card;
}

QWidget *UserEditor::_permissionChip(const std::string &key, const std::string &action) {
    const KeyState state = _draft.stateOf(key);
    // effective is filled by UserDraft::of and is not worked out again when a key is cycled. The
    // dot thus shows the rights the user was loaded with, while the fill shows the override being
    // edited. A granted key set to deny has the dot on an error fill.
    const bool granted = std::find(_draft.effective.begin(), _draft.effective.end(), key) != _draft.effective.end();
    // The green dot (granted now) takes the place of the state's mark.
    QString mark = granted ? QStringLiteral("● ") : state == KeyState::allow ? QStringLiteral("+ ") : state == KeyState::deny ? QStringLiteral("⊘ ") : QString();
    auto *chip = new QPushButton(mark + qText(_data.catalog.actionLabel(action)));
    chip->setObjectName(QStringLiteral("perm_") + qText(key));
    chip->setToolTip(qText(key));
    // The fill matters only when the state is not inherit, so "success" passed for an inherited
    // key has no effect.
    markChip(chip, state == KeyState::deny ? QStringLiteral("error") : QStringLiteral("success"), state != KeyState::inherit);
    chip->setProperty("keyState", static_cast<int>(state));
    chip->setProperty("granted", granted);
    // The key is captured by value and the state is read again by cycle, so the handler does not
    // depend on what the chip showed when it was made.
    QObject::connect(chip, &QPushButton::clicked, context(), [this, key] {
        _draft.cycle(key);
        _rebuild();
    });
    _permissionChips[key] = chip;
    return chip;
}

QWidget *UserEditor::_overridesSection() {
    // With no catalogue there are no keys to show, so the card is dropped. Overrides already in
    // the draft remain and are still sent.
    if (_data.catalog.modules.empty()) return nullptr;
    const AppPalette &palette = AppColors::paletteOf(root());
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    layout->addWidget(small(UserScreenTexts::overridesNote(), palette.textSecondary));
    for (const rest::PermissionModule &module : _data.catalog.modules) {
        // Counted over the full module even when it is closed, so the tile tells of overrides
        // whose chips are hidden. With two allowed keys and one denied, the summary has both parts
        // joined by " · "; a count of zero is left out.
        const auto [allowed, denied] = _draft.moduleCounts(module);
        QStringList summary;
        if (allowed > 0) summary << UserScreenTexts::allowCount().replace(QStringLiteral("{n}"), QString::number(allowed));
        if (denied > 0) summary << UserScreenTexts::denyCount().replace(QStringLiteral("{n}"), QString::number(denied));
        auto *tile = new QToolButton;
        tile->setObjectName(QStringLiteral("module_") + qText(module.key));
        tile->setCheckable(true);
        // The open modules are kept in a member, since each click on a chip rebuilds the form and
        // would otherwise close them all.
        const bool open = _openModules.contains(module.key);
        tile->setChecked(open);
        tile->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tile->setText((open ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + qText(module.label) +
                      (summary.isEmpty() ? QString() : QStringLiteral("   ") + summary.join(QStringLiteral(" · "))));
        tile->setProperty("summary", summary.join(QStringLiteral(" · ")));
        tile->setProperty("role", "moduleTile");
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const std::string moduleKey = module.key;
        QObject::connect(tile, &QToolButton::clicked, context(), [this, moduleKey](bool on) {
            if (on) _openModules.insert(moduleKey);
            else _openModules.erase(moduleKey);
            _rebuild();
        });
        layout->addWidget(tile);
        // Chips are made only for open modules, so permissionChip returns null for a key in a
        // closed one.
        if (!open) continue;
        for (const rest::PermissionResource &resource : module.resources) {
            auto *label = new QLabel(qText(resource.label));
            AppStyle::setWeight(label, TextWeight::semibold);
            layout->addWidget(label);
            if (resource.note) layout->addWidget(small(qText(*resource.note), palette.textSecondary));
            std::vector<QWidget *> chips;
            for (const std::string &action : resource.actions) chips.push_back(_permissionChip(module.key + "." + resource.key + "." + action, action));
            layout->addWidget(new ChipFlow(std::move(chips)));
        }
    }
    QPushButton *clear = nullptr;
    // Counts all overrides in the draft, including keys the catalogue does not list, so it can
    // exceed the sum of the tiles. The button clears those as well.
    if (_draft.overrideCount() > 0) {
        clear = new QPushButton(UserScreenTexts::clearCount().replace(QStringLiteral("{n}"), QString::number(_draft.overrideCount())));
        clear->setObjectName(QStringLiteral("clearOverrides"));
        clear->setFlat(true);
        QObject::connect(clear, &QPushButton::clicked, context(), [this] {
            _draft.clearOverrides();
            _rebuild();
        });
    }
    auto *card = new SectionCard(UserScreenTexts::overrides(), clear, box);
    card->setObjectName(QStringLiteral("overridesSection"));
    return card;
}

QWidget *UserEditor::_posSection() {
    const AppPalette &palette = AppColors::paletteOf(root());
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    auto *enabled = new QCheckBox(UserScreenTexts::enablePos());
    enabled->setObjectName(QStringLiteral("toggle_pos_enabled"));
    // Set before connecting, so that showing an enabled point of sale does not itself ask for a
    // rebuild.
    enabled->setChecked(_draft.posEnabled);
    QObject::connect(enabled, &QCheckBox::toggled, context(), [this](bool on) {
        _draft.posEnabled = on;
        _rebuild();
    });
    _toggles["pos_enabled"] = enabled;
    layout->addWidget(enabled);
    layout->addWidget(small(UserScreenTexts::enablePosNote(), palette.textSecondary));
    // Turning the switch off removes these controls but not their values. _rebuild has copied the
    // discount text into the draft, so turning it on again brings it back.
    if (_draft.posEnabled) {
        QLineEdit *discount = text(layout, "pos_discount_limit", UserScreenTexts::discountLimit(), _draft.discountLimit, 10,
                                    UserScreenTexts::discountLimitNote());
        discount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), discount));
        if (!_data.priceLists.empty()) {
            layout->addWidget(formFieldLabel(UserScreenTexts::posPriceList()));
            auto *lists = new QComboBox;
            lists->setObjectName(QStringLiteral("choice_pos_price_list_id"));
            lists->addItem(UserScreenTexts::companyDefault(), QVariant());
            for (const rest::PriceList &list : _data.priceLists) lists->addItem(qText(list.name), QVariant::fromValue<qlonglong>(list.id));
            const int shown = _draft.posPriceListId ? lists->findData(QVariant::fromValue<qlonglong>(*_draft.posPriceListId)) : 0;
            lists->setCurrentIndex(shown < 0 ? 0 : shown);
            // No rebuild here: nothing else in the form depends on the chosen price list.
            QObject::connect(lists, &QComboBox::activated, context(), [this, lists](int index) {
                const QVariant id = lists->itemData(index);
                _draft.posPriceListId = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
            });
            layout->addWidget(lists);
            keepChoice("pos_price_list_id", lists);
            under(layout, "pos_price_list_id", UserScreenTexts::posPriceListNote());
        }
        if (!_data.cashAccounts.empty()) {
            layout->addWidget(formFieldLabel(UserScreenTexts::posCashBox()));
            auto *boxes = new QComboBox;
            boxes->setObjectName(QStringLiteral("choice_pos_cash_account_id"));
            boxes->addItem(UserScreenTexts::defaultCashBox(), QVariant());
            for (const rest::CashAccount &account : _data.cashAccounts) {
                // An empty scope allows every box. With boxes 1 and 2 selected as the scope, box 3
                // is not offered here. Changing a scope chip rebuilds the form, so this list
                // follows the selection.
                if (!_draft.cashAccounts.empty() && !_draft.cashAccounts.contains(account.id)) continue;
                boxes->addItem(qText(account.name) + QStringLiteral(" · ") + qText(account.currency), QVariant::fromValue<qlonglong>(account.id));
            }
            // A box outside the scope shows the default one, and its id is still what is sent.
            const int shown = _draft.posCashAccountId ? boxes->findData(QVariant::fromValue<qlonglong>(*_draft.posCashAccountId)) : 0;
            boxes->setCurrentIndex(shown < 0 ? 0 : shown);
            QObject::connect(boxes, &QComboBox::activated, context(), [this, boxes](int index) {
                const QVariant id = boxes->itemData(index);
                _draft.posCashAccountId = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
            });
            layout->addWidget(boxes);
            keepChoice("pos_cash_account_id", boxes);
            under(layout, "pos_cash_account_id", UserScreenTexts::posCashBoxNote());
        }
        if (!_data.itemGroups.empty()) {
            std::vector<std::pair<std::int64_t, QString>> entries;
            for (const rest::ItemGroup &group : _data.itemGroups) entries.emplace_back(group.id, qText(group.name));
            // The groups are a scope like the branches but are shown here, so their chips exist
            // only while the point of sale is on. Their ids stay in the draft either way.
            _scopeChips(layout, "item_group_ids", UserScreenTexts::itemGroups(), entries, &_draft.itemGroups);
        }
        layout->addWidget(small(UserScreenTexts::posNote(), palette.textSecondary));
        // Setting a PIN needs the id of an existing user and the right to update users, so the
        // section is missing for a new user or without that right.
        if (editing() && _owner && _owner->can("users.users.update")) layout->addWidget(_pinSection());
    }
    auto *card = new SectionCard(UserScreenTexts::cashierSettings(), nullptr, box);
    card->setObjectName(QStringLiteral("posSection"));
    return card;
}

// Builds the PIN part from _pinText, _pinBusy and _draft.hasPin, so a rebuild after any of them
// changes shows the new state. The stored PIN is never displayed, only whether there is one.
QWidget *UserEditor::_pinSection() {
    const AppPalette &palette = AppColors::paletteOf(root());
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("pinSection"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, AppSpace::s, 0, 0);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setProperty("role", QStringLiteral("hairline"));
    layout->addWidget(line);
    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(UserScreenTexts::pinTitle());
    AppStyle::setWeight(title, TextWeight::bold);
    heading->addWidget(title, 1);
    auto *chip = new StatusChip(_draft.hasPin ? UserScreenTexts::pinSet() : UserScreenTexts::pinNotSet(),
                                _draft.hasPin ? QColor(AppColor::success) : palette.textSecondary);
    chip->setObjectName(QStringLiteral("pinChip"));
    heading->addWidget(chip);
    layout->addLayout(heading);
    layout->addWidget(formFieldLabel(UserScreenTexts::pinField()));
    auto *pin = new QLineEdit(_pinText);
    pin->setObjectName(QStringLiteral("field_pin"));
    pin->setEchoMode(QLineEdit::Password);
    pin->setMaxLength(6);
    pin->setInputMethodHints(Qt::ImhDigitsOnly);
    // Lets through anything up to six digits, also the short texts on the way to a full PIN.
    // Whether it is long enough is decided by pinPasses, which controls the save button.
    pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), pin));
    layout->addWidget(pin);
    layout->addWidget(small(UserScreenTexts::pinNote(), palette.textSecondary));
    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(UserScreenTexts::savePin());
    save->setObjectName(QStringLiteral("savePin"));
    save->setEnabled(pinPasses(_pinText.toStdString()) && !_pinBusy);
    // Copies each keystroke into _pinText, which lets the text survive a rebuild and makes dirty
    // report it. The button is updated directly, as a rebuild for each key would replace the field
    // being typed in.
    QObject::connect(pin, &QLineEdit::textChanged, context(), [this, save](const QString &text) {
        _pinText = text;
        save->setEnabled(pinPasses(text.toStdString()) && !_pinBusy);
    });
    QObject::connect(save, &QPushButton::clicked, context(), [this] { _savePin(_pinText); });
    buttons->addWidget(save);
    if (_draft.hasPin) {
        auto *remove = new QPushButton(UserScreenTexts::removePin());
        remove->setObjectName(QStringLiteral("removePin"));
        remove->setEnabled(!_pinBusy);
        QObject::connect(remove, &QPushButton::clicked, context(), [this] { _removePin(); });
        buttons->addWidget(remove);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return box;
}

// Sends a new PIN, or removes the present one when pin is empty. Only one request runs at a time:
// _pinBusy refuses a second, and the rebuild that follows disables both buttons. Each callback
// clears the flag, so the buttons work again after a failure too.
void UserEditor::_savePin(std::optional<QString> pin) {
    if (_pinBusy || !_id || !_owner) return;
    _pinBusy = true;
    _rebuild();
    QPointer<Page> owner = _owner;
    const bool removing = !pin;
    // The request may outlast the editor or its page. The weak pointer expires with the editor and
    // the QPointer turns null with the page, so both callbacks test them before touching any
    // member.
    std::weak_ptr<bool> alive = _alive;
    _owner->tasks()->start(
        _platform->setStaffPin(*_id, std::move(pin)),
        [this, alive, owner, removing](bool hasPin) {
            if (alive.expired() || !owner) return;
            _pinBusy = false;
            // Kept in the draft only for display. payload does not send it, so a saved PIN does
            // not make the form count as changed.
            _draft.hasPin = hasPin;
            // Cleared before the rebuild, which fills the new field from it. On failure the text
            // is kept, so the user can try again without retyping.
            _pinText.clear();
            _rebuild();
            showSuccess(owner, removing ? UserScreenTexts::pinRemoved() : UserScreenTexts::pinSaved());
        },
        [this, alive, owner](std::exception_ptr error) {
            if (alive.expired() || !owner) return;
            _pinBusy = false;
            _rebuild();
            QString message = UserScreenTexts::pinFailed();
            // Rethrown to find out its type. An ApiException gives the server's message for the
            // pin field, or else its general failure text; any other exception leaves the message
            // set above.
            try {
                std::rethrow_exception(error);
            } catch (const ApiException &api) {
                message = api.fieldError(QStringLiteral("pin")).value_or(failureText(api));
            } catch (...) {
            }
            showError(owner, message);
        },
        QStringLiteral("pin"));
}

// Asks first and then goes through _savePin with no value, which repeats the checks for a running
// request and a missing page. The editor may be gone by the time the question is answered, hence
// the test of alive.
void UserEditor::_removePin() {
    if (!_owner) return;
    ConfirmOptions options;
    options.confirmLabel = UserScreenTexts::userRemove();
    options.destructive = true;
    std::weak_ptr<bool> alive = _alive;
    _owner->tasks()->start(confirmAction(_owner, UserScreenTexts::removePinMessage(), UserScreenTexts::removePinTitle(), options),
                           [this, alive](bool yes) {
                               if (yes && !alive.expired()) _savePin(std::nullopt);
                           });
}

// Gives the draft as it stands now: a copy of _draft with the text of each existing field laid
// over it. The draft itself is not changed, which lets value call this at any time.
UserDraft UserEditor::_current() const {
    UserDraft current = _draft;
    const auto text = [this](const char *key) {
        const QLineEdit *edit = field(key);
        // A missing field yields no value and the draft's text stays, as with the discount limit
        // while the point of sale is off. A field that exists but is empty yields an empty string,
        // so clearing a text does take effect.
        return edit ? std::optional<std::string>(edit->text().toStdString()) : std::optional<std::string>();
    };
    current.name = text("name").value_or(current.name);
    current.username = text("username").value_or(current.username);
    current.mobile = text("mobile").value_or(current.mobile);
    current.password = text("password").value_or(current.password);
    current.allowedIps = text("allowed_ips").value_or(current.allowedIps);
    current.amountLimit = text("scopes.amount_limit").value_or(current.amountLimit);
    current.discountLimit = text("pos_discount_limit").value_or(current.discountLimit);
    return current;
}

// Adds an entry for each failed check under the key of its field, and leaves entries already in
// the map alone when the check passes. The amount limit is tested only when its field exists,
// since a message for a field that is not shown would have no place to appear.
void UserEditor::refuse(std::map<std::string, QString> &refusals) {
    const std::pair<const char *, UserCheck> checks[] = {
        {"name", checkName(_draft.name)},
        {"username", checkUsername(_draft.username)},
        {"mobile", checkMobile(_draft.mobile)},
        {"password", checkPassword(_draft.password, editing())},
        {"scopes.amount_limit", hasField("scopes.amount_limit") ? checkAmountLimit(_draft.amountLimit) : UserCheck::none},
        // Only while the point of sale is on.
        {"pos_discount_limit", _draft.posEnabled ? checkDiscountLimit(_draft.discountLimit) : UserCheck::none},
    };
    for (const auto &[key, check] : checks) {
        if (check != UserCheck::none) refusals[key] = checkText(check);
    }
}

// Returns null for a switch that is not shown. The pointer is good only until the next rebuild, so
// it should be looked up again rather than kept.
QCheckBox *UserEditor::toggle(const std::string &key) const {
    const auto found = _toggles.find(key);
    return found == _toggles.end() ? nullptr : found->second;
}

// Uses the same scope names as the payload, such as "branch_ids". Null when the id has no chip in
// the present form.
QPushButton *UserEditor::scopeChip(const std::string &scope, std::int64_t id) const {
    const auto found = _scopeChipsShown.find({scope, id});
    return found == _scopeChipsShown.end() ? nullptr : found->second;
}

QPushButton *UserEditor::permissionChip(const std::string &key) const {
    const auto found = _permissionChips.find(key);
    return found == _permissionChips.end() ? nullptr : found->second;
}

}  // namespace kelu::features::users
