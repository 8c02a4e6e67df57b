/*
 * Frames a settings page: a scrolling body above a fixed save row, both drawn from the page's
 * loading, saving, error and bundle state. State is changed first and rebuild() follows, replacing
 * the whole body instead of updating it, so a pointer from editorOf() should not be kept across a
 * rebuild. beginLoad() and endLoad() mark the two ends of a load. A save sends changes() and, when
 * it succeeds, loads again.
 */
#include "features/settings/server_settings_page.h"

#include "core/theme/app_tokens.h"
#include "features/settings/erp_settings_texts.h"
#include "core/l10n/kit_texts.h"

#include "data/api/platform/platform_api.h"
#include "presentation/erp/erp_shell.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/task_launcher.h"
#include "features/settings/page_title_bar.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

ServerSettingsPage::ServerSettingsPage(const char *name, const QString &title, QString (*noRightText)(),
                                       std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                                       QWidget *parent)
    : QWidget(parent), _api(std::move(api)), _tasks(new TaskLauncher(this, QStringLiteral("serverSettings"))),
      _noRightText(noRightText), _session(std::move(session)) {
    setObjectName(QString::fromLatin1(name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(pageTitleBar(title));
    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    outer->addWidget(_scroll, 1);
    _saveHolder = new QWidget;
    auto *saveRow = new QHBoxLayout(_saveHolder);
    saveRow->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    saveRow->addStretch(1);
    _saveButton = new QPushButton(KitTexts::promptSave());
    _saveButton->setObjectName(QStringLiteral("saveSettings"));
    _saveButton->setProperty("role", QStringLiteral("fab"));
    connect(_saveButton, &QPushButton::clicked, this, &ServerSettingsPage::_startSave);
    saveRow->addWidget(new DeskCommandScope(DeskCommand::save, [this] { _startSave(); }, _saveButton));
    outer->addWidget(_saveHolder);
}

ServerSettingsPage::~ServerSettingsPage() = default;

QSize ServerSettingsPage::sizeHint() const { return {ErpShell::kMaxPageWidth, QWidget::sizeHint().height()}; }

QWidget *ServerSettingsPage::editorOf(const std::string &key) const {
    const auto found = _editors.find(key);
    return found == _editors.end() ? nullptr : found->second;
}

void ServerSettingsPage::beginLoad() {
    _loading = true;
    _error = nullptr;
    rebuild();
}

void ServerSettingsPage::endLoad(std::exception_ptr failure) {
    _error = failure;
    _loading = false;
    rebuild();
}

void ServerSettingsPage::start() {
    rebuild();
    restartLoad();
}

void ServerSettingsPage::restartLoad() { _tasks->start(load(), [] {}); }

void ServerSettingsPage::_startSave() {
    // The desk command calls this without passing through the button, so the button's disabled
    // state alone would not stop a second save.
    if (_saving || _loading || _error || !can("settings.company.update")) return;
    _tasks->start(save(), [] {});
}

QCoro::Task<void> ServerSettingsPage::save() {
    QPointer<ServerSettingsPage> self(this);
    const Json changed = changes();
    if (changed.empty()) {
        showInfo(this, ErpSettingsTexts::nothingToSave());
        co_return;
    }
    // The page can be destroyed while the request runs: this copy keeps the API object alive, and
    // self tells afterwards whether the page still exists.
    std::shared_ptr<PlatformApi> api = _api;
    _saving = true;
    rebuild();
    std::exception_ptr failure;
    try {
        co_await api->updateSettings(changed);
    } catch (...) {
        failure = std::current_exception();
    }
    // Must come before any use of a member. Both outcomes pass through it because the exception
    // was stored, not handled in the catch.
    if (!self) co_return;
    _saving = false;
    if (failure) {
        showError(this, TaskLauncher::messageOf(failure, ErpSettingsTexts::settingsSaveFailed()));
        rebuild();
        co_return;
    }
    showSuccess(this, ErpSettingsTexts::settingsSaved().replace(QStringLiteral("{n}"), QString::number(changed.size())));
    // Nothing touches the page after this wait, so self needs no second check.
    co_await load();
}

void ServerSettingsPage::rebuild() {
    _editors.clear();
    // setWidget() would delete the old body at once. It is taken out first and deleted later
    // because a rebuild can start from a click inside it, as with the retry button.
    QWidget *old = _scroll->takeWidget();
    _scroll->setWidget(_body());
    if (old) old->deleteLater();
    // A running save does not hide the row; it disables the button and changes its text.
    const bool canSave = can("settings.company.view") && can("settings.company.update") && !_loading && !_error;
    _saveHolder->setVisible(canSave);
    _saveButton->setEnabled(!_saving);
    _saveButton->setText(_saving ? ErpSettingsTexts::settingsSaving() : KitTexts::promptSave());
    emit stateChanged();
}

QWidget *ServerSettingsPage::_body() {
    if (!can("settings.company.view")) return new EmptyView(_noRightText(), QIcon());
    if (_loading) return new LoadingView;
    // Tested before the bundle, so a failed reload shows the error and the retry button even if an
    // earlier bundle is still held.
    if (_error) {
        QPointer<ServerSettingsPage> self(this);
        return new ErrorRetryView(TaskLauncher::messageOf(_error, ErpSettingsTexts::settingsLoadFailed()), [self] {
            if (self) self->restartLoad();
        });
    }
    if (!_bundle) return new EmptyView(ErpSettingsTexts::noSettings(), QIcon());
    return loadedBody();
}

}  // namespace kelu
