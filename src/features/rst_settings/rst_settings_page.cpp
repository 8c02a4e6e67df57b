/*
 * Builds the settings screen: an app bar, two tab controls tied to one chosen index, and a states
 * area that shows progress, a failure or the chosen tab's section. A load stores the setup as a
 * shared constant object and then builds the section with a host made from it. Choosing another
 * tab replaces the section, while a silent reload keeps it and gives it a new host. The
 * constructor starts the first load as its last step, when the views and the loader are in place.
 */
#include "features/rst_settings/rst_settings_page.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_settings_section.h"
#include "features/rst_settings/rst_settings_tabs.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "data/network/api_exception.h"
#include "presentation/navigation/page_stack.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_top_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

using Json = nlohmann::ordered_json;

// The layout direction is read once, when the button is made; a later change of direction does not
// turn the arrow. `onBack` must not be empty, since it is called without a test, and the
// connection ends with the screen.
QToolButton *rstSettingsBackButton(QWidget *screen, std::function<void()> onBack) {
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("rstSettingsBack"));
    back->setAutoRaise(true);
    QPixmap arrow = rstIconPixmap(RstIcon::arrowBack, AppColor::white, 44);
    if (screen->isRightToLeft()) arrow = arrow.transformed(QTransform().scale(-1, 1));
    back->setIcon(QIcon(arrow));
    back->setIconSize(QSize(22, 22));
    back->setCursor(Qt::PointingHandCursor);
    QObject::connect(back, &QToolButton::clicked, screen, [onBack = std::move(onBack)] { onBack(); });
    return back;
}

// Called from the first page of the settings screen's own stack, this moves out to the surrounding
// stack and closes the whole screen; called from a page above it, such as the floor-map editor, it
// closes just that page.
void rstSettingsClose(QWidget *screen) {
    PageStack *stack = PageStack::around(screen);
    // The settings screen's own stack holds only its tabs: the screen itself leaves the floor's.
    if (stack && qobject_cast<RstSettingsPage *>(stack->parentWidget()) && stack->pageOf(screen) == stack->widget(0))
        stack = PageStack::around(stack);
    if (!stack) return;
    QWidget *page = stack->pageOf(screen);
    // The lowest page of a stack is never removed here, so the stack cannot become empty.
    if (!page || stack->indexOf(page) == 0) return;
    if (stack->top() == page) {
        stack->pop();
        return;
    }
    // A page below the top cannot be popped. removeWidget() neither hides nor deletes it, so both
    // are done here, the deletion deferred because the call may come from a button inside that
    // page.
    stack->removeWidget(page);
    page->hide();
    page->deleteLater();
    emit stack->topChanged();
}

namespace {

QToolButton *barIconButton(RstIcon icon, const QString &tip) {
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(rstIcon(icon, AppColor::white, 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

PageDecl settingsPageDecl() {
    PageDecl decl = PageDecl::bareNamed(QStringLiteral("rstSettingsScreen"));
    decl.loadFailedText = RstSettingsStrings::current()[QStringLiteral("load_failed")];
    return decl;
}

// The setup as GET /rst/setup gives it; a refusal or no answer is the failure with its text.
QCoro::Task<Json> readSetup(RstSettingsApi api, QString failedText) {
    // `api` is a parameter by value, so it lives in the coroutine's frame for as long as the call
    // it starts is waiting.
    const QString path = QStringLiteral("/rst/setup");
    const RstApiResult result = co_await api.get(path);
    if (!result.ok()) {
        // Status 0 stands for no reply and becomes an absent status rather than a number.
        const std::optional<int> status = result.status != 0 ? std::optional<int>(result.status) : std::nullopt;
        throw ApiException(result.error.value_or(failedText), status);
    }
    co_return result.map();
}

}  // namespace

RstSettingsPage::RstSettingsPage(RstSettingsDeps deps, QWidget *parent)
    : Page(settingsPageDecl(), std::nullopt, parent), _deps(std::move(deps)), _t(&RstSettingsStrings::current()) {
    const AppPalette &palette = AppColors::paletteOf(this);
    // The screen's own stack: the floor-map editor opens over the tabs inside it.
    _pages = new PageStack(this);
    top()->addWidget(_pages);
    auto *main = new QWidget;
    // The tabs are pushed first and so sit at index 0, which is how rstSettingsClose() tells them
    // from a page opened over them.
    _pages->push(main);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _refresh = barIconButton(RstIcon::replay, (*_t)[QStringLiteral("retry")]);
    _refresh->setObjectName(QStringLiteral("rstSettingsRefresh"));
    connect(_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    auto *bar = new RstAppBar((*_t)[QStringLiteral("title")], {_refresh});
    // The back button goes into the bar's own first row. If the first item there is not a box
    // layout, the bar stays without one.
    if (auto *row = qobject_cast<QBoxLayout *>(bar->layout()->itemAt(0)->layout())) {
        QPointer<QWidget> self = this;
        row->insertWidget(0, rstSettingsBackButton(this, [self] { if (self) rstSettingsClose(self); }), 0, Qt::AlignVCenter);
        row->setContentsMargins(AppSpace::xxs, 0, AppSpace::s, 0);
    }
    layout->addWidget(bar);

    _strip = new QTabBar(this);
    _strip->setObjectName(QStringLiteral("rstSettingsStrip"));
    _strip->setExpanding(false);
    _strip->setUsesScrollButtons(true);
    _strip->setDrawBase(false);
    _strip->setFixedHeight(48);
    layout->addWidget(_strip);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _side = new QListWidget(this);
    _side->setObjectName(QStringLiteral("rstSettingsTabs"));
    _side->setFixedWidth(230);
    _side->setFrameShape(QFrame::NoFrame);
    // Both controls are filled from the same list in the same loop, so one index means the same
    // tab in either and `_tab` serves both.
    for (const RstSettingsTab &tab : rstSettingsTabs()) {
        const QString label = (*_t)[QString::fromLatin1(tab.textKey)];
        _side->addItem(new QListWidgetItem(rstIcon(tab.icon, palette.accent, 22), label));
        // A tab bar reads a single & as a shortcut mark, so "A & B" is passed as "A && B". The
        // replacement works on a copy, as the side list has taken the plain label.
        _strip->addTab(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    // Connected after the filling, because a tab bar makes its first tab current and signals it.
    // Both controls report -1 when nothing is current, which is passed over.
    connect(_side, &QListWidget::currentRowChanged, this, [this](int row) { if (row >= 0) selectTab(row); });
    connect(_strip, &QTabBar::currentChanged, this, [this](int index) { if (index >= 0) selectTab(index); });
    row->addWidget(_side);

    PageStateViews views;
    auto *progress = new QProgressBar;
    // A range of 0 to 0 makes the bar run without a percentage.
    progress->setRange(0, 0);
    progress->setMaximumWidth(220);
    auto *progressPage = new QWidget;
    auto *progressLayout = new QVBoxLayout(progressPage);
    progressLayout->addStretch();
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);
    progressLayout->addStretch();
    views.loading = progressPage;

    auto *errorPage = new QWidget;
    errorPage->setObjectName(QStringLiteral("rstSettingsError"));
    auto *errorLayout = new QVBoxLayout(errorPage);
    errorLayout->addStretch();
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::cloudOff, palette.textSecondary, 56));
    icon->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(icon);
    _errorText = new QLabel;
    _errorText->setObjectName(QStringLiteral("rstSettingsErrorText"));
    _errorText->setAlignment(Qt::AlignCenter);
    _errorText->setWordWrap(true);
    AppStyle::setSize(_errorText, TextSize::subtitle);
    setRstInk(_errorText, palette.text);
    errorLayout->addWidget(_errorText);
    auto *retryButton = new QPushButton(rstIcon(RstIcon::replay, AppColor::white, 20), (*_t)[QStringLiteral("retry")]);
    retryButton->setObjectName(QStringLiteral("rstSettingsRetry"));
    connect(retryButton, &QPushButton::clicked, this, [this] { refresh(); });
    _retry = retryButton;
    errorLayout->addWidget(retryButton, 0, Qt::AlignCenter);
    errorLayout->addStretch();
    _failure = errorPage;
    views.error = errorPage;
    views.showError = [this](std::exception_ptr, const QString &text) { _errorText->setText(text); };
    setStateViews(std::move(views));

    _sectionHolder = new QWidget;
    auto *holderLayout = new QVBoxLayout(_sectionHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    setContent(_sectionHolder);

    // The states sit beside the tabs, under the bar.
    QWidget *states = takeStates();
    states->setMaximumWidth(kContentMax);
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(states, 1);
    row->addLayout(centre, 1);
    layout->addLayout(row, 1);

    _placeTabs();
    // The bar's refresh waits while the setup is read.
    connect(this, &Page::loadEnded, this, [this] { _refresh->setEnabled(true); });
    setLoader([this] {
        _refresh->setEnabled(false);
        const RstSettingsApi api(_deps.client, _deps.baseUrl, *_t);
        run(readSetup(api, (*_t)[QStringLiteral("load_failed")]), [this](Json setup) {
            // Each load makes a new constant object instead of changing the old one, so hosts
            // already handed out keep a consistent setup. It is stored before _showSection(),
            // which builds its host from it.
            _setup = std::make_shared<const Json>(std::move(setup));
            _showSection();
            return true;
        });
    });
    // The first load starts last, since it uses the loader, the state views and the section holder
    // set up above.
    refresh();
}

// A width of 840 shows the side list, 839 the strip.
bool RstSettingsPage::sideTabs() const { return width() >= kSideTabsFrom; }

void RstSettingsPage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    _placeTabs();
}

void RstSettingsPage::_placeTabs() {
    const bool side = sideTabs();
    _side->setVisible(side);
    _strip->setVisible(!side);
    // Both controls are silenced until the end of the method; otherwise setting the current entry
    // would call selectTab() again from their signals.
    const QSignalBlocker blockSide(_side);
    const QSignalBlocker blockStrip(_strip);
    _side->setCurrentRow(_tab);
    _strip->setCurrentIndex(_tab);
}

void RstSettingsPage::selectTab(int index) {
    const int count = int(rstSettingsTabs().size());
    if (index < 0 || index >= count) return;
    // Choosing the current tab again only restores the highlight, so the section and whatever it
    // holds stay as they are.
    if (index == _tab) {
        _placeTabs();
        return;
    }
    _tab = index;
    _placeTabs();
    // Before the setup is shown the choice is only remembered; the load's own _showSection() then
    // uses the new `_tab`.
    if (_setup && state() == State::content) _showSection();
}

RstSettingsHost RstSettingsPage::_host() const {
    RstSettingsHost host;
    host.deps = _deps;
    host.strings = _t;
    host.api = std::make_shared<RstSettingsApi>(_deps.client, _deps.baseUrl, *_t);
    host.setup = _setup;
    // A section may run this callback after the screen is gone, so it holds a QPointer and does
    // nothing once that is null.
    QPointer<RstSettingsPage> self = const_cast<RstSettingsPage *>(this);
    host.onReload = [self]() -> QCoro::Task<void> {
        if (!self) co_return;
        QCoro::Task<void> reloading = self->_reload();
        co_await std::move(reloading);
    };
    return host;
}

QCoro::Task<void> RstSettingsPage::_reload() {
    QPointer<RstSettingsPage> self = this;
    const RstSettingsApi api(_deps.client, _deps.baseUrl, *_t);
    const QString path = QStringLiteral("/rst/setup");
    const RstApiResult result = co_await api.get(path);
    // The page may have been destroyed during the wait, so `self` is tested before any member is
    // touched. A failed read leaves the setup and the section as they were.
    if (!self || !result.ok()) co_return;
    _setup = std::make_shared<const Json>(result.map());
    // The section is kept and given a host with the new setup, so a reload does not rebuild the
    // tab.
    if (_section) _section->setHost(_host());
}

void RstSettingsPage::_showSection() {
    // The old section is hidden at once because deleteLater() removes it only when control is back
    // in the event loop; without that, both would show in the holder for a moment.
    if (_section) {
        _section->hide();
        _section->deleteLater();
        _section = nullptr;
    }
    _section = rstMakeSettingsSection(_tab, _host(), _sectionHolder);
    _sectionHolder->layout()->addWidget(_section);
    _section->show();
}

}  // namespace kelu
