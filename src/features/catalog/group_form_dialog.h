// GroupFormDialog: the dialog of a new or an edited item group: name, English name, code, the
// parent (any loaded group but the edited one), the default tax group, the order and the
// status. It sends the save itself; both its buttons are disabled while the request runs. A
// 422 puts the server's field errors under the name, English name, code and parent; the
// dialog closes (accepted) once the group is saved. A parent or tax group that is not among
// the choices shows the first entry and is sent back unchanged unless another is picked.
#pragma once

#include "data/models/catalog/item_group.h"
#include "data/models/catalog/tax_catalog.h"

#include <QDialog>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelu {

class CatalogApi;
class DialogActionButton;
class TaskLauncher;

namespace features::catalog {

class LabelledField;

// The group's body: every key always there.
Json groupPayload(const rest::ItemGroup &group);

class GroupFormDialog : public QDialog {
    Q_OBJECT
public:
    GroupFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::ItemGroup> group,
                    std::vector<rest::ItemGroup> groups, std::vector<rest::TaxGroup> taxGroups);

    QLineEdit *field(const std::string &key) const;
    QComboBox *parentChoice() const { return _parent; }
    QComboBox *taxChoice() const { return _tax; }
    QCheckBox *statusSwitch() const { return _status; }
    DialogActionButton *saveButton() const { return _saveButton; }
    DialogActionButton *cancelButton() const { return _cancelButton; }
    QString fieldError(const std::string &key) const;
    // The body the save sends.
    Json payload() const;
    void submit();

private:
    std::shared_ptr<CatalogApi> _api;
    std::optional<rest::ItemGroup> _group;
    TaskLauncher *_tasks;
    std::map<std::string, LabelledField *> _fields;
    QComboBox *_parent = nullptr;
    QComboBox *_tax = nullptr;
    QCheckBox *_status = nullptr;
    std::optional<std::int64_t> _parentId;
    std::optional<std::int64_t> _taxId;
    DialogActionButton *_saveButton = nullptr;
    DialogActionButton *_cancelButton = nullptr;
    bool _saving = false;
};

}  // namespace features::catalog

}  // namespace kelu
