// StoreSettingsScreen: the back office's editor of the company's server settings and its list
// of branches. It builds one editor per setting the server describes (by the setting's type),
// groups them by the part of their key before the first ".", keeps settings locked that the
// server or the user's rights forbid to change, and sends back only what was changed.
#pragma once

#include "core/session/app_session.h"
#include "data/models/platform/branch.h"
#include "data/models/platform/settings_bundle.h"
#include "presentation/settings/server_settings_edit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace kelu {

class PlatformApi;
class TaskLauncher;

class StoreSettingsScreen : public QWidget {
    Q_OBJECT
public:
    StoreSettingsScreen(std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                        QWidget *parent = nullptr);
    ~StoreSettingsScreen() override;

    // As wide as the back-office shell lets a page be: the shell centres pages at their hinted
    // width.
    QSize sizeHint() const override;

    bool loading() const { return _loading; }
    bool saving() const { return _saving; }
    const std::optional<rest::SettingsBundle> &bundle() const { return _bundle; }
    const std::vector<rest::Branch> &branches() const { return _branches; }
    // The editor of a setting (a QCheckBox, QComboBox, QLineEdit or read-only row), or null.
    QWidget *editorOf(const std::string &key) const;
    QPushButton *saveButton() const { return _saveButton; }
    // The changed settings as they would be sent.
    Json changes() const;

    QCoro::Task<void> load();
    QCoro::Task<void> save();
    // Opens the branch dialog for the branch (none: a new one) and saves what it gives.
    QCoro::Task<void> editBranch(std::optional<rest::Branch> branch);
    QCoro::Task<void> makeDefault(rest::Branch branch);

signals:
    void stateChanged();

private:
    bool _can(const char *permission) const;
    bool _locked(const rest::SettingSchema &setting) const;
    void _rebuild();
    QWidget *_body();
    QWidget *_field(const rest::SettingSchema &setting, bool canUpdate);
    QWidget *_branchesCard();
    void _startSave();

    std::shared_ptr<PlatformApi> _api;
    std::optional<AppSession> _session;
    TaskLauncher *_tasks;
    std::optional<rest::SettingsBundle> _bundle;
    SettingsEdits _edits;
    std::vector<rest::Branch> _branches;
    bool _loading = true;
    bool _saving = false;
    std::exception_ptr _error;
    std::map<std::string, QWidget *> _editors;
    QScrollArea *_scroll = nullptr;
    QWidget *_saveHolder = nullptr;
    QPushButton *_saveButton = nullptr;
};

}  // namespace kelu
