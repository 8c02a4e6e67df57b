// The areas tab of the restaurant settings: the floor areas of the setup data as cards (name,
// active badge, active tables, sort number) with edit, delete and the floor-map editor; the area
// dialog (name, sort number, and for an existing area the active switch). A new area is POSTed
// under the action's idempotency key with the number of listed areas as its proposed sort.
#pragma once

#include "features/rst_settings/rst_records_section.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kelu {

class RstAreaDialog : public QDialog {
    Q_OBJECT
public:
    RstAreaDialog(const RstSettingsHost &host, const std::optional<RstSetupArea> &area, int listed, QWidget *parent = nullptr);
    QLineEdit *nameField() const { return _name; }
    QLineEdit *sortField() const { return _sort; }
    QCheckBox *activeSwitch() const { return _active; }  // none for a new area
    QPushButton *saveButton() const { return _save; }
    nlohmann::ordered_json body() const;

private:
    QLineEdit *_name = nullptr;
    QLineEdit *_sort = nullptr;
    QCheckBox *_active = nullptr;
    QPushButton *_save = nullptr;
};

class RstAreasSection : public RstRecordsSection {
    Q_OBJECT
public:
    explicit RstAreasSection(RstSettingsHost host, QWidget *parent = nullptr);

    void openEditor(const std::optional<RstSetupArea> &area);
    RstAreaDialog *openDialog() const { return static_cast<RstAreaDialog *>(recordDialog()); }
    void remove(const RstSetupArea &area);
    void saveArea(std::optional<std::int64_t> id, nlohmann::ordered_json body);
    // Opens the floor-map editor of the area over the screen.
    QWidget *editMap(const RstSetupArea &area);

protected:
    void hostChanged(bool) override { _show(); }

private:
    QCoro::Task<void> _save(std::optional<std::int64_t> id, nlohmann::ordered_json body, QString key);
    void _show();
};

}  // namespace kelu
