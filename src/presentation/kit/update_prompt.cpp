/*
 * Asks about a newer build with a yes/no dialog and, on yes, hands the download address to an
 * opener function. schedule() reaches run() through two timers; run() then awaits the release
 * check, shows the dialog and awaits its answer. The prompt or the context widget may be destroyed
 * during either wait, so the flow keeps its own copy of the alive flag and tests it before it
 * touches a member again.
 */
#include "presentation/kit/update_prompt.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/app_strings.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "data/services/app_update_service.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"

#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QCoro/QCoroTimer>

namespace kelu {

namespace {
constexpr int kStartDelayMs = 2000;
}  // namespace

// Yes ends in accept() and no in reject(); run() goes on only from QDialog::Accepted, so closing
// the dialog any other way counts as no.
UpdateDialog::UpdateDialog(const rest::AppUpdateInfo &info, QWidget *parent)
    : QDialog(parent),
      _yes(new DialogActionButton(AppStrings::yes(), [this] { accept(); }, DialogActionKind::primary)),
      _no(new DialogActionButton(AppStrings::no(), [this] { reject(); }, DialogActionKind::neutral)) {
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(AppStrings::updTitle());
    auto *layout = new QVBoxLayout(this);
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(40, 40));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(AppStrings::updTitle());
    QFont bold = title->font();
    bold.setBold(true);
    scaleFont(bold, 1.2);
    title->setFont(bold);
    layout->addWidget(title);
    auto *body = new QLabel(AppStrings::updBody(info.latest, info.installed));
    body->setWordWrap(true);
    layout->addWidget(body);
    // A mandatory update differs only by this label; both buttons stay.
    if (info.mandatory) {
        _required = new QLabel(AppStrings::updRequired());
        AppStyle::setLook(_required, {.weight = TextWeight::semibold, .tone = TextTone::error});
        layout->addWidget(_required);
    }
    // Trimming first makes notes of nothing but white space count as none, so no empty label is
    // laid out.
    const QString notes = info.notes.value_or(QString()).trimmed();
    if (!notes.isEmpty()) {
        _notes = new QLabel(notes);
        _notes->setWordWrap(true);
        _notes->setProperty("role", QStringLiteral("secondary"));
        layout->addWidget(_notes);
    }
    layout->addWidget(new DialogActionsRow({_no, _yes}));
}

AppUpdatePrompt::AppUpdatePrompt(AppUpdateService &service, std::function<QWidget *()> context,
                                 std::function<bool(const QUrl &)> openUrl)
    : _service(service), _context(std::move(context)), _openUrl(std::move(openUrl)) {
    // With this fallback run() can call _openUrl without testing it.
    if (!_openUrl) _openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

// A flow still suspended holds the same shared flag, which outlives this object, and reads false
// when it resumes.
AppUpdatePrompt::~AppUpdatePrompt() { *_alive = false; }

void AppUpdatePrompt::schedule() {
    // After the next frame, then two seconds; the task keeps itself until it ends.
    QTimer::singleShot(0, &_guard, [this] {
        // Both timers have _guard as their context; it dies with the prompt, and a start still
        // pending is then dropped.
        QTimer::singleShot(kStartDelayMs, &_guard, [this] {
            // The prompt is passed as a parameter because a coroutine's frame keeps its
            // parameters, while captures would die with the temporary lambda.
            [](AppUpdatePrompt *prompt) -> QCoro::Task<void> { co_await prompt->run(); }(this);
        });
    });
}

QCoro::Task<void> AppUpdatePrompt::run() {
    if (_ran) co_return;
    // Set before the first wait, so a second call made while the check is under way returns at
    // once.
    _ran = true;
    const std::shared_ptr<bool> alive = _alive;
    std::optional<rest::AppUpdateInfo> info;
    try {
        info = co_await _service.check();
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("update check skipped: ") + QString::fromUtf8(error.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("update check skipped: unknown error");
        co_return;
    }
    if (!*alive || !info) co_return;
    QPointer<QWidget> context = _context ? _context() : nullptr;
    if (!context) co_return;
    auto *dialog = new UpdateDialog(*info, context->window());
    const int answer = co_await runModal(dialog);
    if (!*alive || answer != QDialog::Accepted) co_return;
    // Only an https address with a host is offered (AppUpdateInfo::downloadUrl).
    const std::optional<QString> address = info->downloadUrl();
    bool opened = false;
    if (address) {
        // Strict parsing makes a malformed address invalid instead of repairing it, and it then
        // ends in the error below.
        const QUrl url(*address, QUrl::StrictMode);
        opened = url.isValid() && _openUrl(url);
    }
    // A missing address, an invalid one and a refused opening all end here; context is tested
    // again because its widget may have gone while the dialog was open.
    if (!opened && context) showError(context, AppStrings::updOpenFailed());
}

}  // namespace kelu
