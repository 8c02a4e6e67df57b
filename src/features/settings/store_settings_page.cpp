/*
 * Builds the page where a company's server settings and branches are edited. load() fetches the
 * settings, then the branches if the user may see them, and loadedBody() lays both out as cards.
 * The editors made by _field() write what the user does straight into _edits, and changes()
 * compares _edits with _bundle, so the two must come from the same load. The branch buttons start
 * editBranch() and makeDefault() through _tasks, and both finish a successful request with a fresh
 * load(). Each coroutine holds a QPointer to the page and tests it after waiting, because the page
 * can be destroyed meanwhile.
 */
#include "features/settings/store_settings_page.h"

#include "core/theme/app_tokens.h"
#include "features/settings/erp_settings_texts.h"
#include "core/l10n/kit_texts.h"
#include "core/utils/q_text.h"

#include "core/theme/app_palette.h"
#include "data/api/platform/platform_api.h"
#include "data/network/api_exception.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/task_launcher.h"
#include "features/settings/branch_dialog.h"
#include "presentation/erp/erp_shell.h"
#include "features/settings/page_title_bar.h"
#include "features/settings/setting_rows.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

namespace {

// Two options have translated names. Any other option is shown as the server wrote it, so an
// option unknown here still appears in the list.
QString enumOptionLabel(const std::string &option) {
    if (option == "average") return ErpSettingsTexts::costAverage();
    if (option == "fifo") return ErpSettingsTexts::costFifo();
    return qText(option);
}

// `_jsonText`: "—" for nothing or an empty text, a text as it is, anything else its JSON.
QString jsonText(const Json &value) {
    if (value.is_null()) return QStringLiteral("—");
    if (value.is_string()) return value.get<std::string>().empty() ? QStringLiteral("—") : qText(value.get<std::string>());
    // The replace handler matters: with the default one, dump() throws on text that is not valid
    // UTF-8. The indent of -1 keeps the JSON on one line.
    return qText(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString failureText(std::exception_ptr error, const QString &fallback) { return TaskLauncher::messageOf(error, fallback); }

}  // namespace

StoreSettingsPage::StoreSettingsPage(std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                                         QWidget *parent)
    : ServerSettingsPage("storeSettingsScreen", ErpSettingsTexts::storeSettingsTitle(), &ErpSettingsTexts::storeNoRight,
                         std::move(api), std::move(session), parent) {
    // Called here and not in the base constructor, because virtual calls made while a base
    // constructor runs do not reach this class's load() and loadedBody().
    start();
}

StoreSettingsPage::~StoreSettingsPage() = default;

// Uses the same bundle and the same right as changes(), so that what is shown as locked and what
// is sent follow the same inputs. Change both together.
bool StoreSettingsPage::_locked(const rest::SettingSchema &setting) const {
    if (!_bundle) return false;
    return storeSettingLocked(*_bundle, setting, can("settings.features.update"));
}

Json StoreSettingsPage::changes() const {
    // Until a load has succeeded there is nothing to compare with, so the answer is an empty
    // object, meaning no changes.
    if (!_bundle) return Json::object();
    return storeSettingsChanges(*_bundle, _edits, can("settings.features.update"));
}

QCoro::Task<void> StoreSettingsPage::load() {
    QPointer<StoreSettingsPage> self(this);
    // This copy keeps the API object alive during the requests, even if the page and its own
    // pointer go away.
    std::shared_ptr<PlatformApi> api = _api;
    beginLoad();
    std::exception_ptr failure;
    rest::SettingsBundle bundle;
    try {
        bundle = co_await api->settings();
    } catch (...) {
        // The error is kept and not handled here, so that success and failure both pass the check
        // on self before a member is touched.
        failure = std::current_exception();
    }
    if (!self) co_return;
    std::vector<rest::Branch> branches;
    // The branches are requested only after the settings have arrived and only with the right to
    // see them. Otherwise the list stays empty.
    if (!failure && can("settings.branches.view")) {
        try {
            branches = co_await api->branches();
        } catch (...) {
            // A failed branch request does not fail the load: the settings still appear, with an
            // empty branch list.
            branches.clear();
        }
        if (!self) co_return;
    }
    // The three members are replaced together, and only on success. After a failure the earlier
    // bundle, branches and edits stay as they were and still match each other.
    if (!failure) {
        _bundle = std::move(bundle);
        _branches = std::move(branches);
        // Reads the member and not the local bundle, which has just been moved from. The edits
        // held before are replaced.
        _edits = editsOf(*_bundle);
    }
    endLoad(failure);
}

// The branch is taken by value, so the coroutine keeps its own copy while the dialog is open and
// the request runs.
QCoro::Task<void> StoreSettingsPage::editBranch(std::optional<rest::Branch> branch) {
    QPointer<StoreSettingsPage> self(this);
    std::shared_ptr<PlatformApi> api = _api;
    const std::optional<Json> body = co_await showBranchDialog(this, branch);
    // No body means the dialog gave nothing to save, so it ends here without a request or a
    // message.
    if (!self || !body) co_return;
    std::optional<std::int64_t> id;
    // The id decides what saveBranch() is asked for: with an id it concerns that branch, without
    // one a new branch.
    if (branch) id = branch->id;
    std::exception_ptr failure;
    try {
        co_await api->saveBranch(*body, id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // On failure the page is not reloaded, so it keeps showing the list it had.
    if (failure) {
        showError(this, failureText(failure, ErpSettingsTexts::branchSaveFailed()));
        co_return;
    }
    showSuccess(this, ErpSettingsTexts::branchSaved());
    // The list is not patched by hand. Loading again takes the saved branch as the server now
    // holds it.
    co_await load();
}

// The branch is a copy because load() replaces _branches at the end, and a reference into the old
// list would then dangle.
QCoro::Task<void> StoreSettingsPage::makeDefault(rest::Branch branch) {
    QPointer<StoreSettingsPage> self(this);
    std::shared_ptr<PlatformApi> api = _api;
    ConfirmOptions options;
    options.confirmLabel = ErpSettingsTexts::makeDefaultConfirm();
    options.destructive = false;
    const QString message = ErpSettingsTexts::makeDefaultQuestion().replace(QStringLiteral("{name}"), qText(branch.name));
    const QString title = ErpSettingsTexts::defaultBranchTitle();
    const bool confirmed = co_await confirmAction(this, message, title, options);
    if (!self || !confirmed) co_return;
    std::exception_ptr failure;
    try {
        co_await api->setDefaultBranch(branch.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        showError(this, failureText(failure, ErpSettingsTexts::makeDefaultFailed()));
        co_return;
    }
    showSuccess(this, ErpSettingsTexts::defaultBranchSet());
    // Two rows can change here, the old default and the new one, so the whole list is fetched
    // again.
    co_await load();
}

// Needs a loaded _bundle, which it dereferences without a test. It builds a new widget tree from
// the current bundle, edits and rights at each call.
QWidget *StoreSettingsPage::loadedBody() {
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("storeSettingsList"));
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::l);
    layout->setSpacing(AppSpace::m);
    if (_bundle->locked) {
        layout->addWidget(lockNotice(ErpSettingsTexts::storeLocked()));
    }
    const bool canUpdate = can("settings.company.update");
    std::vector<std::string> groups;
    for (const rest::SettingSchema &setting : _bundle->schema) {
        // Keeps the order in which the schema first names each group. Keys company.name, pos.tax,
        // company.phone give the cards company and pos, with both company fields in the first.
        if (std::find(groups.begin(), groups.end(), setting.group()) == groups.end()) groups.push_back(setting.group());
    }
    for (const std::string &group : groups) {
        auto *fields = new QWidget;
        auto *column = new QVBoxLayout(fields);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(AppSpace::sm);
        QString title;
        for (const rest::SettingSchema &setting : _bundle->schema) {
            if (setting.group() != group) continue;
            // The first label in the group that is not empty becomes the card's title; later ones
            // are ignored.
            if (title.isEmpty()) title = qText(setting.groupLabel());
            column->addWidget(_field(setting, canUpdate));
        }
        auto *card = new SectionCard(title, nullptr, fields);
        // A setting without a group still gets a card, whose object name is then "group_other".
        card->setObjectName(QStringLiteral("group_") + qText(group.empty() ? std::string("other") : group));
        layout->addWidget(card);
    }
    if (can("settings.branches.view")) layout->addWidget(_branchesCard());
    layout->addStretch(1);
    return list;
}

// Makes the editor for one setting, chosen by its type, fills it from _edits and records it in
// _editors. The widget returned is the row around the editor, or the editor itself where it
// already shows its label.
QWidget *StoreSettingsPage::_field(const rest::SettingSchema &setting, bool canUpdate) {
    const bool locked = _locked(setting);
    // Worked out once, while building: a change of right, lock or saving state does not reach this
    // editor through this value until the body is built again.
    const bool enabled = canUpdate && !locked && !saving();
    const QString label = qText(setting.label());
    const std::string key = setting.key;
    QWidget *editor = nullptr;
    QWidget *row = nullptr;
    if (setting.type == "bool") {
        auto *box = new QCheckBox(label);
        box->setProperty("role", QStringLiteral("switch"));
        box->setLayoutDirection(layoutDirection());
        // Compared as JSON, so only a real true switches it on. A missing key reads as null and
        // shows as off, as does the number 1.
        box->setChecked(_edits.values.value(key, Json()) == Json(true));
        box->setEnabled(enabled);
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) { _edits.values[key] = on; });
        editor = box;
        // The switch carries its own label, so a locked one needs just the explanation below it
        // and skips the title row.
        if (locked) {
            auto *holder = new QWidget;
            auto *column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(box);
            auto *subtitle = new QLabel(ErpSettingsTexts::lockedAfterPosting());
            subtitle->setProperty("role", QStringLiteral("secondary"));
            column->addWidget(subtitle);
            row = holder;
        }
    } else if (setting.type == "enum") {
        auto *combo = new QComboBox;
        const std::string current = settingText(_edits.values.value(key, Json()));
        // The blank entry at index 0 covers a value that matches no option. Without it the box
        // would show the first option as if it were set.
        combo->addItem(QString(), QString());
        int selected = 0;
        for (std::size_t i = 0; i < setting.options.size(); ++i) {
            combo->addItem(enumOptionLabel(setting.options[i]), qText(setting.options[i]));
            // The blank entry shifts the options by one: with average and fifo and the current
            // value fifo, i is 1 and the selected index is 2.
            if (setting.options[i] == current) selected = int(i) + 1;
        }
        combo->setCurrentIndex(selected);
        combo->setEnabled(enabled);
        // activated fires on a user's choice and not on setCurrentIndex(). Index 0 is ignored, so
        // picking the blank leaves the previous value in _edits. The item's data holds the
        // server's option, not the translated label.
        connect(combo, &QComboBox::activated, this, [this, key, combo](int index) {
            if (index > 0) _edits.values[key] = combo->itemData(index).toString().toStdString();
        });
        editor = combo;
    } else if (setting.type == "json") {
        editor = new DetailRow(label, jsonText(_edits.values.value(key, Json())));
        row = editor;
    } else if (isTextualSetting(setting)) {
        auto *edit = new QLineEdit(qText(_edits.texts[key]));
        if (setting.type == "int") {
            // This filters characters, not form: "-5" and "5-" both pass, so text in the field is
            // not yet proof of a number.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), edit));
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        } else if (setting.type == "decimal") {
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.-]*")), edit));
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        edit->setEnabled(enabled);
        // Typed text goes to _edits.texts unconverted, while switches and drop-downs write to
        // _edits.values.
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString &text) { _edits.texts[key] = text.toStdString(); });
        editor = edit;
    } else {
        // A type the screen does not know: shown as it reads, sent only when its value changes.
        editor = new DetailRow(label, jsonText(_edits.values.value(key, Json())));
        row = editor;
    }
    editor->setObjectName(QStringLiteral("setting:") + qText(key));
    // Points to the control itself, not to the holder around it. Each build of the body overwrites
    // the entry with the new control.
    _editors[key] = editor;
    if (row) return row;
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xxs);
    // A bool that gets here is unlocked and already shows its label, so a title row would print it
    // twice.
    if (setting.type != "bool") column->addLayout(settingTitleRow(label, locked));
    column->addWidget(editor);
    return holder;
}

QWidget *StoreSettingsPage::_branchesCard() {
    QPointer<StoreSettingsPage> self(this);
    QPushButton *add = nullptr;
    if (can("settings.branches.create")) {
        add = new QPushButton(QStringLiteral("+"));
        add->setObjectName(QStringLiteral("addBranch"));
        add->setProperty("role", QStringLiteral("text"));
        add->setToolTip(ErpSettingsTexts::branchNewTitle());
        add->setEnabled(!saving());
        connect(add, &QPushButton::clicked, this, [self] {
            // The click only starts the coroutine. Running it through _tasks keeps the handler
            // from waiting for the dialog and the request.
            if (self) self->_tasks->start(self->editBranch(std::nullopt), [] {});
        });
    }
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    if (_branches.empty()) {
        auto *none = new QLabel(ErpSettingsTexts::noBranches());
        none->setObjectName(QStringLiteral("noBranches"));
        none->setProperty("role", QStringLiteral("muted"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }
    const bool canUpdate = can("settings.branches.update");
    for (const rest::Branch &branch : _branches) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("branch_%1").arg(branch.id));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, AppSpace::xs, 0, AppSpace::xs);
        auto *texts = new QVBoxLayout;
        auto *name = new QPushButton(qText(branch.name));
        name->setProperty("role", QStringLiteral("text"));
        name->setEnabled(canUpdate);
        // Captures a copy of the branch, since the loop's reference points into _branches, which a
        // later load replaces.
        connect(name, &QPushButton::clicked, this, [self, branch] {
            if (self) self->_tasks->start(self->editBranch(branch), [] {});
        });
        texts->addWidget(name, 0, Qt::AlignLeading);
        auto *detail = new QLabel(qText(branch.code) + QStringLiteral(" · ") + qText(branch.currency));
        detail->setProperty("role", QStringLiteral("secondary"));
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        // The default branch shows a chip where the others offer the button, so it cannot be
        // chosen again from here. Without the update right the others show neither.
        if (branch.isDefault) {
            line->addWidget(new StatusChip(ErpSettingsTexts::branchDefault(), AppColor::primary));
        } else if (canUpdate) {
            auto *makeDefault = new QPushButton(ErpSettingsTexts::makeDefault());
            makeDefault->setProperty("role", QStringLiteral("text"));
            connect(makeDefault, &QPushButton::clicked, this, [self, branch] {
                if (self) self->_tasks->start(self->makeDefault(branch), [] {});
            });
            line->addWidget(makeDefault);
        }
        // Independent of the default mark, so a branch can carry both chips.
        if (!branch.isActive) line->addWidget(new StatusChip(KitTexts::kitInactive(), AppColor::error));
        column->addWidget(row);
    }
    auto *card = new SectionCard(ErpSettingsTexts::branchesTitle(), add, rows);
    card->setObjectName(QStringLiteral("branchesCard"));
    return card;
}

}  // namespace kelu
