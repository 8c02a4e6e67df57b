/*
 * Builds widget trees from what the controller holds at the moment of the call. State flows one
 * way, from the controller's getters into tiles; a person's actions flow back as controller
 * operations handed to `run`, which is why the two purely displaying sections take no `run`. No
 * function here listens to the controller, so a finished operation shows up when the section is
 * built again. Each section is returned without a parent: the caller has to put it into a layout
 * or delete it.
 */
#include "features/settings/settings_sections.h"

#include "core/i18n/app_language.h"
#include "core/l10n/app_strings.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "core/models/cashier.h"
#include "core/services/storage_service.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "data/services/auth_service.h"
#include "data/services/sync_controller.h"
#include "features/settings/settings_controller.h"
#include "features/settings/settings_tiles.h"
#include "presentation/navigation/busy_spinner.h"
#include "core/i18n/bidi_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// fromStdString reads the bytes as UTF-8, so the models' strings must be UTF-8 for non-Latin names
// to come out right.
QString text(const std::string &value) { return QString::fromStdString(value); }

// A left-to-right run inside a text of either direction.

QWidget *column(const std::vector<QWidget *> &parts) {
    // Adding a part to the layout makes the holder its parent, so deleting the returned widget
    // deletes all parts with it.
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::s);
    for (QWidget *part : parts) layout->addWidget(part);
    return holder;
}

// The name goes to the box and, with "Text" appended, to its label: "syncError" gives "syncError"
// and "syncErrorText", so both can be looked up separately.
QWidget *errorBox(const QString &message, const QString &name) {
    auto *box = new QFrame;
    box->setObjectName(name);
    box->setProperty("role", "errorBox");
    auto *row = new QVBoxLayout(box);
    row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
    auto *label = new QLabel(message);
    label->setObjectName(name + QStringLiteral("Text"));
    label->setWordWrap(true);
    row->addWidget(label);
    return box;
}

}  // namespace

QString taxRateText(const StoreConfig &config) {
    const std::optional<double> rate = config.taxRateValue();
    if (!rate) return {};
    // Format 'g' drops trailing zeros, so 16.0 reads "16" and 7.5 stays "7.5"; 15 significant
    // digits hide binary rounding noise, so 0.1 + 0.2 would read "0.3".
    return QString::number(*rate, 'g', 15) + QLatin1Char('%');
}

// ---- store ----------------------------------------------------------------------------------

QWidget *storeSection(SettingsController &controller) {
    const std::optional<StoreConfig> &config = controller.storeConfig();
    // The bar stands in for the card only while there is nothing to show; a reload with a config
    // already present keeps the old values on screen.
    if (controller.state() == LoadState::loading && !config) {
        auto *busy = new QProgressBar;
        busy->setObjectName(QStringLiteral("storeLoading"));
        // An empty range (0 to 0) makes QProgressBar run as a busy indicator without a percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setMaximumHeight(4);
        return busy;
    }
    // A default StoreConfig only gives the rows something to read from. `known` decides whether
    // its fields are shown, so that defaults never pass for the store's data; without a config
    // each row gets an empty string, which the tile draws as a dash.
    const StoreConfig shown = config.value_or(StoreConfig{});
    const bool known = config.has_value();
    std::vector<QWidget *> rows = {
        new SettingsReadOnlyTile(AppStrings::storeName(), known ? text(shown.companyName) : QString(), false),
        new SettingsReadOnlyTile(AppStrings::vatNumber(), known ? text(shown.vatNumber) : QString(), true),
        new SettingsReadOnlyTile(AppStrings::vatRate(), known ? taxRateText(shown) : QString(), true),
        new SettingsReadOnlyTile(AppStrings::currency(), known ? text(shown.currencyDisplay()) : QString(), true),
    };
    auto *card = new SettingsCard(AppStrings::sectionStore() + QStringLiteral(" · ") + AppStrings::readOnlyHint(), rows);
    card->setObjectName(QStringLiteral("storeSection"));
    return card;
}

// ---- sync -----------------------------------------------------------------------------------

QWidget *syncSection(SettingsController &controller, const SettingsRun &run) {
    // The handlers below outlive this call and keep the pointer, so the controller must live as
    // long as the widgets can still be clicked.
    SettingsController *c = &controller;
    const SyncStatus &status = controller.syncStatus();

    // While a sync runs the label stays empty to make room for the spinner, and the button is
    // disabled so that it can't start a second run.
    auto *syncButton = new QPushButton(controller.syncing() ? QString() : AppStrings::syncNow());
    syncButton->setObjectName(QStringLiteral("syncNowButton"));
    syncButton->setEnabled(!controller.syncing());
    if (controller.syncing()) {
        // A small spinner in place of the label while the run lasts.
        syncButton->setMinimumWidth(96);
        auto *inside = new QHBoxLayout(syncButton);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(new BusySpinner(18, nullptr, QColor(Qt::white)), 0, Qt::AlignCenter);
    }
    // The button is also the connection's context object, so the handler goes away with it at the
    // next redraw.
    QObject::connect(syncButton, &QPushButton::clicked, syncButton, [c, run] { run(c->syncNow()); });

    // Stored as ISO-8601 in UTC; shown in local time as every display date-time.
    const QDateTime lastAt = status.lastSyncAt ? QDateTime::fromString(*status.lastSyncAt, Qt::ISODateWithMs) : QDateTime();
    // Three cases: a time that parses is converted to local time (09:30 UTC is 12:30 at UTC+3), a
    // stored text that doesn't parse is shown as it stands, and no stored value reads as never
    // synced.
    const QString last = lastAt.isValid() ? Fmt::dateTime(lastAt.toLocalTime())
                         : status.lastSyncAt ? *status.lastSyncAt
                                             : AppStrings::neverSynced();
    std::vector<QWidget *> rows = {
        new SettingsSwitchTile(AppStrings::autoSync(), controller.device().autoSync,
                               [c, run](bool on) { run(c->setAutoSync(on)); }),
        new SettingsTile(AppStrings::syncNow(), AppStrings::lastSync() + QStringLiteral(": ") + leftToRightIsolated(last), syncButton),
        new SettingsTile(AppStrings::pendingInvoices(), {}, new CountBadge(status.pendingInvoices)),
        new SettingsTile(AppStrings::storedPromotions(), {}, new CountBadge(controller.promotionsCount())),
        new SettingsTile(AppStrings::storedTemplates(), {}, new CountBadge(controller.templatesCount())),
    };
    // The order of `parts` is the order on screen: the card, then the catalog progress and the
    // error if there are any, and the hint last.
    std::vector<QWidget *> parts = {new SettingsCard(AppStrings::sectionSync(), rows)};

    // The controller may have no SyncController, so the pointer is tested before busy() is asked.
    if (SyncController *sync = controller.sync(); sync && sync->busy()) {
        const SyncProgress &progress = sync->progress();
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("catalogProgress"));
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(AppSpace::xxs, 0, AppSpace::xxs, 0);
        QString label = AppStrings::catalogSyncing();
        auto *bar = new QProgressBar;
        bar->setTextVisible(false);
        bar->setMaximumHeight(6);
        // Without a known total there is no share to show, so the bar falls back to the busy
        // indicator and the caption gets no count.
        if (progress.total > 0) {
            label += QLatin1Char(' ') + leftToRightIsolated(QString::number(progress.done) + QLatin1Char('/') + QString::number(progress.total));
            // QProgressBar takes whole numbers, so the fraction is scaled to thousandths for a
            // smoother bar: 0.25 becomes 250. The conversion to int cuts off the rest, so 0.9996
            // gives 999 and not yet a full bar.
            bar->setRange(0, 1000);
            bar->setValue(int(progress.fraction() * 1000));
        } else {
            bar->setRange(0, 0);
        }
        auto *caption = new QLabel(label);
        caption->setObjectName(QStringLiteral("catalogProgressText"));
        layout->addWidget(caption);
        layout->addWidget(bar);
        parts.push_back(box);
    }
    if (controller.syncError()) {
        parts.push_back(errorBox(*controller.syncError(), QStringLiteral("syncError")));
    }
    auto *hint = new QLabel(AppStrings::syncHint());
    hint->setObjectName(QStringLiteral("syncHint"));
    hint->setProperty("role", QStringLiteral("secondary"));
    hint->setWordWrap(true);
    parts.push_back(hint);
    QWidget *section = column(parts);
    section->setObjectName(QStringLiteral("syncSection"));
    return section;
}

// ---- appearance -----------------------------------------------------------------------------

QWidget *appearanceSection(SettingsController &controller, const SettingsRun &run) {
    SettingsController *c = &controller;
    // The option values 0 and 1 stand for light and dark here; the current value and the handler's
    // `value == 1` have to keep to the same coding.
    auto *themeToggle = new SegmentedToggle(
        {{AppStrings::themeLight(), 0}, {AppStrings::themeDark(), 1}}, controller.device().dark() ? 1 : 0,
        [c, run](int value) { run(c->setDark(value == 1)); });
    themeToggle->setObjectName(QStringLiteral("themeToggle"));

    auto *languageButton = new QToolButton;
    languageButton->setObjectName(QStringLiteral("languageMenu"));
    languageButton->setText(controller.language().label());
    languageButton->setPopupMode(QToolButton::InstantPopup);
    languageButton->setAutoRaise(true);
    // QToolButton::setMenu doesn't take ownership, so the menu gets the button as its parent to be
    // deleted along with it.
    auto *menu = new QMenu(languageButton);
    // The handler captures its language by value, because the loop variable is gone by the time an
    // entry is chosen. The current language carries the check mark, the others spaces in its
    // place.
    for (const AppLanguage language : AppLanguage::supported) {
        const QString mark = language == controller.language() ? QStringLiteral("✓  ") : QStringLiteral("    ");
        QAction *action = menu->addAction(mark + language.label());
        action->setData(language.code());
        QObject::connect(action, &QAction::triggered, menu, [c, run, language] { run(c->setLanguage(language)); });
    }
    languageButton->setMenu(menu);

    std::vector<QWidget *> rows = {
        new SettingsTile(AppStrings::appearance(), {}, themeToggle),
        new SettingsTile(AppStrings::language(), {}, languageButton),
        new SettingsSwitchTile(AppStrings::scanSound(), controller.device().scanSound,
                               [c, run](bool on) { run(c->setScanSound(on)); }),
        new SettingsSwitchTile(AppStrings::openDrawer(), controller.device().openDrawer,
                               [c, run](bool on) { run(c->setOpenDrawer(on)); }),
    };
    auto *card = new SettingsCard(AppStrings::sectionAppearance(), rows);
    card->setObjectName(QStringLiteral("appearanceSection"));
    return card;
}

// ---- session --------------------------------------------------------------------------------

QWidget *sessionSection(SettingsController &controller) {
    // Without a signed-in cashier the name is passed on as an empty string and shows as a dash; a
    // missing subdomain or device id below ends the same way.
    const std::optional<Cashier> cashier = controller.auth().currentCashier();
    StorageService &storage = controller.storage();
    std::vector<QWidget *> rows = {
        new SettingsReadOnlyTile(AppStrings::currentCashier(), cashier ? text(cashier->name) : QString(), false),
        new SettingsReadOnlyTile(AppStrings::accountChip(), storage.subdomain().value_or(QString()), true),
        new SettingsReadOnlyTile(AppStrings::deviceId(),
                                 storage.prefString(QStringLiteral("device_uuid")).value_or(QString()), true),
    };
    auto *card = new SettingsCard(AppStrings::sectionSession(), rows);
    card->setObjectName(QStringLiteral("sessionSection"));
    return card;
}

}  // namespace kelu
