/*
 * Edits the table layout of one floor area: tables are dragged on a canvas, changed in a small
 * dialog, and saved together as one layout. The page owns the model, the canvas paints and moves
 * tables through a reference to it, and the dialog gives its values back for the page to apply.
 * Model changes are followed by _changed(), which brings the buttons and the canvas in line. A
 * page is either built from rows the caller has or made by forArea(), which reads them from the
 * floor first. Saving locks editing until the answer is in, and closing emits closedWith() with
 * whether the layout was saved.
 */
#include "features/rst_settings/rst_floor_editor.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "features/rst_settings/rst_settings_page.h"

#include "base/json/json_utils.h"
#include "core/l10n/lan_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/rst_colors.h"
#include "data/network/api_client.h"
#include "data/network/api_exception.h"
#include "features/rst_settings/rst_settings_host.h"
#include "presentation/kit/confirm_action.h"
#include "restaurant/domain/rst_json_readers.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_text_label.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_top_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

// Free space around the floor on each side, in floor units, so it grows and shrinks with the zoom.
constexpr double kCanvasMargin = 80;
constexpr double kMinZoom = 0.4;
constexpr double kMaxZoom = 3.0;

QString editorText(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

// The canvas keeps a reference to the model, which must outlive its use here. The left-to-right
// direction matches floor coordinates, where x grows to the right. With tracking off, move events
// come while a button is held.
RstFloorCanvas::RstFloorCanvas(RstFloorEditorModel &model, QWidget *parent) : QWidget(parent), _model(model) {
    setObjectName(QStringLiteral("rstFloorCanvas"));
    setLayoutDirection(Qt::LeftToRight);
    setMouseTracking(false);
    refit();
}

// The limits hold for each caller: a wheel step from 3.0 asks for 3.3 and stays at 3.0.
void RstFloorCanvas::setZoom(double zoom) {
    _zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refit();
}

// A floor of 800 by 600 with its margins takes 960 by 760 pixels at zoom 1 and 480 by 380 at zoom
// 0.5. Rounding up keeps the last partial pixel inside the widget.
QSize RstFloorCanvas::sizeHint() const {
    return {int(std::ceil((_model.width() + 2 * kCanvasMargin) * _zoom)), int(std::ceil((_model.height() + 2 * kCanvasMargin) * _zoom))};
}

// Needed after a change of zoom or of the floor's size, since the widget has a fixed size and the
// scroll area takes its range from it.
void RstFloorCanvas::refit() {
    setFixedSize(sizeHint());
    update();
}

// Gives the table's box in widget pixels before its rotation; painting and hit testing both add
// the turn themselves. At zoom 2, a table at x 100 starts at pixel 360. An index past the end
// throws.
QRectF RstFloorCanvas::tableRect(std::size_t index) const {
    const RstEditTable &t = _model.tables().at(index);
    return {(kCanvasMargin + t.x) * _zoom, (kCanvasMargin + t.y) * _zoom, t.w * _zoom, t.h * _zoom};
}

// Walks from the last table to the first because painting goes the other way, so where tables
// overlap the one drawn on top is found. Returns -1 when the point is on no table.
int RstFloorCanvas::_hit(const QPointF &at) const {
    for (int i = int(_model.tables().size()) - 1; i >= 0; --i) {
        const QRectF box = tableRect(std::size_t(i));
        const double turn = _model.tables()[std::size_t(i)].rotation;
        QTransform back;
        // Turns the point back around the table's centre and tests it against the unrotated box.
        // For a table 100 by 40 turned by 90 degrees, a point 40 above the centre lands 40 to its
        // left, which is inside the half width of 50.
        back.translate(box.center().x(), box.center().y());
        back.rotate(-turn);
        back.translate(-box.center().x(), -box.center().y());
        if (box.contains(back.map(at))) return i;
    }
    return -1;
}

void RstFloorCanvas::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    const QRectF sheet(kCanvasMargin * _zoom, kCanvasMargin * _zoom, _model.width() * _zoom, _model.height() * _zoom);
    p.fillRect(rect(), palette.background);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.surface);
    p.drawRect(sheet);
    for (std::size_t i = 0; i < _model.tables().size(); ++i) {
        const RstEditTable &t = _model.tables()[i];
        const QRectF box = tableRect(i);
        p.save();
        // Moving the origin to the table's centre before rotating makes the outline and both texts
        // turn together; restore() undoes it for the next table.
        p.translate(box.center());
        p.rotate(t.rotation);
        const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
        const QColor edge = t.busy ? RstColor::amber : RstColor::teal;
        QColor fill = edge;
        fill.setAlphaF(0.12);
        p.setPen(QPen(edge, 2));
        p.setBrush(fill);
        // Half the shorter side makes a square ROUND table a circle: 80 by 80 gives a radius of
        // 40. Other shapes get corners of 10 floor units.
        const double radius = t.shape == "ROUND" ? std::min(local.width(), local.height()) / 2 : 10 * _zoom;
        p.drawRoundedRect(local, radius, radius);
        QFont number = font();
        // The floor of 8 pixels, and 7 for the seats below, keeps the texts from vanishing at low
        // zoom.
        number.setPixelSize(std::max(8, int(AppTokens::px(TextSize::subtitle) * _zoom)));
        number.setWeight(QFont::ExtraBold);
        p.setFont(number);
        p.setPen(palette.text);
        // The number sits at the bottom of the upper 60 percent and the seats at the top of the
        // lower 40, so the two meet at one line whatever the table's height.
        const QRectF top(local.left(), local.top(), local.width(), local.height() * 0.6);
        p.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, editorText(t.number));
        QFont seats = font();
        seats.setPixelSize(std::max(7, int(AppTokens::px(TextSize::fine) * _zoom)));
        p.setFont(seats);
        p.setPen(palette.textSecondary);
        const QRectF bottom(local.left(), local.top() + local.height() * 0.6, local.width(), local.height() * 0.4);
        p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, QString::number(t.capacity));
        p.restore();
    }
}

// Another button than the left, or a press beside the tables, leaves -1, which the move and
// release handlers ignore. Clearing _moved lets the release tell a tap from a drag.
void RstFloorCanvas::mousePressEvent(QMouseEvent *event) {
    _dragging = event->button() == Qt::LeftButton ? _hit(event->position()) : -1;
    _last = event->position();
    _moved = false;
}

void RstFloorCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (_dragging < 0 || _readOnly) return;
    // Dividing by the zoom turns pixels into floor units: 30 pixels at zoom 1.5 move the table by
    // 20.
    const QPointF delta = (event->position() - _last) / _zoom;
    _last = event->position();
    // Until the drag has begun, a step shorter than half a floor unit is dropped, so a slight
    // shake of the hand still counts as a tap. After that, small steps count too.
    if (!_moved && std::hypot(delta.x(), delta.y()) < 0.5) return;
    _moved = true;
    _model.drag(std::size_t(_dragging), delta.x(), delta.y());
    update();
    emit changed();
}

// The index is cleared before anything else, so the drag is over by the time the signals run their
// handlers. A drag is finished in the model even if the canvas has turned read-only meanwhile,
// while a tap is then ignored.
void RstFloorCanvas::mouseReleaseEvent(QMouseEvent *) {
    const int index = _dragging;
    _dragging = -1;
    if (index < 0) return;
    if (_moved) {
        _model.release(std::size_t(index));
        update();
        emit changed();
    } else if (!_readOnly) {
        emit tapped(index);
    }
}

void RstFloorCanvas::wheelEvent(QWheelEvent *event) {
    // Without Ctrl the event is passed on, so the scroll area around the canvas can scroll.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // The two factors are inverses, so one step in and one step out return to the same zoom within
    // the limits: 1.0, 1.1, 1.0.
    setZoom(_zoom * (event->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
}

// Works on its own copies of the table's values and leaves the model alone. The table reference is
// read during construction and not kept, so the model may change while the dialog is open.
RstTableDialog::RstTableDialog(const LanStrings &lan, const RstEditTable &table, QWidget *parent)
    : QDialog(parent), _seats(table.capacity) {
    setObjectName(QStringLiteral("rstTableDialog"));
    setWindowTitle(editorText(table.number));
    auto *layout = new QVBoxLayout(this);
    auto *numberLabel = new QLabel(lan[QStringLiteral("map_number")]);
    layout->addWidget(numberLabel);
    _number = new QLineEdit(editorText(table.number));
    _number->setObjectName(QStringLiteral("rstTableNumber"));
    layout->addWidget(_number);
    auto *seatsRow = new QHBoxLayout;
    seatsRow->addWidget(new QLabel(lan[QStringLiteral("map_capacity")]), 1);
    _minus = new QPushButton(QStringLiteral("−"));
    _minus->setObjectName(QStringLiteral("rstTableMinus"));
    _count = new QLabel(QString::number(_seats));
    _count->setObjectName(QStringLiteral("rstTableSeats"));
    setRstType(_count, TextSize::headline, TextWeight::bold);
    _count->setMinimumWidth(40);
    _count->setAlignment(Qt::AlignCenter);
    _plus = new QPushButton(QStringLiteral("+"));
    _plus->setObjectName(QStringLiteral("rstTablePlus"));
    seatsRow->addWidget(_minus);
    seatsRow->addWidget(_count);
    seatsRow->addWidget(_plus);
    layout->addLayout(seatsRow);
    // The model's seatsUp() and seatsDown() decide the next count, so the rules for seats stay
    // with the model and not in the dialog.
    connect(_plus, &QPushButton::clicked, this, [this] {
        _seats = RstFloorEditorModel::seatsUp(_seats);
        _count->setText(QString::number(_seats));
    });
    connect(_minus, &QPushButton::clicked, this, [this] {
        _seats = RstFloorEditorModel::seatsDown(_seats);
        _count->setText(QString::number(_seats));
    });
    _round = new QCheckBox(lan[QStringLiteral("map_round")]);
    _round->setObjectName(QStringLiteral("rstTableRound"));
    _round->setChecked(table.shape == "ROUND");
    layout->addWidget(_round);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(lan[QStringLiteral("cancel")]);
    cancel->setObjectName(QStringLiteral("rstTableCancel"));
    _delete = new QPushButton(lan[QStringLiteral("map_delete")]);
    _delete->setObjectName(QStringLiteral("rstTableDelete"));
    AppStyle::setWeight(_delete, TextWeight::bold);
    setRstInk(_delete, AppColors::paletteOf(parent).error);
    _save = new QPushButton(lan[QStringLiteral("save")]);
    _save->setObjectName(QStringLiteral("rstTableSave"));
    _save->setDefault(true);
    buttons->addWidget(_delete);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(_save);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Deleting and saving both close the dialog with accept(), so _choice is what tells the page
    // which one was pressed. Nothing is removed yet at this point.
    connect(_delete, &QPushButton::clicked, this, [this] {
        _choice = Choice::remove;
        accept();
    });
    connect(_save, &QPushButton::clicked, this, [this] {
        _choice = Choice::save;
        accept();
    });
}

QString RstTableDialog::number() const { return _number->text(); }

bool RstTableDialog::round() const { return _round->isChecked(); }

// Reads the floor through the gateway: this area's row (the row given when the floor holds none)
// and its tables.
QCoro::Task<RstFloorEditorPage::AreaRead> RstFloorEditorPage::readAreaOf(RstSettingsDeps deps, Json area) {
    // Without a readFloor source the floor stays an empty object, and the given row comes back
    // with an empty table list.
    Json floor = Json::object();
    if (deps.readFloor) {
        QCoro::Task<Json> reading = deps.readFloor();
        floor = co_await std::move(reading);
    }
    // Must be read before the next line moves the area away, as both loops compare against it.
    const std::optional<std::int64_t> id = J::intOrNull(jsonField(area, "id"));
    AreaRead out{std::move(area), Json::array()};
    for (const Json &candidate : J::mapList(jsonField(floor, "areas")))
        if (J::intOrNull(jsonField(candidate, "id")) == id) out.area = candidate;
    for (const Json &table : J::mapList(jsonField(floor, "tables")))
        if (J::intOrNull(jsonField(table, "area_id")) == id) out.tables.push_back(table);
    co_return out;
}

// Shows the given rows at once, without a loader; forArea() adds one afterwards. The state views
// are set up in both cases, and the retry button of the failure view runs refresh().
RstFloorEditorPage::RstFloorEditorPage(RstSettingsDeps deps, Json area, Json tables, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("rstFloorEditor")), std::nullopt, parent), _deps(std::move(deps)),
      _area(std::move(area)), _lan(&LanStrings::of(RstSettingsHost::language())) {
    _areaId = J::integer(jsonField(_area, "id"));
    // Has to happen before the canvas is created below, because the canvas sizes itself from the
    // model in its constructor.
    _model.load(_area, tables);
    const AppPalette &palette = AppColors::paletteOf(this);
    PageStateViews views;
    views.loading = rstLoadingLabel((*_lan)[QStringLiteral("loading")], QStringLiteral("rstMapLoading"));
    _failure = new RstLoadFailure((*_lan)[QStringLiteral("map_load_failed")], (*_lan)[QStringLiteral("dlv_retry")],
                                  QStringLiteral("rstMap"), [this] { refresh(); });
    _failure->takeErrorOf(views);
    setStateViews(std::move(views));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _add = new QToolButton;
    _add->setObjectName(QStringLiteral("rstMapAdd"));
    _add->setAutoRaise(true);
    _add->setIcon(rstIcon(RstIcon::plus, AppColor::white, 22));
    _add->setIconSize(QSize(22, 22));
    _add->setToolTip((*_lan)[QStringLiteral("map_add")]);
    connect(_add, &QToolButton::clicked, this, [this] { addTable(); });
    _save = new QPushButton(rstIcon(RstIcon::checkCircle, RstColor::teal, 18), (*_lan)[QStringLiteral("map_save")]);
    _save->setObjectName(QStringLiteral("rstMapSave"));
    _save->setFixedHeight(36);
    connect(_save, &QPushButton::clicked, this, [this] { save(); });
    auto *bar = new RstAppBar((*_lan)[QStringLiteral("map_editor")] + QStringLiteral(" — ") +
                                  editorText(J::string(jsonField(_area, "name"))),
                              {_add, _save});
    _title = bar->titleLabel();
    // The back button goes into the bar's first row. If that item is not a box layout, the bar is
    // left without the button and the rest of the page is built as usual.
    if (auto *row = qobject_cast<QBoxLayout *>(bar->layout()->itemAt(0)->layout())) {
        QPointer<RstFloorEditorPage> self = this;
        row->insertWidget(0, rstSettingsBackButton(this, [self] { if (self) self->back(); }), 0, Qt::AlignVCenter);
        row->setContentsMargins(AppSpace::xxs, 0, AppSpace::s, 0);
    }
    // The bar stays above the states: its back arrow leaves a map still loading or not read.
    top()->addWidget(bar);
    auto *hint = new QLabel((*_lan)[QStringLiteral("map_hint")]);
    hint->setObjectName(QStringLiteral("rstMapHint"));
    hint->setWordWrap(true);
    hint->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::s);
    AppStyle::setSize(hint, TextSize::note);
    setRstInk(hint, palette.textSecondary);
    layout->addWidget(hint);
    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setLayoutDirection(Qt::LeftToRight);
    _canvas = new RstFloorCanvas(_model);
    _scroll->setWidget(_canvas);
    layout->addWidget(_scroll, 1);
    connect(_canvas, &RstFloorCanvas::changed, this, [this] { _changed(); });
    connect(_canvas, &RstFloorCanvas::tapped, this, [this](int index) { editTable(index); });
    setContent(content);
    // A table is added only to a map that shows (never to one still loading or not read).
    connect(this, &Page::loadEnded, this, [this] { _changed(); });
    _changed();
    // Filtering the whole application lets the page see Escape before the widget that has the
    // focus. The destructor takes the filter off again.
    qApp->installEventFilter(this);
}

// Starts from a row that holds the id alone, so the title has no area name until the read is
// applied. The loader must be set before refresh(), which runs it.
RstFloorEditorPage *RstFloorEditorPage::forArea(RstSettingsDeps deps, std::int64_t areaId) {
    auto *editor = new RstFloorEditorPage(std::move(deps), Json{{"id", areaId}}, Json::array());
    // The first read, and the retry of a failed one, show "loading".
    editor->setLoader([editor] {
        editor->run(readAreaOf(editor->_deps, editor->_area), [editor](AreaRead read) {
            editor->_apply(std::move(read));
            return true;
        });
        // Called right after the read starts, so the add button is disabled while it runs; the end
        // of the load calls _changed() once more.
        editor->_changed();
    });
    editor->refresh();
    return editor;
}

void RstFloorEditorPage::_showTitle() {
    _title->setText((*_lan)[QStringLiteral("map_editor")] + QStringLiteral(" — ") + editorText(J::string(jsonField(_area, "name"))));
}

// Reads the same data as the loader but outside the page's load states, so the map stays visible
// meanwhile. _saveNow() uses it after a conflict.
QCoro::Task<void> RstFloorEditorPage::_loadFromFloor() {
    QPointer<RstFloorEditorPage> self = this;
    QCoro::Task<AreaRead> reading = readAreaOf(_deps, _area);
    AreaRead read = co_await std::move(reading);
    if (self) _apply(std::move(read));
}

// Replaces the model, and with it any edits not saved. The model is loaded before refit() because
// the canvas takes its size from it, and the title needs the new row.
void RstFloorEditorPage::_apply(AreaRead read) {
    _area = std::move(read.area);
    _model.load(_area, read.tables);
    _canvas->refit();
    _showTitle();
    _changed();
}

// The application object may already be gone when the page is destroyed at shutdown.
RstFloorEditorPage::~RstFloorEditorPage() {
    if (qApp) qApp->removeEventFilter(this);
}

// The filter sees keys meant for other windows as well, hence the test that the target is in this
// page's window. An open dialog or popup keeps Escape for itself, and a map without changes leaves
// the key to the usual handling. Returning true stops the key here.
bool RstFloorEditorPage::eventFilter(QObject *watched, QEvent *event) {
    // The back key asks before unsaved changes go (the stack would otherwise close the screen).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && isVisible() &&
        _model.dirty() && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window() &&
        !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
        back();
        return true;
    }
    return Page::eventFilter(watched, event);
}

// Derives what is enabled from the model, _saving and the load state, so it must be called after a
// change to one of them. Saving needs unsaved changes; adding needs a map that shows.
void RstFloorEditorPage::_changed() {
    _save->setEnabled(_model.dirty() && !_saving);
    _add->setEnabled(!_saving && _shown());
    _canvas->setReadOnly(_saving);
    _canvas->update();
}

void RstFloorEditorPage::_setSaving(bool on) {
    _saving = on;
    _changed();
}

// A reload over a map already on screen counts as not shown, because its answer will replace the
// model.
bool RstFloorEditorPage::_shown() const { return state() == State::content && !loadRunning(); }

void RstFloorEditorPage::addTable() {
    if (_saving || !_shown()) return;
    _model.addTable();
    _changed();
}

// The index is a position in the model's table list. The dialog does not block, so the conditions
// tested here are tested again when it finishes.
void RstFloorEditorPage::editTable(int index) {
    if (_saving || index < 0 || std::size_t(index) >= _model.tables().size()) return;
    auto *dialog = new RstTableDialog(*_lan, _model.tables()[std::size_t(index)], this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    _dialog = dialog;
    QPointer<RstTableDialog> guard = dialog;
    // Applies the choice after the dialog closes. It is dropped if a save has begun or the index
    // no longer fits the list, and a cancelled dialog matches neither branch.
    connect(dialog, &QDialog::finished, this, [this, guard, index] {
        if (!guard || _saving || std::size_t(index) >= _model.tables().size()) return;
        if (guard->choice() == RstTableDialog::Choice::save) {
            _model.applyEdit(std::size_t(index), guard->number().toStdString(), guard->seats(), guard->round());
        } else if (guard->choice() == RstTableDialog::Choice::remove) {
            // A false from remove() means the model refused, which the user is told with the busy
            // message.
            if (!_model.remove(std::size_t(index))) showRstMessage(this, (*_lan)[QStringLiteral("map_busy")], true);
        }
        _changed();
    });
    // The pointer is compared and not followed, since the dialog is being destroyed. The
    // comparison keeps a newer dialog's pointer from being cleared by an older one.
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (_dialog == dialog) _dialog = nullptr;
    });
    dialog->open();
}

// Does nothing while a save runs or when there is nothing to save, so calls from outside the
// button obey the same conditions.
void RstFloorEditorPage::save() {
    if (_saving || !_model.dirty()) return;
    tasks()->start(_saveNow(), [] {});
}

// Checks the layout, sends it whole, and treats the answer by its status. Each path after
// _setSaving(true) clears the flag again, unless the page is gone by then.
QCoro::Task<void> RstFloorEditorPage::_saveNow() {
    QPointer<RstFloorEditorPage> self = this;
    const LanStrings &lan = *_lan;
    // Two tables with one number are refused before anything is sent, and the edits stay for the
    // user to correct.
    if (_model.hasDuplicateNumbers()) {
        showRstMessage(this, lan[QStringLiteral("map_dup")], true);
        co_return;
    }
    // No address, a blank one or no client all mean the server cannot be reached, so the user sees
    // the offline message without a request being tried.
    const std::optional<QString> base = _deps.baseUrl ? _deps.baseUrl() : std::nullopt;
    if (!base || base->trimmed().isEmpty() || !_deps.client) {
        showRstMessage(this, lan[QStringLiteral("map_offline")], true);
        co_return;
    }
    // Editing is locked before the body is taken, so the model cannot drift from what was sent
    // while the answer is awaited.
    _setSaving(true);
    const Json body = _model.body();
    const QString path = QStringLiteral("/rst/areas/%1/layout").arg(_areaId);
    const RstSettingsDeps deps = _deps;
    // Zero stands for no answer at all: an ApiException leaves it there, and the checks below
    // treat it like a server error.
    int status = 0;
    QString message;
    try {
        QCoro::Task<ApiResponse> sending = deps.client->put(*base, path, body, true);
        const ApiResponse reply = co_await std::move(sending);
        status = reply.statusCode;
        message = QString::fromStdString(J::string(jsonField(reply.body, "message")));
    } catch (const ApiException &) {
        status = 0;
    }
    if (!self) co_return;
    if (status >= 200 && status <= 299) {
        // The configuration is pulled before the page closes, so whoever listens to
        // closedWith(true) runs after the pull. Closing goes straight to _close(), which does not
        // ask about unsaved changes.
        if (deps.refreshConfig) {
            QCoro::Task<void> pulling = deps.refreshConfig();
            co_await std::move(pulling);
        }
        if (!self) co_return;
        showRstMessage(self, lan[QStringLiteral("map_saved")]);
        self->_setSaving(false);
        self->_close(true);
        co_return;
    }
    // On a conflict the configuration and then the floor are read again, and the stored layout
    // replaces the user's edits. The saving flag stays on through both reads, so nobody edits a
    // map about to be replaced.
    if (status == 409) {
        if (deps.refreshConfig) {
            QCoro::Task<void> pulling = deps.refreshConfig();
            co_await std::move(pulling);
        }
        if (!self) co_return;
        QCoro::Task<void> loading = self->_loadFromFloor();
        co_await std::move(loading);
        if (!self) co_return;
        showRstMessage(self, lan[QStringLiteral("map_conflict")], true);
    } else if (status == 0 || status >= 500) {
        // The model is untouched here, so it is still dirty and the save button comes back for
        // another try. A 503 ends here, while a 422 goes on to the branch that shows the server's
        // message, or the generic error when there is none.
        showRstMessage(self, lan[QStringLiteral("map_offline")], true);
    } else {
        showRstMessage(self, message.isEmpty() ? lan.error(QStringLiteral("generic")) : message, true);
    }
    self->_setSaving(false);
}

// Closes at once when nothing would be lost; otherwise the question in _back() decides.
void RstFloorEditorPage::back() {
    if (!_model.dirty()) {
        _close(false);
        return;
    }
    tasks()->start(_back(), [] {}, {}, QStringLiteral("back"));
}

QCoro::Task<void> RstFloorEditorPage::_back() {
    QPointer<RstFloorEditorPage> self = this;
    ConfirmOptions options;
    options.cancelLabel = (*_lan)[QStringLiteral("cancel")];
    options.confirmLabel = (*_lan)[QStringLiteral("discard")];
    options.destructive = true;
    const QString message = (*_lan)[QStringLiteral("map_unsaved")];
    const QString title = (*_lan)[QStringLiteral("map_editor")];
    QCoro::Task<bool> asking = confirmAction(this, message, title, options);
    const bool leave = co_await std::move(asking);
    // Declining keeps the page open with its edits. The page may also have gone while the question
    // was open, hence the second test.
    if (leave && self) self->_close(false);
}

// The flag is set before the signal, so closedWith() is emitted once even if a listener or a
// second back leads here again. Listeners are told before the page is taken off the screen.
void RstFloorEditorPage::_close(bool saved) {
    if (_closed) return;
    _closed = true;
    emit closedWith(saved);
    rstSettingsClose(this);
}

}  // namespace kelu
