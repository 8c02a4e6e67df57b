#include "features/rst_settings/rst_areas_section.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_floor_editor.h"
#include "features/rst_settings/rst_settings_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/page_stack.h"
#include "restaurant/domain/rst_json_readers.h"
#include "restaurant/domain/rst_station_form.h"
#include "rst_kit/rst_icons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

QString areaText(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

RstAreaDialog::RstAreaDialog(const RstSettingsHost &host, const std::optional<Json> &area, int listed, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rstAreaDialog"));
    setWindowTitle(host.text(area ? "edit" : "add_area"));
    setMinimumWidth(std::min(360, parent ? parent->width() : 360));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rstSettingsHeading(windowTitle(), this));
    _name = new QLineEdit(area ? areaText(J::string(jsonField(*area, "name"))) : QString());
    _name->setObjectName(QStringLiteral("rstAreaName"));
    layout->addWidget(rstSettingsField(host.text("area_name"), _name));
    const std::int64_t sort = area ? J::integer(jsonField(*area, "sort")) : listed;
    _sort = new QLineEdit(QString::number(sort));
    _sort->setObjectName(QStringLiteral("rstAreaSort"));
    _sort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _sort));
    _sort->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(rstSettingsField(host.text("area_sort"), _sort));
    connect(_name, &QLineEdit::returnPressed, _sort, [this] { _sort->setFocus(); });
    if (area) {
        _active = new QCheckBox(host.text("area_active"));
        _active->setObjectName(QStringLiteral("rstAreaActive"));
        _active->setChecked(J::boolean(jsonField(*area, "is_active"), true));
        layout->addWidget(_active);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(host.text("cancel"));
    cancel->setObjectName(QStringLiteral("rstAreaCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    _save = new QPushButton(host.text("save"));
    _save->setObjectName(QStringLiteral("rstAreaSave"));
    connect(_save, &QPushButton::clicked, this, [this] {
        if (!_name->text().trimmed().isEmpty()) accept();
    });
    buttons->addWidget(_save);
    layout->addLayout(buttons);
    _name->setFocus();
}

Json RstAreaDialog::body() const {
    return rstAreaBody(_name->text().toStdString(), _sort->text().toStdString(), _active ? _active->isChecked() : true);
}

RstAreasSection::RstAreasSection(RstSettingsHost host, QWidget *parent) : RstSettingsSection(std::move(host), parent) {
    setObjectName(QStringLiteral("rstAreasSection"));
    _list = addCardList();
    column()->addStretch();
    _add = new QPushButton(rstIcon(RstIcon::plus, AppColor::white, 20), text("add_area"), this);
    _add->setObjectName(QStringLiteral("rstAddArea"));
    connect(_add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    auto *addRow = new QHBoxLayout;
    addRow->addStretch();
    addRow->addWidget(_add);
    addRow->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    static_cast<QVBoxLayout *>(layout())->addLayout(addRow);
    _show();
}

Json RstAreasSection::activeTables(const Json &area) {
    Json out = Json::array();
    for (const Json &table : J::mapList(jsonField(area, "tables")))
        if (J::boolean(jsonField(table, "is_active"), true)) out.push_back(table);
    return out;
}

QWidget *RstAreasSection::cardOf(std::int64_t areaId) const {
    for (QWidget *card : findChildren<QWidget *>(QStringLiteral("rstAreaCard")))
        if (card->property("areaId").toLongLong() == areaId) return card;
    return nullptr;
}

void RstAreasSection::setBusy(bool on) {
    _busy = on;
    _add->setEnabled(!on);
    for (const char *name : {"rstAreaEdit", "rstAreaDelete"})
        for (QWidget *button : findChildren<QWidget *>(QString::fromLatin1(name))) button->setEnabled(!on);
}

void RstAreasSection::_show() {
    clearList(_list);
    const Json areas = this->host().areas();
    if (areas.empty()) {
        _list->addWidget(new RstEmpty(text("no_areas")));
        return;
    }
    const AppPalette &palette = AppColors::paletteOf(this);
    const std::string language = RstSettingsHost::language().toStdString();
    for (const Json &area : areas) {
        const bool active = J::boolean(jsonField(area, "is_active"), true);
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("rstAreaCard"));
        card->setProperty("areaId", qint64(J::integer(jsonField(area, "id"))));
        auto *layout = new QHBoxLayout(card);
        auto *texts = new QVBoxLayout;
        auto *top = new QHBoxLayout;
        const QString name = areaText(rstLocalized(area, "name", language));
        auto *title = new QLabel;
        title->setObjectName(QStringLiteral("rstAreaTitle"));
        setRstType(title, TextSize::subtitle, TextWeight::bold, palette.text);
        title->setText(title->fontMetrics().elidedText(name, Qt::ElideRight, 320));
        title->setToolTip(name);
        top->addWidget(title);
        top->addWidget(active ? new RstBadge(text("area_active"), RstColor::green, card)
                              : new RstBadge(text("area_inactive"), RstColor::grey, card));
        top->addStretch();
        texts->addLayout(top);
        auto *line = new QLabel(QStringLiteral("%1 %2 · %3 %4")
                                    .arg(activeTables(area).size())
                                    .arg(text("tables"), text("area_sort"))
                                    .arg(J::integer(jsonField(area, "sort"))));
        line->setObjectName(QStringLiteral("rstAreaLine"));
        line->setStyleSheet(AppCss::text(palette.textSecondary, QStringLiteral("font-size: 12.5px;")));
        texts->addWidget(line);
        layout->addLayout(texts, 1);
        auto *map = new QPushButton(rstIcon(RstIcon::eventAvailable, palette.accent, 18), text("edit_map"));
        map->setObjectName(QStringLiteral("rstAreaMap"));
        connect(map, &QPushButton::clicked, this, [this, area] { editMap(area); });
        layout->addWidget(map);
        auto *edit = new QToolButton;
        edit->setObjectName(QStringLiteral("rstAreaEdit"));
        edit->setIcon(rstIcon(RstIcon::receiptLong, palette.accent, 20));
        edit->setToolTip(text("edit"));
        edit->setAutoRaise(true);
        edit->setEnabled(!_busy);
        connect(edit, &QToolButton::clicked, this, [this, area] { openEditor(area); });
        layout->addWidget(edit);
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("rstAreaDelete"));
        remove->setIcon(rstIcon(RstIcon::cancel, RstColor::red, 20));
        remove->setToolTip(text("delete"));
        remove->setAutoRaise(true);
        remove->setEnabled(!_busy);
        connect(remove, &QToolButton::clicked, this, [this, area] { this->remove(area); });
        layout->addWidget(remove);
        _list->addWidget(card);
    }
}

void RstAreasSection::openEditor(const std::optional<Json> &area) {
    if (_busy) return;
    auto *dialog = new RstAreaDialog(this->host(), area, int(this->host().areas().size()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    _dialog = dialog;
    const std::optional<std::int64_t> id = area ? J::intOrNull(jsonField(*area, "id")) : std::nullopt;
    QPointer<RstAreaDialog> guard = dialog;
    connect(dialog, &QDialog::accepted, this, [this, guard, id] {
        if (guard) saveArea(id, guard->body());
    });
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (_dialog == dialog) _dialog = nullptr;
    });
    dialog->open();
}

void RstAreasSection::saveArea(std::optional<std::int64_t> id, Json body) {
    if (_busy) return;
    tasks()->start(_save(id, std::move(body), RstSettingsApi::newKey()), [] {});
}

QCoro::Task<void> RstAreasSection::_save(std::optional<std::int64_t> id, Json body, QString key) {
    QPointer<RstAreasSection> self = this;
    const RstSettingsHost host = this->host();
    setBusy(true);
    RstApiResult result;
    if (id) {
        const QString path = QStringLiteral("/rst/areas/%1").arg(*id);
        QCoro::Task<RstApiResult> sending = host.api->put(path, body);
        result = co_await std::move(sending);
    } else {
        const QString path = QStringLiteral("/rst/areas");
        QCoro::Task<RstApiResult> sending = host.api->post(path, body, key);
        result = co_await std::move(sending);
    }
    if (!self) co_return;
    QCoro::Task<void> finishing = self->finishChange(result);
    co_await std::move(finishing);
}

void RstAreasSection::remove(const Json &area) {
    if (_busy) return;
    const QString path = QStringLiteral("/rst/areas/%1").arg(J::integer(jsonField(area, "id")));
    tasks()->start(confirmedDelete(area, QStringLiteral("delete_area_confirm"), path), [] {});
}

QWidget *RstAreasSection::editMap(const Json &area) {
    PageStack *stack = PageStack::around(this);
    auto *editor = new RstFloorEditorPage(this->host().deps, area, activeTables(area));
    const std::function<QCoro::Task<void>()> reload = this->host().onReload;
    QPointer<RstAreasSection> self = this;
    connect(editor, &RstFloorEditorPage::closedWith, this, [self, reload](bool saved) {
        if (saved && self && reload) self->tasks()->start(reload(), [] {});
    });
    if (stack) stack->push(editor);
    else editor->show();
    return editor;
}

}  // namespace kelu
