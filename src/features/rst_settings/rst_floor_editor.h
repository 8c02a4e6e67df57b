// RstFloorEditorPage: the table layout of one dining area (RstFloorEditorModel) on a canvas
// the staff drag tables on; a tap opens the table's dialog (number, seats, round, delete). The
// whole layout goes to the cloud in one PUT /rst/areas/<id>/layout with the version it was read
// at; a 409 pulls the configuration, reads the floor again and starts over from it
// ("map_conflict"). While a save runs the canvas and the add button take no edits, so nothing
// done meanwhile is lost when the save closes the screen. Without a base URL the save says
// "map_offline". The screen closes with `closedWith(true)` after a save, `closedWith(false)`
// when left (asking first while there are unsaved changes).
#pragma once

#include "features/rst_settings/rst_settings_deps.h"
#include "restaurant/domain/rst_floor_editor_model.h"

#include "presentation/kit/page.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kelu {

class LanStrings;
class RstLoadFailure;

// The canvas: the tables drawn at their places, dragged with the mouse (snapped on release), a
// tap reported by `tapped`.
class RstFloorCanvas : public QWidget {
    Q_OBJECT
public:
    explicit RstFloorCanvas(RstFloorEditorModel &model, QWidget *parent = nullptr);

    void setZoom(double zoom);
    double zoom() const { return _zoom; }
    void setReadOnly(bool readOnly) { _readOnly = readOnly; }
    bool readOnly() const { return _readOnly; }
    // Where a table is drawn, in the widget's pixels.
    QRectF tableRect(std::size_t index) const;
    void refit();
    QSize sizeHint() const override;

signals:
    void tapped(int index);
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int _hit(const QPointF &at) const;

    RstFloorEditorModel &_model;
    double _zoom = 1.0;
    bool _readOnly = false;
    int _dragging = -1;
    QPointF _last;
    bool _moved = false;
};

// The table dialog: number, seats with minus and plus (1 to 100), round; cancel, delete, save.
class RstTableDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { cancel, remove, save };
    RstTableDialog(const LanStrings &lan, const RstEditTable &table, QWidget *parent = nullptr);
    Choice choice() const { return _choice; }
    QString number() const;
    std::int64_t seats() const { return _seats; }
    bool round() const;
    QLineEdit *numberField() const { return _number; }
    QPushButton *plusButton() const { return _plus; }
    QPushButton *minusButton() const { return _minus; }
    QCheckBox *roundSwitch() const { return _round; }
    QPushButton *saveButton() const { return _save; }
    QPushButton *deleteButton() const { return _delete; }

private:
    Choice _choice = Choice::cancel;
    std::int64_t _seats;
    QLineEdit *_number = nullptr;
    QLabel *_count = nullptr;
    QPushButton *_plus = nullptr;
    QPushButton *_minus = nullptr;
    QCheckBox *_round = nullptr;
    QPushButton *_save = nullptr;
    QPushButton *_delete = nullptr;
};

class RstFloorEditorPage : public Page {
    Q_OBJECT
public:
    RstFloorEditorPage(RstSettingsDeps deps, nlohmann::ordered_json area, nlohmann::ordered_json tables,
                         QWidget *parent = nullptr);
    ~RstFloorEditorPage() override;
    // The editor of the area with this id as the hub's floor read gives it: "loading" until the read
    // answers, and a read that fails shows what failed with a retry under the bar, nothing to add
    // to or save.
    static RstFloorEditorPage *forArea(RstSettingsDeps deps, std::int64_t areaId);

    RstFloorEditorModel &model() { return _model; }
    RstFloorCanvas *canvas() const { return _canvas; }
    QPushButton *saveButton() const { return _save; }
    QToolButton *addButton() const { return _add; }
    bool saving() const { return _saving; }
    RstTableDialog *openDialog() const { return _dialog; }

    void addTable();
    void editTable(int index);
    void save();
    // The back action: closes at once without unsaved changes, else asks.
    void back();

signals:
    void closedWith(bool saved);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An area's row and its tables as the floor gives them.
    struct AreaRead {
        nlohmann::ordered_json area;
        nlohmann::ordered_json tables;
    };
    static QCoro::Task<AreaRead> readAreaOf(RstSettingsDeps deps, nlohmann::ordered_json area);
    void _apply(AreaRead read);
    // Whether the area's map was read and shows (a table is added only then).
    bool _shown() const;
    QCoro::Task<void> _saveNow();
    QCoro::Task<void> _back();
    // Reads the floor through the gateway and loads this area's row and tables from it (the row
    // the editor has when the floor holds none).
    QCoro::Task<void> _loadFromFloor();
    void _showTitle();
    void _changed();
    void _setSaving(bool on);
    void _close(bool saved);

    RstSettingsDeps _deps;
    nlohmann::ordered_json _area;
    std::int64_t _areaId = 0;
    const LanStrings *_lan;
    RstFloorEditorModel _model;
    RstLoadFailure *_failure = nullptr;
    bool _saving = false;
    bool _closed = false;
    RstFloorCanvas *_canvas = nullptr;
    QScrollArea *_scroll = nullptr;
    QLabel *_title = nullptr;
    QPushButton *_save = nullptr;
    QToolButton *_add = nullptr;
    RstTableDialog *_dialog = nullptr;
};

}  // namespace kelu
