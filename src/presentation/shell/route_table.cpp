#include "presentation/shell/route_table.h"

#include "core/l10n/account_setup_texts.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/sign_in_texts.h"
#include "presentation/shell/message_page.h"
#include "presentation/shell/routes.h"
#include "presentation/shell/session_controller.h"
#include "presentation/shell/shell_texts.h"
#include "presentation/shell/splash_page.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

using Title = QString (*)();

// A screen that is not built yet: its name and the plain statement that it is not there. The
// sign-in stand-in also carries the expired notice of a forced sign-out.
RouteMatch notReady(Title title) {
    // The title is kept as a function and called when the page is built, so it comes in the
    // language current at that moment.
    return {RouteKind::notReady, [title](RouteContext &context) -> QWidget * {
                MessagePageContent content;
                content.title = title();
                content.body = ShellTexts::screenNotReady();
                const SessionState &state = context.session.state();
                if (state.status == SessionStatus::unauthenticated && state.expired) {
                    content.notice = SignInTexts::sessionExpiredBody();
                }
                auto *page = new MessagePage(std::move(content));
                page->setObjectName(QStringLiteral("notReady"));
                return page;
            }};
}

QString deviceTitle() { return ShellTexts::lanTerminal(); }
QString backOfficeTitle() { return ShellTexts::backOffice(); }

}  // namespace

RouteMatch matchRoute(const std::string &path) {
    if (path == Routes::splash) {
        return {RouteKind::splash, [](RouteContext &context) -> QWidget * {
                    return new SplashPage(context.session);
                }};
    }
    static const std::array<std::pair<std::string_view, Title>, 7> screens{{
        {Routes::setup, &AccountSetupTexts::accountSetupTitle},
        {Routes::login, &SignInTexts::loginTitle},
        {Routes::hub, &HomeTexts::servicesTitle},
        {Routes::pos, &HomeTexts::servicePos},
        {Routes::restaurant, &HomeTexts::serviceRestaurant},
        {Routes::device, &deviceTitle},
        {Routes::posSettings, &HomeTexts::settings},
    }};
    // Whole paths are compared, so a longer path that merely starts with a listed route goes on to
    // the tests below.
    for (const auto &[route, title] : screens) {
        if (path == route) return notReady(title);
    }
    // The back office's own routes land with its shell; until then every path under it
    // stands behind one page.
    if (path == "/erp" || path.rfind("/erp/", 0) == 0) return notReady(&backOfficeTitle);

    return {RouteKind::notFound, [](RouteContext &context) -> QWidget * {
                MessagePageContent content;
                content.title = ShellTexts::pageNotFound();
                content.actionText = HomeTexts::backToHub();
                // Copied out of the context, because the button may be pressed long after this
                // builder returned and the reference to the context ended.
                auto go = context.go;
                content.action = [go] { go(std::string(Routes::splash)); };
                auto *page = new MessagePage(std::move(content));
                page->setObjectName(QStringLiteral("notFound"));
                return page;
            }};
}
