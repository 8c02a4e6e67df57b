// RstSettingsPage: the restaurant's configuration as the cloud keeps it (general settings,
// areas and tables, kitchen stations, QR ordering, the LAN devices), online only. It loads
// GET /rst/setup, shows the five tabs (a side list from 840 px, a strip above the content below
// that) and the section of the chosen tab; the chosen tab lasts as long as the screen, across
// reloads. After a section's change the configuration is pulled to the hub and the setup data
// reloaded silently (a failed silent reload changes nothing). The floor-map editor of an area
// opens over the tabs on the screen's own page stack.
//
// The screen is a bare Page whose states sit beside the tabs: the running bar while GET
// /rst/setup runs (the bar's refresh disabled), and a failed read's words with a retry that
// reads again.
#pragma once

#include "features/rst_settings/rst_settings_deps.h"
#include "features/rst_settings/rst_settings_host.h"
#include "presentation/kit/page.h"

#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelu {

class PageStack;
class RstSettingsSection;

class RstSettingsPage : public Page {
    Q_OBJECT
public:
    static constexpr int kSideTabsFrom = 840;
    static constexpr int kContentMax = 1100;

    explicit RstSettingsPage(RstSettingsDeps deps, QWidget *parent = nullptr);

    int tab() const { return _tab; }
    void selectTab(int index);
    bool loading() const { return state() == State::loading; }
    std::shared_ptr<const nlohmann::ordered_json> setup() const { return _setup; }
    RstSettingsSection *section() const { return _section; }
    // The bar's refresh, which reads the setup again as the retry does.
    QToolButton *refreshButton() const { return _refresh; }
    // The failed read's view, its text and its retry.
    QWidget *failureView() const { return _failure; }
    QLabel *failureLabel() const { return _errorText; }
    QAbstractButton *retryButton() const { return _retry; }
    bool sideTabs() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> _reload();
    RstSettingsHost _host() const;
    void _showSection();
    void _placeTabs();

    RstSettingsDeps _deps;
    const RstSettingsStrings *_t;
    std::shared_ptr<const nlohmann::ordered_json> _setup;
    int _tab = 0;

    PageStack *_pages = nullptr;
    QToolButton *_refresh = nullptr;
    QListWidget *_side = nullptr;
    QTabBar *_strip = nullptr;
    QWidget *_failure = nullptr;
    QLabel *_errorText = nullptr;
    QAbstractButton *_retry = nullptr;
    QWidget *_sectionHolder = nullptr;
    RstSettingsSection *_section = nullptr;
};

// A back arrow for a settings screen's app bar: it runs `onBack`.
QToolButton *rstSettingsBackButton(QWidget *screen, std::function<void()> onBack);
// Closes the screen on the page stack that holds it.
void rstSettingsClose(QWidget *screen);

}  // namespace kelu
