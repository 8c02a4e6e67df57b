/*
 * Leads the user through closing the company account: it loads whether this is allowed, asks for
 * the password and the account's name, posts the request and shows the purge date. The stage lives
 * in _loading, _deleting, _error, _done and _info; the coroutines change these and then call
 * _rebuild(), which redraws the content from them. The two input fields belong to the dialog and
 * are moved into each new content, so typed text survives a redraw. The dialog accepts only from
 * the done view.
 */
#include "features/settings/delete_account_dialog.h"

#include "core/l10n/app_strings.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/task_launcher.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kelu {

namespace {

// One path serves both requests: GET reads the deletion info and POST asks for the deletion.
const QString kDeletionPath = QStringLiteral("/auth/account-deletion");

QLabel *centred(const QString &text, const QString &name) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Reads each key only if it has the expected type, so an odd reply does not throw here. Permission
// needs the JSON value true itself; 1 or "true" leaves canDelete false and the form hidden.
DeletionInfo DeletionInfo::fromJson(const Json &json) {
    DeletionInfo info;
    if (!json.is_object()) return info;
    info.canDelete = json.contains("can_delete") && json.at("can_delete") == Json(true);
    info.account = json.contains("account") && json.at("account").is_string() ? json.at("account").get<std::string>() : "";
    if (json.contains("retention_days") && json.at("retention_days").is_number()) {
        // Reading the number as a double accepts whole and fractional forms alike: 30 and 30.9
        // both give 30.
        info.retentionDays = int(std::trunc(json.at("retention_days").get<double>()));
    }
    return info;
}

// The date stays as the server's text, unparsed. A missing or non-string value gives an empty
// string, which then replaces the placeholder in the closing message.
std::string purgeDateOf(const Json &reply) {
    if (!reply.is_object() || !reply.contains("purge_after")) return {};
    const Json &date = reply.at("purge_after");
    return date.is_string() ? date.get<std::string>() : std::string();
}

// The name is compared without outer spaces or case, while the password only has to be non-empty.
// For account "Shop1", " SHOP1 " passes and "shop" does not. The empty-account test keeps a blank
// confirmation from matching before the info has loaded.
bool deletionReady(const QString &password, const QString &confirm, const std::string &account) {
    if (password.isEmpty() || account.empty()) return false;
    return confirm.trimmed().toLower() == QString::fromStdString(account).toLower();
}

DeleteAccountDialog::DeleteAccountDialog(std::shared_ptr<V2Api> api, QWidget *parent)
    : QDialog(parent), _api(std::move(api)), _tasks(new TaskLauncher(this, QStringLiteral("deleteAccount"))),
      _layout(new QVBoxLayout(this)), _password(new QLineEdit(this)), _confirm(new QLineEdit(this)) {
    setObjectName(QStringLiteral("deleteAccountDialog"));
    setMinimumWidth(440);
    _layout->setContentsMargins(AppSpace::xxl, AppSpace::xl, AppSpace::xxl, AppSpace::xl);
    _password->setObjectName(QStringLiteral("deletePassword"));
    _password->setEchoMode(QLineEdit::Password);
    _password->setLayoutDirection(Qt::LeftToRight);
    _confirm->setObjectName(QStringLiteral("deleteConfirm"));
    _confirm->setLayoutDirection(Qt::LeftToRight);
    _password->hide();
    _confirm->hide();
    for (QLineEdit *field : {_password, _confirm}) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            // Typing only switches the button and does not redraw, so focus and cursor stay put.
            // The button is null in views that have none.
            if (_deleteButton) _deleteButton->setEnabled(ready() && !_deleting);
            emit stateChanged();
        });
    }
    // The first view is drawn before the request starts; _load() draws again once the answer is
    // in.
    _rebuild();
    _tasks->start(_load(), [] {});
}

bool DeleteAccountDialog::ready() const { return deletionReady(_password->text(), _confirm->text(), _info.account); }

// The back button, Escape and closing the window all come through here. Ignoring them while the
// request runs keeps the dialog open until its outcome can be shown.
void DeleteAccountDialog::reject() {
    if (_deleting) return;
    QDialog::reject();
}

QCoro::Task<void> DeleteAccountDialog::_load() {
    QPointer<DeleteAccountDialog> self(this);
    std::shared_ptr<V2Api> api = _api;
    std::optional<QString> error;
    Json reply;
    try {
        reply = co_await api->get(kDeletionPath);
    } catch (...) {
        // The exception becomes a text here, and the common code below handles both outcomes after
        // checking that the dialog still exists.
        error = TaskLauncher::messageOf(std::current_exception(), AppStrings::genericError());
    }
    // The dialog may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self) co_return;
    if (!error) _info = DeletionInfo::fromJson(reply);
    _error = error;
    _loading = false;
    _rebuild();
}

// Returns at once if the fields are not ready or a request is already running, so a second click
// cannot send twice.
QCoro::Task<void> DeleteAccountDialog::deleteAccount() {
    if (!ready() || _deleting) co_return;
    QPointer<DeleteAccountDialog> self(this);
    std::shared_ptr<V2Api> api = _api;
    // Set before the redraw, which reads it to disable the fields and the buttons.
    _deleting = true;
    _error.reset();
    _rebuild();
    Json body = Json::object();
    // The password goes out exactly as typed; the name loses its outer spaces but keeps its case.
    body["password"] = _password->text().toStdString();
    body["confirm"] = _confirm->text().trimmed().toStdString();
    std::optional<Json> sent(std::move(body));
    std::optional<QString> error;
    Json reply;
    try {
        reply = co_await api->post(kDeletionPath, std::move(sent));
    } catch (...) {
        error = TaskLauncher::messageOf(std::current_exception(), AppStrings::genericError());
    }
    if (!self) co_return;
    _deleting = false;
    // A failure keeps the form, with the typed text and the message, for another try. Success sets
    // _done, which switches the redraw to the final view.
    if (error) {
        _error = error;
    } else {
        _done = AppStrings::delDone().replace(QStringLiteral("{d}"), QString::fromStdString(purgeDateOf(reply)));
    }
    _rebuild();
}

void DeleteAccountDialog::_rebuild() {
    // The fields return to the dialog before the old content goes, or they would be deleted with
    // it. They stay hidden unless the form is drawn below.
    _password->setParent(this);
    _confirm->setParent(this);
    _password->hide();
    _confirm->hide();
    // The old content may hold the very button whose click led here, so it is deleted later and
    // not on the spot. Removing and hiding it keeps it out of the new layout until then.
    if (_content) {
        _layout->removeWidget(_content);
        _content->hide();
        _content->deleteLater();
    }
    // These pointed into the old content. Clearing them keeps the text handler from using a button
    // that is about to be deleted.
    _deleteButton = nullptr;
    _backButton = nullptr;
    _content = new QWidget;
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::m);
    _layout->addWidget(_content);

    // Tested first and left early, so the final view offers only the confirming button, whose
    // accept() tells the caller that the account was closed.
    if (_done) {
        auto *check = centred(QStringLiteral("✔"), QStringLiteral("doneIcon"));
        AppStyle::setLook(check, {.size = TextSize::hero, .tone = TextTone::success});
        column->addWidget(check);
        column->addWidget(centred(*_done, QStringLiteral("doneText")));
        auto *ok = new DialogActionButton(AppStrings::confirm(), [this] { accept(); });
        ok->setObjectName(QStringLiteral("doneConfirm"));
        column->addWidget(new DialogActionsRow({ok}));
        emit stateChanged();
        return;
    }

    auto *warning = centred(QStringLiteral("⚠"), QStringLiteral("warningIcon"));
    AppStyle::setLook(warning, {.size = TextSize::displayLarge, .tone = TextTone::error});
    column->addWidget(warning);
    auto *title = centred(AppStrings::delTitle(), QStringLiteral("deleteTitle"));
    title->setProperty("role", QStringLiteral("dialogTitle"));
    column->addWidget(title);
    // Shows the busy bar, the owner-only notice or the form. A failed load shows none of the
    // three, just the error below, so it is not mistaken for a missing right. After a failed
    // deletion canDelete still holds, so form and error appear together.
    if (_loading) {
        auto *busy = new QProgressBar;
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setMaximumHeight(6);
        column->addWidget(busy);
    } else if (!_info.canDelete && !_error) {
        column->addWidget(centred(AppStrings::delOwnerOnly(), QStringLiteral("ownerOnly")));
    } else if (_info.canDelete) {
        auto *warn = new QLabel(AppStrings::delWarn().replace(QStringLiteral("{n}"), QString::number(_info.retentionDays)));
        warn->setObjectName(QStringLiteral("deleteWarning"));
        warn->setWordWrap(true);
        column->addWidget(warn);
        column->addWidget(new QLabel(AppStrings::delPassword()));
        column->addWidget(_password);
        column->addWidget(new QLabel(
            AppStrings::delConfirmLabel().replace(QStringLiteral("{a}"), QString::fromStdString(_info.account))));
        column->addWidget(_confirm);
        // Needed because both fields were explicitly hidden above, and adding them to a layout
        // does not undo that.
        _password->show();
        _confirm->show();
        _password->setEnabled(!_deleting);
        _confirm->setEnabled(!_deleting);
    }
    if (_error) {
        auto *error = new QLabel(*_error);
        error->setObjectName(QStringLiteral("deleteError"));
        error->setWordWrap(true);
        AppStyle::setTone(error, TextTone::error);
        column->addWidget(error);
    }
    std::vector<QWidget *> actions;
    _backButton = DialogActionButton::cancel(AppStrings::back(), [this] { reject(); });
    _backButton->setObjectName(QStringLiteral("deleteBack"));
    _backButton->setEnabled(!_deleting);
    actions.push_back(_backButton);
    if (_info.canDelete && !_loading) {
        QPointer<DeleteAccountDialog> self(this);
        _deleteButton = new DialogActionButton(
            AppStrings::delConfirmBtn(),
            [self] {
                if (self) self->_tasks->start(self->deleteAccount(), [] {});
            },
            DialogActionKind::destructive, {}, _deleting);
        _deleteButton->setObjectName(QStringLiteral("deleteConfirmButton"));
        // The button is new on each redraw while the fields may already hold text, so its state is
        // worked out here and not left to the next edit.
        _deleteButton->setEnabled(ready() && !_deleting);
        actions.push_back(_deleteButton);
    }
    column->addWidget(new DialogActionsRow(actions));
    // The content changed its height (the warning wraps over several lines).
    if (isVisible()) QTimer::singleShot(0, this, [this] { adjustSize(); });
    emit stateChanged();
}

}  // namespace kelu
