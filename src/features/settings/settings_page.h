// SettingsPage: the till's own settings: the store's data (read-only), the receipt printer,
// sync and local data, appearance and language, and the session. All logic sits in its
// SettingsController, which it makes when it is built and starts loading at once; the screen
// redraws on every notice of the controller, and when the app's language or theme changes: it
// follows them itself (property "rebuildsItself"), so a switch made on it keeps it open with its
// controller, whose change then reaches the server.
//
// At least 720 wide and wider than high it shows a navigation pane of the five sections beside
// the selected one; otherwise one list of all five. The selection survives layout changes.
#pragma once

#include "features/settings/settings_controller.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace kelu {

class TaskLauncher;

enum class SettingsSection { store, printer, sync, appearance, session };

QString settingsSectionTitle(SettingsSection section);

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideMinWidth = 720;
    static constexpr int kNavWidth = 280;
    static constexpr int kContentMaxWidth = 720;

    // With `withBack` the screen wears a back button that goes back the way the screen was
    // opened: out of the window of its own it was opened in (the till's), else to the page it lies
    // over in its page stack (asked first, as a person goes back), else to the hub through `go`.
    SettingsPage(SettingsControllerServices services, bool withBack = false,
                   std::function<void(const std::string &)> go = {}, QWidget *parent = nullptr);
    ~SettingsPage() override;

    static bool isWide(QSize size) { return size.width() >= kWideMinWidth && size.width() > size.height(); }

    SettingsController &controller() const { return *_controller; }
    TaskLauncher &tasks() const { return *_tasks; }
    bool wide() const { return _wide; }
    SettingsSection selected() const { return _selected; }
    void select(SettingsSection section);
    // The content drawn last (the widgets of the previous drawing are on their way out).
    QWidget *content() const { return _body; }
    // How often the content was drawn anew (tests wait for it).
    int rebuilds() const { return _rebuilds; }
    bool devOptions() const { return _devOptions; }
    void toggleDevOptions();
    // Opens the printer picker (modal) and waits until it closes.
    QCoro::Task<void> pickPrinter();
    // Runs the test print behind the printing dialog, then tells the outcome in a snackbar.
    void runTestPrint();

signals:
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _scheduleRebuild();
    void _rebuild();
    QWidget *_section(SettingsSection section);
    QWidget *_navPane();

    std::unique_ptr<SettingsController> _controller;
    TaskLauncher *_tasks;
    std::function<void(const std::string &)> _go;
    QLabel *_title = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_body = nullptr;
    bool _wide = false;
    bool _rebuildQueued = false;
    bool _devOptions = false;
    SettingsSection _selected = SettingsSection::store;
    int _rebuilds = 0;
};

// The screen as a page of its own above `context`, for the till's settings action; completes when
// the page is closed (its back button or the window's close).
QCoro::Task<void> openSettingsPage(QWidget *context, SettingsControllerServices services);

}  // namespace kelu
