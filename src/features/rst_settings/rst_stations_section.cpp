/*
 * Shows the kitchen stations as cards and lets the user add, edit and delete them. The section
 * first reads the item groups, whose names the cards and the dialog show. Opening the editor turns
 * a station into an edit of form values and group ids, which the dialog changes and hands back
 * when it is accepted. Saving then takes two requests, the station first and its routing second,
 * because a new station has no id before the first answer. The section's busy flag keeps a second
 * edit or save from starting meanwhile.
 */
#include "features/rst_settings/rst_stations_section.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_section_read.h"
#include "features/rst_settings/rst_settings_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/domain/rst_json_readers.h"
#include "restaurant/rst_call_results.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_run.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

// The form structs hold std::string; Qt reads it as UTF-8, so Arabic and Hebrew names come through
// whole.
QString stationText(const std::string &text) { return QString::fromStdString(text); }

// The station code field's validator: only the code's characters, letters made upper case.
class StationCodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The line edit asks this at every edit by the user and refuses a change answered with
    // Invalid, so a refused paste leaves the old code standing. Since `input` is a reference, the
    // upper-case form replaces what was typed: "grill" ends up as "GRILL".
    State validate(QString &input, int &) const override {
        if (!rstStationCodeAccepts(input.toStdString())) return Invalid;
        input = input.toUpper();
        return Acceptable;
    }
};

// The pattern has to match the whole text, so "91a" is refused, while an empty field is allowed
// and can be cleared and typed anew. Ranges are not looked at here. The input hint merely suggests
// a keyboard; the validator does the filtering.
QLineEdit *digitsField(const std::string &value, const char *name) {
    auto *field = new QLineEdit(stationText(value));
    field->setObjectName(QString::fromLatin1(name));
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setLayoutDirection(Qt::LeftToRight);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

// Each entry shows a translated text and carries the wire value as its data, so reading the choice
// does not depend on the language. With the prefix "output." the value "KDS" shows the text of
// "output.KDS"; with an empty prefix "58mm" shows as it is.
QComboBox *stationChoice(const RstSettingsStrings &t, const QString &prefix, std::initializer_list<const char *> values,
                         const std::string &current, const char *name) {
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    for (const char *value : values) {
        const QString wire = QString::fromLatin1(value);
        box->addItem(prefix.isEmpty() ? wire : t[prefix + wire], wire);
    }
    // findData gives -1 for a value that is not in the list, and max turns that into the first
    // entry. An unknown paper width thus shows as "58mm", and saving the dialog stores that.
    box->setCurrentIndex(std::max(0, box->findData(stationText(current))));
    return box;
}

}  // namespace

// The field values come from `edit`; `station` tells an existing record from a new one, which
// settles the title, the note on items and the first focus.
RstStationDialog::RstStationDialog(const RstSettingsHost &host, const std::optional<Json> &station, const Json &others,
                                   const std::vector<RstItemGroup> &groups, RstStationEdit edit, int itemRoutes, QWidget *parent)
    : QDialog(parent), _t(host.strings), _edit(std::move(edit)) {
    setObjectName(QStringLiteral("rstStationDialog"));
    setWindowTitle(host.text(station ? "station" : "add_station"));
    // A parent narrower than 560 lowers the minimum to its own width, so the dialog is not forced
    // wider than the section it was opened from.
    setMinimumWidth(std::min(560, parent ? parent->width() : 560));
    const RstSettingsStrings &t = *_t;
    // Refers to the member, since the parameter `edit` has been moved from by now.
    const RstStationForm &form = _edit.form;
    auto *layout = new QVBoxLayout(this);
    auto *title = rstSettingsHeading(windowTitle(), this);
    layout->addWidget(title);
    // With 560 to fill, two columns fit (2 × 220 + 12 = 452); three would need 684.
    _grid = new RstFieldGrid(220);
    _name = new QLineEdit(stationText(form.name));
    _name->setObjectName(QStringLiteral("rstStationName"));
    _grid->add(rstSettingsField(host.text("station_name"), _name));
    _code = new QLineEdit(stationText(form.code));
    _code->setObjectName(QStringLiteral("rstStationCode"));
    _code->setValidator(new StationCodeValidator(_code));
    _code->setLayoutDirection(Qt::LeftToRight);
    _grid->add(rstSettingsField(host.text("station_code"), _code, host.text("station_code_hint")));
    _output = stationChoice(t, QStringLiteral("output."), {"KDS", "PRINTER", "BOTH"}, form.output, "rstStationOutput");
    _grid->add(rstSettingsField(host.text("output"), _output));
    _tracking = stationChoice(t, QStringLiteral("tracking."), {"NONE", "MANUAL", "KDS"}, form.trackReady, "rstStationTracking");
    _grid->add(rstSettingsField(host.text("track_ready"), _tracking));
    _host = new QLineEdit(stationText(form.printer.host));
    _host->setObjectName(QStringLiteral("rstStationHost"));
    _host->setPlaceholderText(QStringLiteral("192.168.1.50"));
    _host->setLayoutDirection(Qt::LeftToRight);
    // The fields that matter to a printer are gathered in a list, so they can be shown and hidden
    // together. The codepage field stays out of it, because it depends on the print mode as well.
    _printerFields.push_back(rstSettingsField(host.text("printer_host"), _host));
    _port = digitsField(form.printer.port, "rstStationPort");
    _printerFields.push_back(rstSettingsField(host.text("printer_port"), _port));
    _paper = stationChoice(t, QString(), {"58mm", "80mm"}, form.printer.paper, "rstStationPaper");
    _printerFields.push_back(rstSettingsField(host.text("paper"), _paper));
    _copies = digitsField(form.printer.copies, "rstStationCopies");
    _printerFields.push_back(rstSettingsField(host.text("copies"), _copies, QStringLiteral("1–5")));
    _mode = stationChoice(t, QStringLiteral("mode."), {"raster", "text"}, form.printer.mode, "rstStationMode");
    _printerFields.push_back(rstSettingsField(host.text("print_mode"), _mode, host.text("print_mode_hint")));
    for (QWidget *field : _printerFields) _grid->add(field);
    _codepage = digitsField(form.printer.codepage, "rstStationCodepage");
    _codepageField = rstSettingsField(host.text("codepage"), _codepage, host.text("codepage_hint"));
    _grid->add(_codepageField);
    _fallback = new QComboBox;
    _fallback->setObjectName(QStringLiteral("rstStationFallback"));
    // The id 0 stands for no fallback, and `_read` turns it back into an empty value. The ids are
    // stored as qint64 throughout, so that findData compares like with like.
    _fallback->addItem(host.text("no_station"), qint64(0));
    const std::string language = RstSettingsHost::language().toStdString();
    for (const Json &other : J::mapList(others))
        _fallback->addItem(stationText(rstLocalized(other, "name", language)), qint64(J::integer(jsonField(other, "id"))));
    _fallback->setCurrentIndex(std::max(0, _fallback->findData(qint64(form.fallback.value_or(0)))));
    _grid->add(rstSettingsField(host.text("fallback"), _fallback, host.text("fallback_hint")));
    layout->addWidget(_grid);

    layout->addWidget(rstSettingsHeading(host.text("routes")));
    layout->addWidget(rstSettingsHint(host.text("routes_hint")));
    std::vector<QPushButton *> chips;
    for (const RstItemGroup &group : groups) {
        const std::int64_t id = group.id;
        QPushButton *chip = rstSettingsChip(group.name.in(RstSettingsHost::language()), _edit.groups.contains(id), this);
        chip->setObjectName(QStringLiteral("rstStationGroup_%1").arg(id));
        // A click changes the edit at once, while the other fields are read on saving. `id` is
        // captured by value because the loop's `group` is gone when the click comes. A routed
        // group without a chip, as when the group list could not be read, stays in the set and is
        // sent again on saving.
        connect(chip, &QPushButton::clicked, this, [this, id](bool on) {
            if (on) _edit.groups.insert(id);
            else _edit.groups.erase(id);
        });
        _chips[id] = chip;
        chips.push_back(chip);
    }
    layout->addWidget(rstSettingsChipRow(chips));
    // Items routed one by one cannot be changed here; the line just gives their number.
    if (station && itemRoutes > 0) layout->addWidget(rstSettingsHint(QString::number(itemRoutes) + QLatin1Char(' ') + host.text("items_routed")));

    _save = addRstDialogFoot(this, layout, host.text("cancel"), host.text("save"), QStringLiteral("rstStation"));
    _save->setDefault(true);
    connect(_save, &QPushButton::clicked, this, [this] { _trySave(); });

    connect(_output, &QComboBox::currentIndexChanged, this, [this] { _showDependent(); });
    connect(_mode, &QComboBox::currentIndexChanged, this, [this] { _showDependent(); });
    // The boxes got their first choice before the signals were connected, so the dependent fields
    // have to be set once by hand.
    _showDependent();
    if (!station) _name->setFocus();
}

// Null for a group that has no chip.
QPushButton *RstStationDialog::groupChip(std::int64_t groupId) const {
    const auto found = _chips.find(groupId);
    return found == _chips.end() ? nullptr : found->second;
}

// Decided from the chosen value and not from the widgets' visibility, which would read false for
// as long as the dialog is not on screen.
bool RstStationDialog::printerShown() const {
    return rstStationOutputOf(_output->currentData().toString()) != RstStationOutput::kds;
}

bool RstStationDialog::codepageShown() const { return printerShown() && _mode->currentData().toString() == QLatin1String("text"); }

// Hidden fields keep their contents, so switching the output to the kitchen display and back loses
// nothing. The grid places its children itself and has to be told to do so again, or the hidden
// fields would leave gaps.
void RstStationDialog::_showDependent() {
    for (QWidget *field : _printerFields) field->setVisible(printerShown());
    _codepageField->setVisible(codepageShown());
    _grid->relayout();
}

// Copies every field into the form, the hidden ones too.
void RstStationDialog::_read() {
    RstStationForm &form = _edit.form;
    form.name = _name->text().toStdString();
    form.code = _code->text().toStdString();
    form.output = _output->currentData().toString().toStdString();
    form.trackReady = _tracking->currentData().toString().toStdString();
    form.printer.host = _host->text().toStdString();
    form.printer.port = _port->text().toStdString();
    form.printer.paper = _paper->currentData().toString().toStdString();
    form.printer.copies = _copies->text().toStdString();
    form.printer.mode = _mode->currentData().toString().toStdString();
    form.printer.codepage = _codepage->text().toStdString();
    const qint64 fallback = _fallback->currentData().toLongLong();
    form.fallback = fallback == 0 ? std::nullopt : std::optional<std::int64_t>(fallback);
}

// The fields must be read before the check, which looks at the form and not at the widgets. An
// incomplete form leaves the dialog open with its entries; accept is what lets the section go on
// to save.
void RstStationDialog::_trySave() {
    _read();
    if (!_edit.form.complete()) {
        showRstMessage(this, (*_t)[QStringLiteral("required")], true);
        return;
    }
    accept();
}

RstStationsSection::RstStationsSection(RstSettingsHost host, QWidget *parent)
    : RstRecordsSection(std::move(host), QStringLiteral("Station"), parent) {
    setObjectName(QStringLiteral("rstStationsSection"));
    // The stations, once the item groups they are routed to are read (their names show on the
    // cards); a failed read says so in their place.
    auto *list = new QWidget;
    setCardColumn(cardColumnOf(list));
    _read = new RstSectionRead(
        tasks(), list, text("groups_load_failed"), text("retry"), QStringLiteral("rstStationGroups"),
        [this] { return _readGroups(); },
        [this](const RstApiResult &result) {
            // A failed read also drops the names held so far; the cards then show numbers for the
            // groups.
            _groups = result.ok() ? RstItemGroup::listOf(result.list()) : std::vector<RstItemGroup>();
            _groupsLoaded = true;
            _show();
        });
    column()->addWidget(_read);
    column()->addStretch();
    addFoot(text("add_station"), [this] { openEditor(std::nullopt); });
    _show();
    // Comes last, because the answer redraws the cards and needs the column and the foot in place.
    _read->start();
}

// A group missing from the list still shows, as "#12" for the id 12, so the routing does not look
// empty.
QString RstStationsSection::_groupName(std::int64_t id) const {
    for (const RstItemGroup &group : _groups)
        if (group.id == id) return group.name.in(RstSettingsHost::language());
    return QStringLiteral("#%1").arg(id);
}

// Draws all cards anew from the host's current setup, so it can be called after any change to the
// stations or the group names.
void RstStationsSection::_show() {
    const Json stations = this->host().stations();
    if (!startCards(stations.empty(), "no_stations")) return;
    const AppPalette &palette = AppColors::paletteOf(this);
    const std::string language = RstSettingsHost::language().toStdString();
    const Json routes = jsonField(*this->host().setup, "group_stations");
    for (const Json &station : stations) {
        const std::int64_t id = J::integer(jsonField(station, "id"));
        const RstStationForm form = RstStationForm::fromStation(station);
        QFrame *card = newCard(id);
        auto *layout = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        auto *name = new QLabel(stationText(rstLocalized(station, "name", language)));
        setRstType(name, TextSize::subtitle, TextWeight::bold, palette.text);
        top->addWidget(name);
        // U+2066 and U+2069 isolate the code as left-to-right text, so its characters and the
        // neighbouring Arabic or Hebrew do not reorder each other.
        auto *code = new QLabel(QChar(0x2066) + stationText(form.code) + QChar(0x2069));
        AppStyle::setSize(code, TextSize::caption);
        setRstInk(code, palette.textSecondary);
        top->addWidget(code);
        top->addWidget(new RstBadge(this->host().t()[QStringLiteral("output.") + stationText(form.output)], RstColor::teal, card, true));
        if (form.trackReady != "NONE")
            top->addWidget(new RstBadge(this->host().t()[QStringLiteral("tracking.") + stationText(form.trackReady)], RstColor::grey, card));
        top->addStretch();
        // The station is captured by value, since the list it comes from is a local that ends with
        // this function.
        addEditDelete(top, [this, station] { openEditor(station); }, [this, station] { remove(station); });
        layout->addLayout(top);
        if (rstStationOutputOf(stationText(form.output)) != RstStationOutput::kds) {
            // Without a host the port would say nothing, so a single dash stands for both.
            const QString target = form.printer.host.empty()
                                       ? QStringLiteral("—")
                                       : stationText(form.printer.host) + QLatin1Char(':') + stationText(form.printer.port);
            auto *printer = new QLabel(text("printer") + QStringLiteral(": ") + QChar(0x2066) + target + QChar(0x2069));
            printer->setObjectName(QStringLiteral("rstStationPrinter"));
            markRstSettingsNote(printer);
            layout->addWidget(printer);
        }
        QStringList names;
        for (std::int64_t group : rstRoutedTo(routes, "group_id", id)) names << _groupName(group);
        auto *routed = new QLabel(text("routes") + QStringLiteral(": ") +
                                  (names.isEmpty() ? QStringLiteral("—") : names.join(QStringLiteral("، "))));
        routed->setObjectName(QStringLiteral("rstStationRoutes"));
        routed->setWordWrap(true);
        markRstSettingsNote(routed);
        layout->addWidget(routed);
        addCard(card);
    }
}

// Copies the host and leaves `this` alone after the first wait, so it can run on although the
// section has been closed.
QCoro::Task<RstApiResult> RstStationsSection::_readGroups() {
    const RstSettingsHost host = this->host();
    const QString path = QStringLiteral("/item-groups");
    QCoro::Task<RstApiResult> asking = host.api->get(path);
    RstApiResult result = co_await std::move(asking);
    // The answer stands as it is when it holds groups, or when there is no local source to ask.
    if ((result.ok() && !result.list().empty()) || !host.deps.localGroups) co_return result;
    // The menu's groups this till keeps stand in for a list the tenant gave empty or could not
    // give; with none kept, a failed read stays the failure.
    QCoro::Task<Json> reading = host.deps.localGroups();
    const Json kept = co_await std::move(reading);
    const Json groups = J::mapList(kept);
    // The two empty cases differ: a failed request with nothing kept stays a failure and can be
    // retried, while a good but empty answer goes on below and ends as an empty list.
    if (!result.ok() && groups.empty()) co_return result;
    RstApiResult local;
    // Given the status of a successful request, so the caller treats the kept groups like an
    // answer from the server.
    local.status = 200;
    local.data = groups;
    co_return local;
}

void RstStationsSection::openEditor(const std::optional<Json> &station) {
    if (busy()) return;
    const Json stations = this->host().stations();
    // The station's id as two plain values: g++ 12 takes a copied optional for uninitialised.
    bool hasId = false;
    std::int64_t ownId = 0;
    if (station) {
        if (const std::optional<std::int64_t> read = J::intOrNull(jsonField(*station, "id"))) {
            hasId = true;
            ownId = *read;
        }
    }
    // The station itself is left out, so it cannot be chosen as its own fallback. A new station
    // has no id and sees all of them.
    Json others = Json::array();
    for (const Json &other : stations)
        if (!hasId || J::integer(jsonField(other, "id")) != ownId) others.push_back(other);
    RstStationEdit edit;
    if (station) {
        edit.form = RstStationForm::fromStation(*station);
        for (std::int64_t group : rstRoutedTo(jsonField(*this->host().setup, "group_stations"), "group_id", ownId)) edit.groups.insert(group);
    }
    // A fallback that is not among the other stations is dropped: with 7 set and just 3 and 5
    // left, the dialog opens on "None", and saving clears the old reference.
    bool fallbackKnown = false;
    for (const Json &other : others) fallbackKnown |= edit.form.fallback && J::integer(jsonField(other, "id")) == *edit.form.fallback;
    if (!fallbackKnown) edit.form.fallback.reset();
    const int itemRoutes = station ? int(rstRoutedTo(jsonField(*this->host().setup, "item_stations"), "item_id", ownId).size()) : 0;
    auto *dialog = new RstStationDialog(this->host(), station, others, _groups, std::move(edit), itemRoutes, this);
    QPointer<RstStationDialog> guard = dialog;
    // The guard covers a dialog that is destroyed before the callback comes. The edit is read at
    // that moment, so it holds what the user entered.
    openRecordDialog(dialog, [this, guard, station] {
        if (guard) saveStation(station, guard->edit());
    });
}

// Asked again although `openEditor` did, because other work may have begun while the dialog was
// open. Both arguments are handed over by value, as the coroutine outlives the dialog they came
// from.
void RstStationsSection::saveStation(std::optional<Json> station, RstStationEdit edit) {
    if (busy()) return;
    tasks()->start(_save(std::move(station), std::move(edit)), [] {});
}

// Sends the station and then its routing, and turns the busy flag off on every path where the
// section still exists.
QCoro::Task<void> RstStationsSection::_save(std::optional<Json> station, RstStationEdit edit) {
    QPointer<RstStationsSection> self = this;
    const RstSettingsHost host = this->host();
    setBusy(true);
    const Json body = edit.form.body();
    const std::optional<std::int64_t> ownId = station ? J::intOrNull(jsonField(*station, "id")) : std::nullopt;
    RstApiResult saved;
    if (station) {
        const QString path = QStringLiteral("/rst/stations/%1").arg(ownId.value_or(0));
        QCoro::Task<RstApiResult> sending = host.api->put(path, body);
        saved = co_await std::move(sending);
    } else {
        const QString path = QStringLiteral("/rst/stations");
        const QString key = RstSettingsApi::newKey();
        QCoro::Task<RstApiResult> sending = host.api->post(path, body, key);
        saved = co_await std::move(sending);
    }
    if (!self) co_return;
    // A refused station ends the save here; its routing is not sent, and there is nothing new to
    // pull.
    if (!host.check(self, saved)) {
        self->setBusy(false);
        co_return;
    }
    const std::optional<std::int64_t> replyId = J::intOrNull(jsonField(saved.map(), "id"));
    // The reply's id goes first. After an edit of station 7 whose reply names none, 7 is still
    // known; after a creation nothing is, and the branch below takes over.
    const std::optional<std::int64_t> id = replyId ? replyId : ownId;
    if (!id || *id <= 0) {
        // The station was made but the reply does not say which it is: no routing is sent to a
        // guessed id. The configuration is pulled so the new station shows.
        const RstApiResult unknown;  // unclear: "err_generic"
        host.check(self, unknown);
        QCoro::Task<void> after = host.afterSave(self, false);
        co_await std::move(after);
        if (self) self->setBusy(false);
        co_return;
    }
    // The routing request carries groups and items together. The dialog edits the groups alone, so
    // the items already routed to the station are looked up in the setup and sent along unchanged;
    // a new station starts with none.
    const std::vector<std::int64_t> groups(edit.groups.begin(), edit.groups.end());
    const std::vector<std::int64_t> items =
        station ? rstRoutedTo(jsonField(*host.setup, "item_stations"), "item_id", *id) : std::vector<std::int64_t>();
    const Json routing = rstRoutingBody(groups, items);
    const QString routingPath = QStringLiteral("/rst/stations/%1/routing").arg(*id);
    QCoro::Task<RstApiResult> routingCall = host.api->put(routingPath, routing);
    const RstApiResult routed = co_await std::move(routingCall);
    if (!self) co_return;
    const bool routedOk = host.check(self, routed);
    // Runs even when the routing was refused, since the station itself has been saved by then and
    // the screen must show it. The flag passes on whether the routing went through too.
    QCoro::Task<void> after = host.afterSave(self, routedOk);
    co_await std::move(after);
    if (self) self->setBusy(false);
}

// The name is taken in the current language, as on the card, so the question names the record the
// way the user sees it.
void RstStationsSection::remove(const Json &station) {
    deleteRecord(stationText(rstLocalized(station, "name", RstSettingsHost::language().toStdString())),
                 QStringLiteral("delete_station_confirm"), QStringLiteral("/rst/stations/%1").arg(J::integer(jsonField(station, "id"))));
}

}  // namespace kelu
