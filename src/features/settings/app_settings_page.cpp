/*
 * Shows the settings as a scrolling body that is discarded and built again from the current theme,
 * language and session state. A choice or button starts a coroutine on the page's task launcher;
 * the controllers' change signals then lead back to a rebuild, with several signals folded into
 * one by a flag and a zero timer. The theme, locale and session services may each be null, and the
 * page then falls back to defaults or leaves out the account card. Coroutines and handlers hold
 * the page through a QPointer, because it can be gone by the time they run.
 */
#include "features/settings/app_settings_page.h"

#include "core/theme/app_tokens.h"
#include "features/settings/erp_settings_texts.h"
#include "core/l10n/kit_texts.h"
#include "core/l10n/settings_texts.h"
#include "core/utils/q_text.h"

#include "core/i18n/locale_controller.h"
#include "core/l10n/app_strings.h"
#include "core/session/app_session.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/theme_controller.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "features/settings/delete_account_dialog.h"
#include "presentation/erp/erp_shell.h"
#include "features/settings/page_title_bar.h"
#include "presentation/navigation/session_controller.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Each row's position doubles as its button id, so onChoose receives an index into rows and the
// caller must map it back in the same order. The bool of each pair marks the row that is chosen at
// the start.
QWidget *radioCard(const QString &title, const std::vector<std::pair<QString, bool>> &rows,
                   const std::function<void(int)> &onChoose, const QString &name) {
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(holder);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto *radio = new QRadioButton(rows[i].first);
        radio->setObjectName(name + QString::number(i));
        radio->setChecked(rows[i].second);
        group->addButton(radio, int(i));
        column->addWidget(radio);
    }
    // idClicked follows user clicks and not setChecked, so marking the current row never calls
    // onChoose. The lambda takes a copy because the reference parameter ends with this call.
    QObject::connect(group, &QButtonGroup::idClicked, holder, [onChoose](int id) { onChoose(id); });
    auto *card = new SectionCard(title, nullptr, holder);
    card->setObjectName(name);
    return card;
}

}  // namespace

// The super admin flag wins over the admin flag, and the group name counts only for admins:
// (false, true, "Stock") gives "Stock", (false, true, "") gives the general admin text, and
// (false, false, "Stock") gives the user text.
QString AppSettingsPage::roleText(bool superAdmin, bool admin, const std::optional<std::string> &adminGroup) {
    if (superAdmin) return ErpSettingsTexts::roleSuperAdmin();
    if (admin) return adminGroup && !adminGroup->empty() ? qText(*adminGroup) : ErpSettingsTexts::roleAdmin();
    return ErpSettingsTexts::roleUser();
}

// The dialog accepts only from its final view, which appears after the deletion request succeeded,
// so Accepted means the account was closed. Backing out gives false.
QCoro::Task<bool> showDeleteAccountDialog(QWidget *context, std::shared_ptr<V2Api> api) {
    auto *dialog = new DeleteAccountDialog(std::move(api), context);
    const int result = co_await runModal(dialog);
    co_return result == QDialog::Accepted;
}

AppSettingsPage::AppSettingsPage(AppSettingsServices services, QWidget *parent)
    : QWidget(parent), _s(std::move(services)), _tasks(new TaskLauncher(this, QStringLiteral("appSettings"))) {
    setObjectName(QStringLiteral("appSettingsScreen"));
    // Inside the back-office shell the page takes the width it is given (up to the shell's limit).
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Filling the gap here lets deleteAccount() call the function without a check.
    if (!_s.deleteDialog) _s.deleteDialog = &showDeleteAccountDialog;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(pageTitleBar(KitTexts::appSettings()));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("appSettingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll, 1);
    // With the page as receiver, Qt drops these connections when the page is destroyed, even
    // though the controllers may live on.
    if (_s.theme) connect(_s.theme.get(), &ObservableSignals::changed, this, &AppSettingsPage::_scheduleRebuild);
    if (_s.locale) connect(_s.locale.get(), &ObservableSignals::changed, this, &AppSettingsPage::_scheduleRebuild);
    if (_s.session) connect(_s.session, &SessionController::changed, this, &AppSettingsPage::_scheduleRebuild);
    // The first build is direct, so the page has its content when the constructor returns; the
    // rebuilt() signal it emits comes before a caller can connect.
    _rebuild();
}

AppSettingsPage::~AppSettingsPage() = default;

QSize AppSettingsPage::sizeHint() const { return {ErpShell::kMaxPageWidth, QWidget::sizeHint().height()}; }

// The first signal sets the flag and posts the timer, and later ones return until it fires: three
// changes in one event loop pass give one rebuild. The delay also lets a radio button's click
// handler finish before the widgets it belongs to are replaced. The timer is tied to the page and
// does not fire after its destruction.
void AppSettingsPage::_scheduleRebuild() {
    if (_queued) return;
    _queued = true;
    QTimer::singleShot(0, this, [this] {
        _queued = false;
        _rebuild();
    });
}

void AppSettingsPage::_rebuild() {
    // Found by the name the constructor gave it. Both strings must stay equal, and the scroll area
    // must exist before the first rebuild, because the pointer is used below.
    auto *scroll = findChild<QScrollArea *>(QStringLiteral("appSettingsScroll"));
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("appSettingsBody"));
    body->setMaximumWidth(720);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::xxl);
    list->setSpacing(AppSpace::m);
    QPointer<AppSettingsPage> self(this);

    // Without a theme controller, the light row is marked.
    const bool dark = _s.theme && _s.theme->mode() == ThemeMode::Dark;
    std::shared_ptr<ThemeController> theme = _s.theme;
    list->addWidget(radioCard(SettingsTexts::appearance(), {{SettingsTexts::themeLight(), !dark}, {SettingsTexts::themeDark(), dark}},
                              [self, theme](int id) {
                                  // Id 1 is the second row, dark, so this test depends on the
                                  // order of the rows above. The captured shared pointer keeps the
                                  // controller alive for the handler.
                                  if (self && theme) self->_tasks->start(theme->setMode(id == 1 ? ThemeMode::Dark : ThemeMode::Light), [] {});
                              },
                              QStringLiteral("themeCard")));

    const AppLanguage current = _s.locale ? _s.locale->value() : AppLanguage(AppLanguage::ar);
    std::vector<std::pair<QString, bool>> languages;
    // The rows follow the order of AppLanguage::supported, which lets the handler below use the
    // clicked id as an index into the same array.
    for (const AppLanguage language : AppLanguage::supported) languages.push_back({language.label(), language == current});
    std::shared_ptr<LocaleController> locale = _s.locale;
    list->addWidget(radioCard(SettingsTexts::language(), languages,
                              [self, locale](int id) {
                                  if (self && locale) self->_tasks->start(locale->setLanguage(AppLanguage::supported[std::size_t(id)]), [] {});
                              },
                              QStringLiteral("languageCard")));

    // The account card appears only when there is a controller and a signed-in session; the change
    // signal brings it in or removes it through a rebuild.
    const SessionState *state = _s.session ? &_s.session->state() : nullptr;
    if (state && state->session) {
        const AppUser &user = state->session->user;
        auto *rows = new QWidget;
        auto *column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new DetailRow(ErpSettingsTexts::userNameLabel(), qText(user.name)));
        column->addWidget(new DetailRow(ErpSettingsTexts::userLoginLabel(), qText(user.username)));
        column->addWidget(new DetailRow(ErpSettingsTexts::erpSettingsAccountTitle(),
                                        state->subdomain.value_or(QString()) + QLatin1Char('.') + _s.apiDomain));
        column->addWidget(new DetailRow(ErpSettingsTexts::userRoleLabel(), roleText(user.isSuperAdmin, user.isAdmin, user.adminGroup)));
        auto *card = new SectionCard(ErpSettingsTexts::erpSettingsAccountTitle(), nullptr, rows);
        card->setObjectName(QStringLiteral("accountCard"));
        list->addWidget(card);
    }

    auto *about = new QWidget;
    auto *aboutRows = new QVBoxLayout(about);
    aboutRows->setContentsMargins(0, 0, 0, 0);
    aboutRows->addWidget(new DetailRow(ErpSettingsTexts::aboutAppName(), AppStrings::appName()));
    aboutRows->addWidget(new DetailRow(ErpSettingsTexts::aboutVersion(), QStringLiteral("2.0.0")));
    auto *aboutCard = new SectionCard(ErpSettingsTexts::aboutTitle(), nullptr, about);
    aboutCard->setObjectName(QStringLiteral("aboutCard"));
    list->addWidget(aboutCard);

    auto *logoutButton = new QPushButton(AppStrings::logout());
    logoutButton->setObjectName(QStringLiteral("logoutButton"));
    logoutButton->setProperty("role", QStringLiteral("dangerFill"));
    connect(logoutButton, &QPushButton::clicked, this, [self] {
        if (self) self->_tasks->start(self->logout(), [] {});
    });
    list->addWidget(logoutButton);
    auto *deleteButton = new QPushButton(AppStrings::delAccount());
    deleteButton->setObjectName(QStringLiteral("deleteAccountButton"));
    deleteButton->setProperty("role", QStringLiteral("text"));
    AppStyle::setTone(deleteButton, TextTone::error);
    connect(deleteButton, &QPushButton::clicked, this, [self] {
        if (self) self->_tasks->start(self->deleteAccount(), [] {});
    });
    list->addWidget(deleteButton);
    list->addStretch(1);

    // The body shares the width 20 to 1 to 1 with the side stretches until it reaches its maximum.
    // At 600 pixels it gets about 545; from about 792 it stays at 720 and the stretches split the
    // rest, which keeps it centred.
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    centre->addWidget(body, 20);
    centre->addStretch(1);
    // The old content is taken out first because setWidget() would delete it at once.
    // deleteLater() leaves it alive until control returns to the event loop. On the first build
    // there is nothing to take.
    QWidget *old = scroll->takeWidget();
    scroll->setWidget(holder);
    if (old) old->deleteLater();
    _body = body;
    emit rebuilt();
}

// The session pointer is copied before the wait, since members cannot be reached once the page is
// gone. After the question, a destroyed page, a refusal or a null session each end the coroutine
// without signing out.
QCoro::Task<void> AppSettingsPage::logout() {
    QPointer<AppSettingsPage> self(this);
    SessionController *session = _s.session;
    ConfirmOptions options;
    options.confirmLabel = KitTexts::logoutConfirm();
    options.destructive = true;
    const QString message = KitTexts::logoutQuestion();
    const QString title = AppStrings::logout();
    const bool confirmed = co_await confirmAction(this, message, title, options);
    if (!self || !confirmed || !session) co_return;
    co_await session->logout();
}

// The shared pointer copy keeps the API client alive while the dialog is open. Only a true answer
// moves the session on to changing the account; a false one leaves it as it was.
QCoro::Task<void> AppSettingsPage::deleteAccount() {
    QPointer<AppSettingsPage> self(this);
    SessionController *session = _s.session;
    std::shared_ptr<V2Api> api = _s.api;
    const bool closed = co_await _s.deleteDialog(this, api);
    if (!self || !closed || !session) co_return;
    co_await session->changeAccount();
}

}  // namespace kelu
