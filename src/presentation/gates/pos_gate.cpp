/*
 * Opens the POS session as soon as the gate is built and switches one GateView between preparing,
 * till and error. The view's retry signal leads back to open(), so the first attempt and later
 * ones take the same path. _multi, fixed at construction, decides both the exit offered on the
 * error view and what back() does.
 */
#include "presentation/gates/pos_gate.h"

#include "core/l10n/app_strings.h"
#include "core/session/app_session.h"
#include "data/services/auth_service.h"
#include "presentation/kit/gate_view.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/routes.h"

#include <QDebug>
#include <QVBoxLayout>

namespace kelu {

namespace {

// An exception_ptr cannot be inspected directly, so it is rethrown to reach what(); anything not
// derived from std::exception gets a fixed text.
QString whatOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

// The session pointer is only read here, for the two flags, and is not kept.
PosGate::PosGate(AuthService &auth, const AppSession *session, PosGateActions actions, QWidget *parent)
    : QWidget(parent), _auth(auth), _multi(multi(session)),
      _inventory(session && session->hasFeature("inventory")), _actions(std::move(actions)),
      _view(new GateView(AppStrings::posPreparing())),
      _launcher(new TaskLauncher(this, QStringLiteral("pos open"))) {
    setObjectName(QStringLiteral("posGate"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_view);
    connect(_view, &GateView::retryRequested, this, &PosGate::open);
    open();
}

// A single service still counts as more when the restaurant is available; a null session gives
// false.
bool PosGate::multi(const AppSession *session) {
    return session && (session->services.size() > 1 || session->canRestaurant());
}

void PosGate::open() {
    _view->showPreparing();
    _launcher->start(
        _auth.openPos(),
        [this](const Cashier &) {
            // Set only on success, so inventoryEnabled() stays false until the till has opened
            // once.
            _inventoryEnabled = _inventory;
            QWidget *till = _actions.till ? _actions.till() : new QWidget;
            _view->showReady(till);
        },
        [this](std::exception_ptr error) {
            QString exitText = _multi ? AppStrings::backToHub() : AppStrings::logout();
            std::function<void()> exit;
            if (_multi) {
                exit = [this] {
                    if (_actions.go) _actions.go(std::string(Routes::hub));
                };
            } else {
                exit = [this] {
                    if (_actions.logout) _actions.logout();
                };
            }
            if (TaskLauncher::isApiError(error)) {
                // The server's refusal, already in the user's language.
                _view->showError(TaskLauncher::messageOf(error, QString()), QString(), exitText, exit);
                return;
            }
            // Other failures get a general message, with the technical text logged and passed on
            // as detail.
            const QString what = whatOf(error);
            qDebug().noquote() << QStringLiteral("[pos_gate] فشل الفتح: ") + what;
            _view->showError(AppStrings::genericError(), gateDetail(what), exitText, exit);
        },
        QStringLiteral("open"));
}

void PosGate::leaveToHub() {
    // The release is the server's business; the user goes home at once.
    auto *releaser = new TaskLauncher(window(), QStringLiteral("pos release"));
    releaser->start(_auth.releasePos(), [releaser] { releaser->deleteLater(); });
    if (_actions.go) _actions.go(std::string(Routes::hub));
}

void PosGate::back() {
    if (_multi) {
        leaveToHub();
    } else if (_actions.quit) {
        _actions.quit();
    }
}

}  // namespace kelu
