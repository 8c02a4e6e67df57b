// PriceListFormDialog: the dialog of a new or an edited price list: name, currency (sent in
// upper case) and type side by side, the parent it inherits from (any loaded list but the
// edited one) with the adjustment percent (editable only with a parent, sent either way), the
// maximum discount percent and the three switches. It sends the save itself, both buttons
// disabled while it runs; a 422 puts the field errors under name, currency and the percents.
#pragma once

#include "data/models/catalog/price_list.h"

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

class PriceListFormDialog : public QDialog {
    Q_OBJECT
public:
    PriceListFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::PriceList> list,
                        std::vector<rest::PriceList> lists);

    QLineEdit *field(const std::string &key) const;
    QComboBox *typeChoice() const { return _type; }
    QComboBox *parentChoice() const { return _parent; }
    QCheckBox *taxInclusiveSwitch() const { return _taxInclusive; }
    QCheckBox *defaultSwitch() const { return _default; }
    QCheckBox *statusSwitch() const { return _status; }
    DialogActionButton *saveButton() const { return _saveButton; }
    QString fieldError(const std::string &key) const;
    Json payload() const;
    void submit();

private:
    std::shared_ptr<CatalogApi> _api;
    std::optional<rest::PriceList> _list;
    TaskLauncher *_tasks;
    std::map<std::string, LabelledField *> _fields;
    QComboBox *_type = nullptr;
    QComboBox *_parent = nullptr;
    QCheckBox *_taxInclusive = nullptr;
    QCheckBox *_default = nullptr;
    QCheckBox *_status = nullptr;
    std::optional<std::int64_t> _parentId;
    DialogActionButton *_saveButton = nullptr;
    DialogActionButton *_cancelButton = nullptr;
    bool _saving = false;
};

}  // namespace features::catalog

}  // namespace kelu
