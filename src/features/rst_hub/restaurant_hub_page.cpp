/*
 * Shows the restaurant hub's status figures and opens the sheets and the device screen behind
 * them. Each service is optional, and the constructor builds only the strip and buttons whose
 * services are given. The figures come through the page's loader, which hands one status to
 * `show()`, while the count of failed prints follows its own database watch. Closing the sync
 * sheet or the device screen refreshes the status, as both can change what it counts.
 */
#include "features/rst_hub/restaurant_hub_page.h"

#include "core/l10n/text_table.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/restaurant_hub_texts.h"
#include "core/l10n/rst_strings.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/shift/rst_shift_watch.h"
#include "rst_kit/manager_approval.h"
#include "rst_kit/rst_bar_action.h"
#include "rst_kit/rst_print_failures_sheet.h"
#include "rst_kit/rst_shift_strip.h"
#include "rst_kit/rst_sync_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelu {

namespace {

PageDecl hubDecl() {
    PageDecl decl;
    decl.title = RestaurantHubTexts::title();
    decl.objectName = QStringLiteral("restaurantHubPage");
    return decl;
}

}  // namespace

RestaurantHubPage::RestaurantHubPage(RestaurantHubPageServices services, std::optional<AppSession> session,
                                     QWidget *parent)
    : Page(hubDecl(), std::move(session), parent), _services(std::move(services)),
      _tasks(new TaskLauncher(this, QStringLiteral("restaurant hub page"))) {
    const RstStrings &strings = RstStrings::current();
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The strip's callbacks keep this plain pointer, so the shift watch has to outlive the page.
    if (RstShiftWatch *watch = _services.shiftWatch) {
        _strip = new RstShiftStrip(
            watch->screenState(), [this, watch] { _tasks->start(watch->refresh(), [] {}); },
            [this] {
                // The strip is there whenever a shift watch is, even if nothing can open a shift;
                // in that case the tap does nothing.
                if (_services.openShift) _tasks->start(_services.openShift(this), [] {});
            });
        outer->addWidget(_strip);
    }
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *note = new QLabel(RestaurantHubTexts::floorComing());
    note->setObjectName(QStringLiteral("floorComing"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    // The caption is a plain label beside the button; the buddy link ties its text to that button.
    const auto labelled = [actionRow](RstBarAction *action, const QString &text) {
        auto *caption = new QLabel(text);
        caption->setBuddy(action);
        actionRow->addWidget(action);
        actionRow->addWidget(caption);
        actionRow->addSpacing(12);
    };
    // Both are needed because the sheet takes the queue and the config by reference;
    // `openPrintFailures` makes the same test.
    if (_services.printQueue && _services.config) {
        _printFailures = new RstBarAction(RstIcon::printDisabled, strings[QStringLiteral("q_print_title")],
                                          [this] { openPrintFailures(); });
        _printFailures->setObjectName(QStringLiteral("printFailuresAction"));
        labelled(_printFailures, strings[QStringLiteral("q_print_title")]);
        // The member keeps the watch for as long as the page lives; the handler below uses only a
        // plain pointer to it.
        _failedWatch = _services.printQueue->watchFailed();
        QueryWatch<std::vector<RstPrintJob>> *failed = _failedWatch.get();
        connect(failed, &QueryWatchBase::updated, this, [this, failed] {
            // A watch that has no value yet counts as 0. With 3 failed jobs the button shows 3 and
            // is highlighted; back at 0 the highlight goes.
            _failed = failed->value() ? int(failed->value()->size()) : 0;
            _printFailures->setCount(_failed);
            _printFailures->setHighlighted(_failed > 0);
        });
    }
    if (_services.outbox && _services.database) {
        _outboxAction = new RstBarAction(RstIcon::cloudSync, strings[QStringLiteral("q_sync_title")], [this] { openOutbox(); });
        _outboxAction->setObjectName(QStringLiteral("outboxAction"));
        labelled(_outboxAction, strings[QStringLiteral("q_sync_title")]);
    }
    // `devices` is a function, called anew at each opening, so the screen gets services made at
    // that moment.
    if (_services.devices) {
        const QString devices = LanStrings::of(TextTable::current())[QStringLiteral("devices")];
        _devicesAction = new RstBarAction(RstIcon::people, devices, [this] { openDevices(); });
        _devicesAction->setObjectName(QStringLiteral("devicesAction"));
        labelled(_devicesAction, devices);
    }
    actionRow->addStretch(1);
    layout->addWidget(actions);

    auto *rows = new QWidget;
    auto *rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    const auto row = [rowLayout](const QString &label) {
        auto *detail = new DetailRow(label, QString());
        rowLayout->addWidget(detail);
        // Only the value label is handed back, empty for now; `show()` writes the figure into it
        // when a status arrives.
        return detail->valueLabel();
    };
    _port = row(RestaurantHubTexts::lanPort());
    _port->setObjectName(QStringLiteral("lanPort"));
    _paired = row(RestaurantHubTexts::pairedDevices());
    _connected = row(RestaurantHubTexts::connectedDevices());
    _pending = row(RestaurantHubTexts::outboxPending());
    _pending->setObjectName(QStringLiteral("outboxPending"));
    _errors = row(RestaurantHubTexts::outboxErrors());
    layout->addWidget(new SectionCard(QString(), nullptr, rows));
    layout->addStretch(1);
    outer->addWidget(inner, 1);
    setContent(body);

    // While the page is shown, a refusal a manager may lift asks for the manager's PIN over it.
    if (ApprovingGateway *gateway = _services.gateway) gateway->setApprover(managerApprover(this, *gateway));

    // Set before the `refresh()` below, which needs it. Without a status function nothing is
    // loaded and the figures stay blank.
    setLoader([this] {
        if (!_services.status) return;
        run<RestaurantHubStatus>(_services.status(), [this](RestaurantHubStatus status) {
            // A status always has figures to show, zeros included, so the handler returns true and
            // the page has no empty case.
            show(status);
            return true;
        });
    });
    refresh();
}

RestaurantHubPage::~RestaurantHubPage() = default;

// Tests the services itself, as it can be called without the button. No refresh follows, because
// the failed count is kept current by the watch.
void RestaurantHubPage::openPrintFailures() {
    if (!_services.printQueue || !_services.config) return;
    _tasks->start(showRstPrintFailuresSheet(this, *_services.printQueue, *_services.config, _services.tickets), [] {});
}

void RestaurantHubPage::openOutbox() {
    if (!_services.outbox || !_services.database) return;
    QPointer<RestaurantHubPage> self = this;
    _tasks->start(showRstSyncSheet(this, *_services.outbox, *_services.database), [self] {
        // The page may be destroyed while the sheet is open, so the refresh goes through the
        // QPointer and is skipped then.
        if (self) self->refresh();
    });
}

void RestaurantHubPage::openDevices() {
    if (!_services.devices) return;
    QPointer<RestaurantHubPage> self = this;
    _tasks->start(openHubDevicesScreen(this, _services.devices()), [self] {
        if (self) self->refresh();
    });
}

// Writes one status into the labels and the buttons. The two buttons may be null, since they exist
// only with their services, while the labels are always made.
void RestaurantHubPage::show(const RestaurantHubStatus &status) {
    _shown = status;
    // A missing port means the LAN server is not serving, which is shown in words and not as 0.
    _port->setText(status.lanPort ? QString::number(*status.lanPort) : RestaurantHubTexts::lanNotServing());
    _paired->setText(QString::number(status.pairedDevices));
    _connected->setText(QString::number(status.connectedDevices));
    _pending->setText(QString::number(status.outboxPending));
    _errors->setText(QString::number(status.outboxErrors));
    if (_devicesAction) _devicesAction->setCount(status.connectedDevices);
    if (_outboxAction) {
        // The count joins waiting and failed entries, but only failures highlight: 4 pending and 1
        // error show 5 highlighted, 4 pending alone show 4 without it.
        _outboxAction->setCount(int(status.outboxPending + status.outboxErrors));
        _outboxAction->setHighlighted(status.outboxErrors > 0);
    }
}

}  // namespace kelu
