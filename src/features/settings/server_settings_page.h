// ServerSettingsPage: what the two back-office editors of the company's server settings share:
// the title bar, the scrolling body that is drawn anew at each change of state, the floating
// save button with the desktop save command (only with the right to update, and neither while
// loading nor after a failed load), the load and failure states, and the save: only the changed
// settings go out, "no changes" is said instead of sending nothing, success names the count and
// reloads from the server.
#pragma once

#include "core/session/app_session.h"
#include "data/models/platform/settings_bundle.h"
#include "features/settings/server_settings_edit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QPushButton;
class QScrollArea;

namespace kelu {

class PlatformApi;
class TaskLauncher;

class ServerSettingsPage : public QWidget {
    Q_OBJECT
public:
    ~ServerSettingsPage() override;

    // As wide as the back-office shell lets a page be: the shell centres pages at their hinted
    // width.
    QSize sizeHint() const override;

    bool loading() const { return _loading; }
    bool saving() const { return _saving; }
    const std::optional<rest::SettingsBundle> &bundle() const { return _bundle; }
    // The editor of a setting (a QCheckBox, QComboBox, QLineEdit or read-only row), or null.
    QWidget *editorOf(const std::string &key) const;
    QPushButton *saveButton() const { return _saveButton; }
    // The changed settings as they would be sent.
    virtual Json changes() const = 0;

    virtual QCoro::Task<void> load() = 0;
    QCoro::Task<void> save();

signals:
    void stateChanged();

protected:
    // `noRightText` gives the text of the view without "settings.company.view".
    ServerSettingsPage(const char *name, const QString &title, QString (*noRightText)(),
                       std::shared_ptr<PlatformApi> api, std::optional<AppSession> session, QWidget *parent);
    // Draws the first state and starts the first load; the end of each editor's constructor.
    void start();

    bool can(const char *permission) const { return _session && _session->can(permission); }
    // The body of a loaded bundle.
    virtual QWidget *loadedBody() = 0;
    void rebuild();
    // Marks the start and the end of a load (the failure, if any, is kept for the error view).
    void beginLoad();
    void endLoad(std::exception_ptr failure);
    void restartLoad();

    std::shared_ptr<PlatformApi> _api;
    TaskLauncher *_tasks;
    std::optional<rest::SettingsBundle> _bundle;
    SettingsEdits _edits;
    std::map<std::string, QWidget *> _editors;

private:
    QWidget *_body();
    void _startSave();

    QString (*_noRightText)();
    std::optional<AppSession> _session;
    bool _loading = true;
    bool _saving = false;
    std::exception_ptr _error;
    QScrollArea *_scroll = nullptr;
    QWidget *_saveHolder = nullptr;
    QPushButton *_saveButton = nullptr;
};

}  // namespace kelu
