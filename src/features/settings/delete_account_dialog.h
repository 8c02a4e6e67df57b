// DeleteAccountDialog: deletes the whole company account. It asks the server whether this user
// may, makes the user type the password and the account ID, sends the request and, once the
// server has closed the account, says when the data will be purged. It closes with true only
// after the account was closed; it cannot be dismissed by a click outside, nor while the
// request runs.
#pragma once

#include "base/json/json_utils.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelu {

class DialogActionButton;
class TaskLauncher;
class V2Api;

struct DeletionInfo {
    bool canDelete = false;
    std::string account;
    int retentionDays = 90;

    // "can_delete" true only when it is true; "account" absent gives ""; "retention_days"
    // absent gives 90. A reply that is no object reads as an empty one.
    static DeletionInfo fromJson(const Json &json);
};

// The reply's "purge_after", "" when absent or when the reply is no object.
std::string purgeDateOf(const Json &reply);
// The password is not empty (untrimmed), the account ID is not empty, and the confirmation,
// trimmed, equals the account ID in any letter case.
bool deletionReady(const QString &password, const QString &confirm, const std::string &account);

class DeleteAccountDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeleteAccountDialog(std::shared_ptr<V2Api> api, QWidget *parent = nullptr);

    bool loading() const { return _loading; }
    bool deleting() const { return _deleting; }
    bool canDelete() const { return _info.canDelete; }
    const std::optional<QString> &errorText() const { return _error; }
    const std::optional<QString> &doneText() const { return _done; }
    QLineEdit *passwordField() const { return _password; }
    QLineEdit *confirmField() const { return _confirm; }
    DialogActionButton *deleteButton() const { return _deleteButton; }  // null unless allowed
    DialogActionButton *backButton() const { return _backButton; }
    bool ready() const;
    QCoro::Task<void> deleteAccount();

public slots:
    void reject() override;

signals:
    void stateChanged();

private:
    QCoro::Task<void> _load();
    void _rebuild();

    std::shared_ptr<V2Api> _api;
    TaskLauncher *_tasks;
    DeletionInfo _info;
    bool _loading = true;
    bool _deleting = false;
    std::optional<QString> _error;
    std::optional<QString> _done;
    QVBoxLayout *_layout;
    QWidget *_content = nullptr;
    QLineEdit *_password;
    QLineEdit *_confirm;
    DialogActionButton *_deleteButton = nullptr;
    DialogActionButton *_backButton = nullptr;
};

}  // namespace kelu
