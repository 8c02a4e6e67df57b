/*
 * Fills the areas tab with one card per area the host holds, and turns the actions on those cards
 * into calls to the settings API. A tap on edit or add opens the area dialog; once it is accepted,
 * its body goes through saveArea() to the _save() coroutine, which sends it and hands the answer
 * to finishChange(). Deleting goes through deleteRecord() of the base class, and the floor map
 * opens as a screen of its own that reports back when it closes. The cards are built from the
 * host's data alone, so a change shows after the host has new data and hostChanged() runs _show()
 * again.
 */
#include "features/rst_settings/rst_areas_section.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "features/rst_settings/rst_floor_editor.h"
#include "features/rst_settings/rst_settings_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/page_stack.h"
#include "restaurant/domain/rst_station_form.h"
#include "rst_kit/rst_icons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelu {

using Json = nlohmann::ordered_json;

// The count in listed matters for a new area alone; an existing one keeps its own sort number. The
// dialog sends nothing itself: the section reads body() after it is accepted.
RstAreaDialog::RstAreaDialog(const RstSettingsHost &host, const std::optional<RstSetupArea> &area, int listed, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rstAreaDialog"));
    setWindowTitle(host.text(area ? "edit" : "add_area"));
    // A parent narrower than 360 pixels lowers the minimum to its own width, so the dialog does
    // not force itself wider than the window it covers.
    setMinimumWidth(std::min(360, parent ? parent->width() : 360));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rstSettingsHeading(windowTitle(), this));
    _name = new QLineEdit(area ? area->name.ar : QString());
    _name->setObjectName(QStringLiteral("rstAreaName"));
    layout->addWidget(rstSettingsField(host.text("area_name"), _name));
    // With three areas listed, a new one is proposed sort 3, while an existing area with sort 1
    // opens with 1.
    const std::int64_t sort = area ? area->sort : listed;
    _sort = new QLineEdit(QString::number(sort));
    _sort->setObjectName(QStringLiteral("rstAreaSort"));
    // The pattern keeps out signs, spaces and letters but lets the field be empty, so body() can
    // hand on an empty sort text.
    _sort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _sort));
    _sort->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(rstSettingsField(host.text("area_sort"), _sort));
    connect(_name, &QLineEdit::returnPressed, _sort, [this] { _sort->setFocus(); });
    if (area) {
        _active = new QCheckBox(host.text("area_active"));
        _active->setObjectName(QStringLiteral("rstAreaActive"));
        _active->setChecked(area->active);
        layout->addWidget(_active);
    }
    _save = addRstDialogFoot(this, layout, host.text("cancel"), host.text("save"), QStringLiteral("rstArea"));
    // A name of blanks alone leaves the dialog open with what was typed. The trimming is for this
    // check; body() passes the name on as typed.
    connect(_save, &QPushButton::clicked, this, [this] {
        if (!_name->text().trimmed().isEmpty()) accept();
    });
    _name->setFocus();
}

// Without the switch, as for a new area, _active is null and the area goes out as active.
Json RstAreaDialog::body() const {
    return rstAreaBody(_name->text().toStdString(), _sort->text().toStdString(), _active ? _active->isChecked() : true);
}

// _show() comes last because the card list it fills must be in place first.
RstAreasSection::RstAreasSection(RstSettingsHost host, QWidget *parent)
    : RstRecordsSection(std::move(host), QStringLiteral("Area"), parent) {
    setObjectName(QStringLiteral("rstAreasSection"));
    setCardColumn(addCardList());
    column()->addStretch();
    addFoot(text("add_area"), [this] { openEditor(std::nullopt); });
    _show();
}

// Rebuilds the cards from a copy of the host's areas, at construction and again on each host
// change. When startCards() returns false, no card is built.
void RstAreasSection::_show() {
    const std::vector<RstSetupArea> areas = this->host().areas();
    if (!startCards(areas.empty(), "no_areas")) return;
    const AppPalette &palette = AppColors::paletteOf(this);
    const QString language = RstSettingsHost::language();
    for (const RstSetupArea &area : areas) {
        QFrame *card = newCard(area.id.value_or(0));
        auto *layout = new QHBoxLayout(card);
        auto *texts = new QVBoxLayout;
        auto *top = new QHBoxLayout;
        const QString name = area.name.in(language);
        auto *title = new QLabel;
        title->setObjectName(QStringLiteral("rstAreaTitle"));
        setRstType(title, TextSize::subtitle, TextWeight::bold, palette.text);
        // The width is measured with the label's font, so the type has to be set before this line.
        // The tooltip keeps the whole name when the title is cut at 320 pixels.
        title->setText(title->fontMetrics().elidedText(name, Qt::ElideRight, 320));
        title->setToolTip(name);
        top->addWidget(title);
        top->addWidget(area.active ? new RstBadge(text("area_active"), RstColor::green, card)
                                   : new RstBadge(text("area_inactive"), RstColor::grey, card));
        top->addStretch();
        texts->addLayout(top);
        // Four active tables and sort 2 give "4", the tables word, the dot, the sort label and
        // "2". The two labels go in through one arg() call, so a percent sign inside the first is
        // not taken for a place to fill.
        auto *line = new QLabel(QStringLiteral("%1 %2 · %3 %4")
                                    .arg(area.activeTables.size())
                                    .arg(text("tables"), text("area_sort"))
                                    .arg(area.sort));
        line->setObjectName(QStringLiteral("rstAreaLine"));
        markRstSettingsNote(line);
        texts->addWidget(line);
        layout->addLayout(texts, 1);
        auto *map = new QPushButton(rstIcon(RstIcon::eventAvailable, palette.accent, 18), text("edit_map"));
        map->setObjectName(QStringLiteral("rstAreaMap"));
        // The area is captured by value because the list it comes from ends with _show(), long
        // before a click.
        connect(map, &QPushButton::clicked, this, [this, area] { editMap(area); });
        layout->addWidget(map);
        addEditDelete(layout, [this, area] { openEditor(area); }, [this, area] { remove(area); });
        addCard(card);
    }
}

// The id is taken out before the dialog opens, since the area reference may be gone by the time
// the dialog is accepted. An area without an id is saved as a new one.
void RstAreasSection::openEditor(const std::optional<RstSetupArea> &area) {
    if (busy()) return;
    auto *dialog = new RstAreaDialog(this->host(), area, int(this->host().areas().size()), this);
    const std::optional<std::int64_t> id = area ? area->id : std::nullopt;
    QPointer<RstAreaDialog> guard = dialog;
    openRecordDialog(dialog, [this, guard, id] {
        if (guard) saveArea(id, guard->body());
    });
}

// Checks busy again because another change may have begun while the dialog was open. The key is
// made here, once per save, and the POST branch alone uses it.
void RstAreasSection::saveArea(std::optional<std::int64_t> id, Json body) {
    if (busy()) return;
    tasks()->start(_save(id, std::move(body), RstSettingsApi::newKey()), [] {});
}

// Chooses PUT for a known id and POST otherwise. The host is copied before the first wait, so its
// api stays reachable from this coroutine's own frame.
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
    // The section can be destroyed while the request runs; the answer is then dropped, though the
    // server may have applied the change.
    if (!self) co_return;
    QCoro::Task<void> finishing = self->finishChange(result);
    co_await std::move(finishing);
}

void RstAreasSection::remove(const RstSetupArea &area) {
    deleteRecord(area.name.in(RstSettingsHost::language()), QStringLiteral("delete_area_confirm"),
                 QStringLiteral("/rst/areas/%1").arg(area.id.value_or(0)));
}

// Without a page stack around the section, the editor has no parent and shows as a window of its
// own.
QWidget *RstAreasSection::editMap(const RstSetupArea &area) {
    PageStack *stack = PageStack::around(this);
    auto *editor = new RstFloorEditorPage(this->host().deps, area.row, area.activeTables);
    const std::function<QCoro::Task<void>()> reload = this->host().onReload;
    QPointer<RstAreasSection> self = this;
    // A map closed without saving changes nothing here, so the reload runs for a saved one alone.
    connect(editor, &RstFloorEditorPage::closedWith, this, [self, reload](bool saved) {
        if (saved && self && reload) self->tasks()->start(reload(), [] {});
    });
    if (stack) stack->push(editor);
    else editor->show();
    return editor;
}

}  // namespace kelu
