#include "features/rst_settings/rst_settings_section.h"

#include "base/json/json_utils.h"

#include "presentation/kit/task_launcher.h"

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
    _column->setContentsMargins(16, 16, 16, 16);
    _column->setSpacing(14);
    _scroll->setWidget(_content);
    outer->addWidget(_scroll);
}

void RstSettingsSection::setHost(RstSettingsHost host) {
    const bool replaced = host.setup != _host.setup;
    _host = std::move(host);
    hostChanged(replaced);
}

}  // namespace kelu
