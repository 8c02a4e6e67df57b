/*
 * Draws the settings screen as a whole from the controller's state and the page's own few choices:
 * selected section, developer options and width class. A change of any of these, or of theme or
 * language, does not edit widgets but queues one redraw, which builds a new body and swaps it into
 * the scroll area. User actions run as tasks on the page's launcher, and their results come back
 * as controller notices or short messages. The page can be embedded or opened in a window of its
 * own.
 */
#include "features/settings/settings_page.h"

#include "core/i18n/locale_controller.h"
#include "core/l10n/app_strings.h"
#include "core/theme/app_tokens.h"
#include "core/theme/theme_controller.h"
#include "core/theme/app_colors.h"
#include "core/theme/accent_on_tint.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/print_dialogs.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/page_stack.h"
#include "features/settings/printer_picker.h"
#include "features/settings/printer_section.h"
#include "features/settings/settings_sections.h"
#include "features/settings/settings_tiles.h"

#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Gives the order of the sections in both layouts, the navigation pane and the single column.
constexpr SettingsSection kSections[] = {SettingsSection::store, SettingsSection::printer, SettingsSection::sync,
                                         SettingsSection::appearance, SettingsSection::session};

// The test print's snackbar lasts as the till's messages do.
constexpr int kSnackMs = 2000;

}  // namespace

QString settingsSectionTitle(SettingsSection section) {
    switch (section) {
    case SettingsSection::store: return AppStrings::sectionStore();
    case SettingsSection::printer: return AppStrings::sectionPrinter();
    case SettingsSection::sync: return AppStrings::sectionSync();
    case SettingsSection::appearance: return AppStrings::sectionAppearance();
    case SettingsSection::session: return AppStrings::sectionSession();
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

SettingsPage::SettingsPage(SettingsControllerServices services, std::function<void()> back, QWidget *parent)
    : QWidget(parent), _tasks(new TaskLauncher(this, QStringLiteral("settings"))), _back(std::move(back)) {
    setObjectName(QStringLiteral("settingsScreen"));
    setProperty("rebuildsItself", true);
    // Connected before the services are moved into the controller, as the pointers are empty after
    // that. Either service may be absent.
    for (ObservableSignals *followed : {static_cast<ObservableSignals *>(services.theme.get()),
                                        static_cast<ObservableSignals *>(services.locale.get())})
        if (followed) connect(followed, &ObservableSignals::changed, this, &SettingsPage::_scheduleRebuild);
    _controller = std::make_unique<SettingsController>(std::move(services));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QFrame;
    bar->setProperty("role", QStringLiteral("appBar"));
    bar->setFixedHeight(56);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(AppSpace::m, 0, AppSpace::l, 0);
    // Without a way back there is no button, and _rebuild() allows for that when it looks the
    // button up.
    if (_back) {
        auto *backButton = new QPushButton(QStringLiteral("←"));
        backButton->setLayoutDirection(Qt::LeftToRight);
        backButton->setObjectName(QStringLiteral("settingsBack"));
        backButton->setProperty("role", QStringLiteral("text"));
        // Over another page it goes back to it as a person does (asked first); else `back`.
        connect(backButton, &QPushButton::clicked, this, [this] {
            PageStack *stack = PageStack::around(this);
            if (stack && stack->canPop() && stack->top() == stack->pageOf(this)) return stack->popAsking();
            _back();
        });
        barRow->addWidget(backButton);
    }
    _title = new QLabel(AppStrings::settings());
    _title->setProperty("role", QStringLiteral("appBarTitle"));
    barRow->addWidget(_title, 1);
    outer->addWidget(bar);

    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    outer->addWidget(_scroll, 1);

    // Connected before the load starts, so that the notices of the load cause redraws.
    connect(_controller.get(), &SettingsController::changed, this, &SettingsPage::_scheduleRebuild);
    // The page has not been laid out yet, so this is a first guess that resizeEvent() corrects.
    _wide = isWide(size());
    // Drawn directly, so the page has a body from the start. Title and scroll area must exist by
    // now.
    _rebuild();
    // load() handles an ApiException by itself; what arrives in this error handler is any other
    // failure.
    _tasks->start(_controller->load(), [] {}, [this](std::exception_ptr error) {
        showError(this, TaskLauncher::messageOf(error, AppStrings::genericError()));
    });
}

SettingsPage::~SettingsPage() = default;

// Only queues the redraw, because the call comes from a navigation button that the redraw will
// replace.
void SettingsPage::select(SettingsSection section) {
    _selected = section;
    _scheduleRebuild();
}

void SettingsPage::toggleDevOptions() {
    _devOptions = !_devOptions;
    _scheduleRebuild();
}

void SettingsPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const bool wide = isWide(event->size());
    // Only crossing the boundary between narrow and wide changes the layout; other resizing is
    // left to Qt.
    if (wide != _wide) {
        _wide = wide;
        _scheduleRebuild();
    }
}

// Widgets that report a change are never deleted inside their own signal: the redraw runs once
// the event loop is back, and several notices in a row give one redraw.
void SettingsPage::_scheduleRebuild() {
    if (_rebuildQueued) return;
    _rebuildQueued = true;
    // With the page as context object, Qt drops the call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so that a change announced during the redraw queues another one
        // instead of being lost.
        _rebuildQueued = false;
        _rebuild();
    });
}

// Builds one section's widget and gives it the callbacks it needs. The callbacks hold the page
// through a QPointer, since tasks and widgets may call them after it is gone.
QWidget *SettingsPage::_section(SettingsSection section) {
    SettingsController &c = *_controller;
    QPointer<SettingsPage> self(this);
    // Lets a section start a controller task without knowing the launcher; a failure is shown as
    // an error on the page.
    const SettingsRun run = [self](QCoro::Task<void> task) {
        if (!self) return;
        self->_tasks->start(std::move(task), [] {}, [self](std::exception_ptr error) {
            if (self) showError(self, TaskLauncher::messageOf(error, AppStrings::genericError()));
        });
    };
    switch (section) {
    case SettingsSection::store: return storeSection(c);
    case SettingsSection::printer: {
        PrinterSectionActions actions;
        actions.run = run;
        actions.devOptions = _devOptions;
        actions.pickPrinter = [self] {
            if (self) self->_tasks->start(self->pickPrinter(), [] {});
        };
        actions.testPrint = [self] {
            if (self) self->runTestPrint();
        };
        actions.toggleDevOptions = [self] {
            if (self) self->toggleDevOptions();
        };
        return printerSection(c, actions);
    }
    case SettingsSection::sync: return syncSection(c, run);
    case SettingsSection::appearance: return appearanceSection(c, run);
    case SettingsSection::session: return sessionSection(c);
    }
    // An empty widget rather than null, because the callers add the result to a layout unchecked.
    return new QWidget;
}

QWidget *SettingsPage::_navPane() {
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("settingsNav"));
    pane->setFixedWidth(kNavWidth);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(AppSpace::m, AppSpace::l, AppSpace::m, AppSpace::l);
    layout->setSpacing(AppSpace::xxs);
    for (SettingsSection section : kSections) {
        // "&" would be read as a shortcut mark.
        auto *item = new QPushButton(settingsSectionTitle(section).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setObjectName(QStringLiteral("navItem%1").arg(int(section)));
        const bool selected = section == _selected;
        // A click on the selected item would toggle its check mark off. select() queues a redraw
        // even for the same section, and the new button gets its mark from the selection again.
        item->setCheckable(true);
        item->setChecked(selected);
        item->setProperty("role", QStringLiteral("settingsNav"));
        item->setProperty("selected", selected);
        connect(item, &QPushButton::clicked, this, [this, section] { select(section); });
        layout->addWidget(item);
    }
    layout->addStretch(1);
    return pane;
}

// Builds the new body completely before the old one is taken out. Must not be called from inside a
// signal of a widget in the body; _scheduleRebuild() is the way for that.
void SettingsPage::_rebuild() {
    // The texts follow the language in force at each drawing.
    _title->setText(AppStrings::settings());
    if (auto *back = findChild<QPushButton *>(QStringLiteral("settingsBack"))) {
        // The arrow points towards the side where reading starts.
        back->setText(QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
    }
    // Kept so that a redraw does not throw the reader back to the top.
    const int scrolled = _scroll->verticalScrollBar()->value();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    if (_wide) {
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(_navPane(), 0, Qt::AlignTop);
        auto *divider = new QFrame;
        divider->setProperty("role", QStringLiteral("divider"));
        divider->setFixedWidth(1);
        divider->setMaximumHeight(QWIDGETSIZE_MAX);
        row->addWidget(divider);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("settingsContent"));
        content->setMaximumWidth(kContentMaxWidth);
        auto *list = new QVBoxLayout(content);
        list->setContentsMargins(AppSpace::xl, AppSpace::l, AppSpace::xl, AppSpace::xxl);
        list->setSpacing(AppSpace::l);
        if (_controller->showFallback()) list->addWidget(new FallbackBanner);
        list->addWidget(_section(_selected));
        list->addStretch(1);
        // Centred by the spacers around it (an alignment would give it its hinted width, which
        // wrapping texts misjudge).
        row->addStretch(1);
        // The stretches 1, 20 and 1 offer the content about 20 parts in 22 of the free width; once
        // its maximum width is reached, the spacers share the rest.
        row->addWidget(content, 20);
        row->addStretch(1);
    } else {
        auto *list = new QVBoxLayout(body);
        list->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::xxl);
        list->setSpacing(AppSpace::xl);
        if (_controller->showFallback()) list->addWidget(new FallbackBanner);
        for (SettingsSection section : kSections) list->addWidget(_section(section));
        list->addStretch(1);
    }
    // Taken out first because QScrollArea::setWidget() deletes the widget it replaces at once,
    // while the old body should go only when control is back in the event loop.
    QWidget *old = _scroll->takeWidget();
    _scroll->setWidget(body);
    if (old) old->deleteLater();
    _body = body;
    // The scroll bar limits the value to its own range, so a shorter body simply ends up less far
    // down.
    _scroll->verticalScrollBar()->setValue(scrolled);
    ++_rebuilds;
    // Sent last, when the new body is in place.
    emit rebuilt();
}

QCoro::Task<void> SettingsPage::pickPrinter() {
    QPointer<SettingsPage> self(this);
    // The picker works on this page's controller, so a printer chosen there changes the same
    // preferences the page shows.
    auto *picker = new PrinterPicker(*_controller, this);
    co_await runModal(picker);
    // Redrawn after closing whatever the outcome, provided the page still exists.
    if (self) _scheduleRebuild();
}

void SettingsPage::runTestPrint() {
    QPointer<SettingsPage> self(this);
    SettingsController *c = _controller.get();
    std::function<QCoro::Task<std::optional<QString>>()> action = [c] { return c->testPrint(); };
    _tasks->start(withPrintingDialog<std::optional<QString>>(this, std::move(action)),
                  [self](std::optional<QString> failure) {
                      if (!self) return;
                      // The optional carries the failure's text, so an empty one means the page
                      // was printed.
                      if (failure) {
                          showSnack(self, SnackKind::error, *failure, kSnackMs);
                      } else {
                          showSnack(self, SnackKind::success, AppStrings::testPrintSuccess(), kSnackMs);
                      }
                  });
}

QCoro::Task<void> openSettingsPage(QWidget *context, SettingsControllerServices services) {
    // The window flag makes the dialog a top-level window even though it has a parent.
    auto *page = new QDialog(context, Qt::Window);
    page->setObjectName(QStringLiteral("settingsPage"));
    page->setWindowTitle(AppStrings::settings());
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callback is stored in the page inside this dialog, so it watches the dialog instead of
    // relying on its lifetime. Passing a callback also makes the back button appear.
    QPointer<QDialog> closing(page);
    layout->addWidget(new SettingsPage(std::move(services), [closing] {
        if (closing) closing->accept();
    }));
    // Opens as large as the window it came from; without a context Qt chooses the size.
    if (context) page->resize(context->window()->size());
    // The task finishes only when the dialog has been closed, so a caller can wait for that.
    co_await runModal(page);
}

}  // namespace kelu
