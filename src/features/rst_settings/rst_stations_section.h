// The kitchen stations tab of the restaurant settings: the stations of the setup data as cards,
// and their dialog (name, code, output, readiness tracking, the network printer, the fallback
// station and the item groups routed to the station). A save sends the station (POST for a new
// one under the action's idempotency key, PUT for an existing one), then its routing, which
// keeps the station's item-level routes; a created station whose reply carries no id gets no
// routing call and the save reports an error. The groups are the tenant's, else the menu's groups
// this till keeps; a failed read with none kept says so with a retry in the stations' place.
#pragma once

#include "features/rst_settings/rst_records_section.h"
#include "restaurant/domain/rst_station_form.h"

#include <QDialog>

#include <map>
#include <optional>
#include <set>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class RstFieldGrid;
class RstSectionRead;

// The station dialog's working values.
struct RstStationEdit {
    RstStationForm form;
    std::set<std::int64_t> groups;
};

class RstStationDialog : public QDialog {
    Q_OBJECT
public:
    // `station` none for a new station; `others` the stations it may fall back to.
    RstStationDialog(const RstSettingsHost &host, const std::optional<nlohmann::ordered_json> &station,
                     const nlohmann::ordered_json &others, const std::vector<RstItemGroup> &groups, RstStationEdit edit,
                     int itemRoutes, QWidget *parent = nullptr);

    const RstStationEdit &edit() const { return _edit; }
    QLineEdit *nameField() const { return _name; }
    QLineEdit *codeField() const { return _code; }
    QComboBox *outputBox() const { return _output; }
    QComboBox *trackingBox() const { return _tracking; }
    QComboBox *modeBox() const { return _mode; }
    QLineEdit *hostField() const { return _host; }
    QLineEdit *portField() const { return _port; }
    QLineEdit *copiesField() const { return _copies; }
    QLineEdit *codepageField() const { return _codepage; }
    QComboBox *fallbackBox() const { return _fallback; }
    QPushButton *groupChip(std::int64_t groupId) const;
    QPushButton *saveButton() const { return _save; }
    // The printer fields shown for the output and mode now.
    bool printerShown() const;
    bool codepageShown() const;

private:
    void _read();
    void _showDependent();
    void _trySave();

    const RstSettingsStrings *_t;
    RstStationEdit _edit;
    QLineEdit *_name = nullptr;
    QLineEdit *_code = nullptr;
    QComboBox *_output = nullptr;
    QComboBox *_tracking = nullptr;
    QLineEdit *_host = nullptr;
    QLineEdit *_port = nullptr;
    QComboBox *_paper = nullptr;
    QLineEdit *_copies = nullptr;
    QComboBox *_mode = nullptr;
    QLineEdit *_codepage = nullptr;
    QComboBox *_fallback = nullptr;
    std::vector<QWidget *> _printerFields;
    QWidget *_codepageField = nullptr;
    RstFieldGrid *_grid = nullptr;
    std::map<std::int64_t, QPushButton *> _chips;
    QPushButton *_save = nullptr;
};

class RstStationsSection : public RstRecordsSection {
    Q_OBJECT
public:
    explicit RstStationsSection(RstSettingsHost host, QWidget *parent = nullptr);

    // Whether the read of the item groups has answered (well or not), and the read.
    bool groupsLoaded() const { return _groupsLoaded; }
    RstSectionRead *groupsRead() const { return _read; }
    const std::vector<RstItemGroup> &groups() const { return _groups; }
    // Opens the dialog for a new station (none) or an existing one; the dialog shown while it is
    // open is `openDialog`.
    void openEditor(const std::optional<nlohmann::ordered_json> &station);
    RstStationDialog *openDialog() const { return static_cast<RstStationDialog *>(recordDialog()); }
    void remove(const nlohmann::ordered_json &station);
    // Sends a dialog's values (what "save" in the dialog runs).
    void saveStation(std::optional<nlohmann::ordered_json> station, RstStationEdit edit);

protected:
    void hostChanged(bool) override { _show(); }

private:
    QCoro::Task<RstApiResult> _readGroups();
    QCoro::Task<void> _save(std::optional<nlohmann::ordered_json> station, RstStationEdit edit);
    QString _groupName(std::int64_t id) const;
    void _show();

    std::vector<RstItemGroup> _groups;
    bool _groupsLoaded = false;
    RstSectionRead *_read = nullptr;
};

}  // namespace kelu
