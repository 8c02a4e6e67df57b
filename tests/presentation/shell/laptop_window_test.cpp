// Every back-office page and the till in a 1024 × 600 window, as an owner meets them on a small
// laptop: the program signed in as an owner who may open every page, over the demo tenant with
// its back office, each route of the page registry opened in turn. The window keeps its size,
// the page fits it without scrolling as a whole (only its content scrolls), its primary actions
// and a snackbar lie inside the window, and every text reads. Arabic and English, light and dark,
// each a case of its own; a picture of each page under build/screens/laptop.
#include "owner_program_fixture.h"

#include "../erp/program_back_office.h"

#include "support/pump_until.h"
#include "support/text_contrast.h"

#include "core/i18n/locale_controller.h"
#include "core/models/theme_mode.h"
#include "core/theme/theme_controller.h"
#include "presentation/erp/erp_shell.h"
#include "presentation/kit/gate_view.h"
#include "presentation/gates/pos_gate.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/page.h"
#include "presentation/kit/snackbar.h"
#include "features/till/order_action_bar.h"
#include "features/till/pos_top_bar.h"
#include "features/till/sale_page.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace kelu {

namespace {

constexpr QSize kLaptop(1024, 600);
constexpr int kTallForReading = 2400;

// The id a ":id" route opens: the first record of the store's collection named like the
// segment before it ("invoices" in "/erp/invoices/:id" is "sales-invoices"), else 1.
std::string idFor(ErpStore &store, const std::string &pattern) {
    const std::size_t at = pattern.find("/:id");
    const std::size_t from = pattern.rfind('/', at - 1);
    const std::string segment = pattern.substr(from + 1, at - from - 1);
    for (auto &[name, records] : store.records) {
        const bool named = name == segment || (name.size() > segment.size() &&
                                                name.compare(name.size() - segment.size(), segment.size(), segment) == 0);
        if (named && !records.empty()) return std::to_string(asInt(jsonField(records.front(), "id")));
    }
    return "1";
}

std::string locationOf(ErpStore &store, const std::string &pattern) {
    std::string location = pattern;
    const std::size_t at = location.find(":id");
    if (at != std::string::npos) location.replace(at, 3, idFor(store, pattern));
    return location;
}

// Where a widget lies in its window, cut by every scroll area's viewport around it: what of it
// shows without scrolling.
QRect shownPart(const QWidget *widget) {
    QRect shown(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up)) {
            const QWidget *view = area->viewport();
            shown &= QRect(view->mapTo(view->window(), QPoint(0, 0)), view->size());
        }
    }
    return shown;
}

// The actions a page is there for: a form's save and post, a list's create.
std::vector<QPushButton *> primaryActions(QWidget *root) {
    std::vector<QPushButton *> out;
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(root)) continue;
        const QString name = button->objectName();
        if (qobject_cast<SubmitButton *>(button) || name == QLatin1String("createAction") ||
            name == QLatin1String("saveButton")) {
            out.push_back(button);
        }
    }
    return out;
}

using Variant = std::tuple<AppLanguage::Value, bool>;

class LaptopWindowTest : public OwnerProgramFixture, public ::testing::WithParamInterface<Variant> {
protected:
    void SetUp() override {
        OwnerProgramFixture::SetUp();
        start();
        const auto [language, dark] = GetParam();
        finish(shell->services().localeController->setLanguage(AppLanguage(language)));
        finish(shell->services().themeController->setMode(dark ? ThemeMode::Dark : ThemeMode::Light));
        shell->window().resize(kLaptop);
        folder = QStringLiteral(KELU_BUILD_DIR "/screens/laptop");
        QDir().mkpath(folder);
        ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    }

    // What must hold of the page shown: each failure names the location.
    void check(const std::string &location, QWidget *primary = nullptr) {
        KeluApp &window = shell->window();
        const QRect inside(QPoint(0, 0), kLaptop);
        EXPECT_EQ(window.size(), kLaptop) << location;
        EXPECT_LE(window.minimumSize().height(), kLaptop.height()) << location;
        EXPECT_LE(window.minimumSize().width(), kLaptop.width()) << location;
        if (auto *frame = qobject_cast<ErpShell *>(window.stack().top())) {
            // Only the page's content scrolls, never the page with its actions.
            EXPECT_EQ(frame->pageScroll()->verticalScrollBar()->maximum(), 0)
                << location << ": the page needs " << frame->page()->minimumSizeHint().height() << " px";
            expectNamed(frame->leadingButton(), location);
            expectNamed(frame->backButton(), location);
        }
        std::vector<QPushButton *> actions = primaryActions(&window);
        if (primary) actions.push_back(static_cast<QPushButton *>(primary));
        for (QPushButton *action : actions) {
            const QRect shown = shownPart(action);
            EXPECT_EQ(shown, QRect(action->mapTo(&window, QPoint(0, 0)), action->size()))
                << location << ": " << action->objectName().toStdString() << " \"" << action->text().toStdString()
                << "\" is not wholly in view";
            EXPECT_TRUE(inside.contains(shown)) << location << ": " << action->objectName().toStdString();
        }
        QWidget *top = window.stack().top();
        showInfo(top, QStringLiteral("laptop window"));
        Snackbar *snack = Snackbar::showingOn(top);
        ASSERT_NE(snack, nullptr) << location;
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
        const QRect snackRect(snack->mapTo(snack->window(), QPoint(0, 0)), snack->size());
        EXPECT_EQ(snack->window(), &window) << location;
        EXPECT_TRUE(inside.contains(snackRect)) << location << ": the snackbar lies at " << snackRect.y();
        snack->hide();
        window.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, pictureName(location), variantName()));
        // The texts are read in a window tall enough to show the content below the fold too (the
        // check compares what reaches the screen); the colours do not depend on the height.
        window.resize(kLaptop.width(), kTallForReading);
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
        for (const std::string &line : unreadableTexts(&window)) ADD_FAILURE() << location << ": " << line;
        window.resize(kLaptop);
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
    }

    // A button of the top bar that shows an icon: a person hears and sees what it does.
    static void expectNamed(const QAbstractButton *button, const std::string &location) {
        EXPECT_FALSE(button->accessibleName().isEmpty()) << location << ": " << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << location << ": " << button->objectName().toStdString();
    }

    static QString pictureName(const std::string &location) {
        QString name = QString::fromStdString(location).mid(1);
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        name.replace(QLatin1Char('?'), QLatin1Char('_'));
        name.replace(QLatin1Char('='), QLatin1Char('_'));
        return name;
    }
    QString variantName() const {
        const auto [language, dark] = GetParam();
        return AppLanguage(language).code() + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
    }

    QString folder;
};

}  // namespace

TEST_P(LaptopWindowTest, EveryBackOfficePageFitsAndReads) {
    int opened = 0;
    for (const ErpRouteRow &row : programBackOffice().routes()) {
        if (!row.screen || !*row.screen) continue;  // a redirect shows no page of its own
        const std::string location = locationOf(*store, row.pattern);
        SCOPED_TRACE(location);
        open(location);
        // The owner may open every page: none is turned away to another.
        EXPECT_EQ(Routes::pathOf(shell->router().location()), Routes::pathOf(location));
        check(location);
        ++opened;
    }
    EXPECT_GT(opened, 10);
}

TEST_P(LaptopWindowTest, TheTillFitsAndReads) {
    open("/pos");
    auto *gate = qobject_cast<PosGate *>(shell->window().stack().top());
    ASSERT_NE(gate, nullptr) << shell->router().location();
    ASSERT_TRUE(pumpUntil([&] { return gate->view()->readyPage() != nullptr; }));
    auto *till = qobject_cast<SalePage *>(gate->view()->readyPage());
    ASSERT_NE(till, nullptr);
    // The till downloads its catalog as it first opens, then shows it.
    ASSERT_TRUE(pumpUntil([&] { return till->gridLoads() > 1; }));
    for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
    for (const QToolButton *button : till->topBar()->findChildren<QToolButton *>()) {
        if (button->isVisibleTo(till)) expectNamed(button, "/pos");
    }
    check("/pos", till->orderActions()->primaryButton());
}

// The sign-in screen, with its links ("Change", "Forgot password?", the pairing link).
TEST_P(LaptopWindowTest, TheSignInScreenFitsAndReads) {
    finish(shell->session().logout());
    ASSERT_TRUE(waitForRoute("/login")) << shell->router().location();
    for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
    check("/login");
}

std::string variantTitle(const ::testing::TestParamInfo<Variant> &info) {
    const AppLanguage::Value language = std::get<0>(info.param);
    return std::string(language == AppLanguage::ar ? "ar" : "en") + (std::get<1>(info.param) ? "Dark" : "Light");
}

INSTANTIATE_TEST_SUITE_P(Languages, LaptopWindowTest,
                         ::testing::Combine(::testing::Values(AppLanguage::ar, AppLanguage::en), ::testing::Bool()),
                         variantTitle);

}  // namespace kelu

namespace kelu {

// The program's window opens at its usual size, but never larger than the screen's free area:
// on a 1024 x 600 till (here the offscreen screen, smaller still) it fits the screen.
TEST(KeluAppStartSize, TheUsualSizeBoundedByTheScreen) {
    EXPECT_EQ(KeluApp::startSize(nullptr), QSize(1100, 720));
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize free = screen->availableGeometry().size();
    const QSize size = KeluApp::startSize(screen);
    EXPECT_EQ(size, QSize(1100, 720).boundedTo(free));
    EXPECT_LE(size.width(), free.width());
    EXPECT_LE(size.height(), free.height());
}

}  // namespace kelu
