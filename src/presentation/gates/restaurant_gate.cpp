/*
 * Runs the restaurant's opening and shows the page or error it leads to. A missing opening, a
 * thrown error and a returned result all end in showOpening(), so the choice of view is made in
 * one place. _home, fixed at construction, decides whether the user is offered the hub or may only
 * quit.
 */
#include "presentation/gates/restaurant_gate.h"

#include "core/l10n/app_strings.h"
#include "core/session/app_session.h"
#include "core/l10n/connection_texts.h"
#include "presentation/kit/gate_view.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/routes.h"

#include <QVBoxLayout>

namespace kelu {

namespace {

void fill(QWidget *page, GateView *view) {
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

}  // namespace

RestaurantGate::RestaurantGate(const AppSession *session, RestaurantGateActions actions, QWidget *parent)
    : QWidget(parent), _home(isHome(session)), _actions(std::move(actions)),
      _view(new GateView(AppStrings::restaurantPreparing())),
      _launcher(new TaskLauncher(this, QStringLiteral("restaurant open"))) {
    setObjectName(QStringLiteral("restaurantGate"));
    fill(this, _view);
    connect(_view, &GateView::retryRequested, this, &RestaurantGate::open);
    open();
}

// A session with the restaurant and one further service has two services, so it is not home and
// keeps the way to the hub. A null session is not home either.
bool RestaurantGate::isHome(const AppSession *session) {
    return session && session->opensRestaurant() && session->services.size() == 1;
}

void RestaurantGate::open() {
    if (!_actions.open) {
        // A program built without the restaurant: a failure like any other opening's.
        RestaurantOpening failed;
        failed.kind = RestaurantOpening::Kind::error;
        failed.error = ConnectionTexts::genericError();
        showOpening(failed);
        return;
    }
    _view->showPreparing();
    _launcher->start(
        _actions.open(), [this](const RestaurantOpening &opening) { showOpening(opening); },
        [this](std::exception_ptr error) {
            RestaurantOpening failed;
            failed.kind = RestaurantOpening::Kind::error;
            failed.error = TaskLauncher::messageOf(error, ConnectionTexts::genericError());
            showOpening(failed);
        });
}

void RestaurantGate::showOpening(const RestaurantOpening &opening) {
    if (opening.kind != RestaurantOpening::Kind::error) {
        // The factory may return null; the view then stays as it is, still preparing.
        QWidget *page = _actions.page ? _actions.page(opening.kind) : nullptr;
        if (page) _view->showReady(page);
        return;
    }
    // No way home for a user whose whole program is the restaurant.
    QString exitText;
    std::function<void()> exit;
    // For a home user both the text and the action stay empty.
    if (!_home) {
        exitText = AppStrings::backToHub();
        exit = [this] {
            if (_actions.go) _actions.go(std::string(Routes::hub));
        };
    }
    _view->showError(opening.error, opening.detail, exitText, exit);
}

void RestaurantGate::back() {
    if (_home) {
        if (_actions.quit) _actions.quit();
    } else if (_actions.go) {
        _actions.go(std::string(Routes::hub));
    }
}

}  // namespace kelu
