// AppSettingsPage: the back office's page of what belongs to this program and this user: the
// theme, the interface language, the signed-in account, an about card, signing out and deleting
// the whole company account (which ends on account setup). It redraws whenever the theme, the
// language or the session changes.
#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

namespace kelu {

class DeleteAccountDialog;
class LocaleController;
class SessionController;
class TaskLauncher;
class ThemeController;
class V2Api;

struct AppSettingsServices {
    std::shared_ptr<ThemeController> theme;
    std::shared_ptr<LocaleController> locale;
    SessionController *session = nullptr;
    std::shared_ptr<V2Api> api;
    // The vendor's API domain shown after the account's subdomain.
    QString apiDomain;
    // Shows the deletion dialog and gives whether the account was closed (tests answer it).
    std::function<QCoro::Task<bool>(QWidget *context, std::shared_ptr<V2Api> api)> deleteDialog;
};

class AppSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit AppSettingsPage(AppSettingsServices services, QWidget *parent = nullptr);
    ~AppSettingsPage() override;

    // As wide as the back-office shell lets a page be: the shell centres pages at their hinted
    // width.
    QSize sizeHint() const override;

    QCoro::Task<void> logout();
    QCoro::Task<void> deleteAccount();
    // The role shown for the signed-in user.
    static QString roleText(bool superAdmin, bool admin, const std::optional<std::string> &adminGroup);

signals:
    void rebuilt();

private:
    void _scheduleRebuild();
    void _rebuild();

    AppSettingsServices _s;
    TaskLauncher *_tasks;
    QWidget *_body = nullptr;
    bool _queued = false;
};

// The deletion dialog, shown modally.
QCoro::Task<bool> showDeleteAccountDialog(QWidget *context, std::shared_ptr<V2Api> api);

}  // namespace kelu
