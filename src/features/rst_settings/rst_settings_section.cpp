/*
 * Builds the scrolling frame that settings tabs fill and runs the network steps they share. A
 * change follows one path: the request goes out through the host's api, `check` judges the answer,
 * and `afterSave` runs when it passed. The coroutines copy the host and guard the section with a
 * QPointer before they wait, because the section can be destroyed or handed another host while a
 * request is pending.
 */
#include "features/rst_settings/rst_settings_section.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

RstSettingsSection::RstSettingsSection(RstSettingsHost host, QWidget *parent)
    : QWidget(parent), _host(std::move(host)), _tasks(new TaskLauncher(this, QStringLiteral("restaurant settings"))) {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("rstSettingsColumn"));
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::l);
    _column->setSpacing(AppSpace::ml);
    _scroll->setWidget(_content);
    outer->addWidget(_scroll);
}

void RstSettingsSection::setHost(RstSettingsHost host) {
    // Compared before the move overwrites the old value. The test is on the object, so a reload
    // with equal contents still counts as replaced.
    const bool replaced = host.setup != _host.setup;
    _host = std::move(host);
    hostChanged(replaced);
}

QCoro::Task<void> RstSettingsSection::finishChange(RstApiResult result) {
    QPointer<RstSettingsSection> self = this;
    const RstSettingsHost host = _host;
    if (host.check(this, result)) {
        QCoro::Task<void> after = host.afterSave(this, true);
        co_await std::move(after);
    }
    // `this` may be gone after the wait, so the flag is reached through the guard.
    if (self) self->setBusy(false);
}

QCoro::Task<bool> RstSettingsSection::putSettings(nlohmann::ordered_json body) {
    QPointer<RstSettingsSection> self = this;
    const RstSettingsHost host = _host;
    const QString path = QStringLiteral("/rst/settings");
    QCoro::Task<RstApiResult> asking = host.api->put(path, body);
    const RstApiResult result = co_await std::move(asking);
    if (!self || !host.check(self, result)) co_return false;
    QCoro::Task<void> after = host.afterSave(self, true);
    co_await std::move(after);
    co_return true;
}

// The busy flag goes on after the yes, so a declined question leaves nothing to undo;
// `finishChange` turns it off again.
QCoro::Task<void> RstSettingsSection::confirmedDelete(QString name, QString confirmKey, QString path) {
    QPointer<RstSettingsSection> self = this;
    const RstSettingsHost host = _host;
    QVariantMap values;
    values.insert(QStringLiteral("name"), name);
    const QString message = host.t().fmt(confirmKey, values);
    QCoro::Task<bool> asking = host.confirm(this, message, host.text("delete"));
    const bool yes = co_await std::move(asking);
    if (!yes || !self) co_return;
    self->setBusy(true);
    QCoro::Task<RstApiResult> sending = host.api->del(path);
    const RstApiResult result = co_await std::move(sending);
    if (!self) co_return;
    QCoro::Task<void> finishing = self->finishChange(result);
    co_await std::move(finishing);
}

QVBoxLayout *RstSettingsSection::addCardList() {
    auto *list = new QWidget;
    QVBoxLayout *layout = cardColumnOf(list);
    _column->addWidget(list);
    return layout;
}

QVBoxLayout *RstSettingsSection::cardColumnOf(QWidget *list) {
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::sm);
    return layout;
}

void RstSettingsSection::clearList(QVBoxLayout *list) {
    while (QLayoutItem *item = list->takeAt(0)) {
        // deleteLater lets a card whose own button started this call finish its handler first. The
        // layout item is no QObject and no longer belongs to the layout once taken, so it is
        // deleted by hand.
        if (QWidget *w = item->widget()) w->deleteLater();
        delete item;
    }
}

}  // namespace kelu
