// GroupFormDialog: the dialog of a new or an edited item group, declared on the kit's form frame
// in its dialog: name, English name, code, the parent (any loaded group but the edited one),
// the default tax group, the order and the status. The frame checks the name, saves (its button
// busy while the save runs), puts a 422's field errors under their fields and tells the server's
// message, and asks before a changed dialog closes; the dialog closes (accepted) once the group
// is saved. A parent or tax group that is not among the choices shows the first entry and is
// sent back unchanged unless another is picked; an order that is no whole number goes as 0.
#pragma once

#include "data/models/catalog/item_group.h"
#include "data/models/catalog/tax_catalog.h"
#include "presentation/kit/form_dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelu {

class CatalogApi;

namespace features::catalog {

// The group's body: every key always there.
Json groupPayload(const rest::ItemGroup &group);

class GroupFormDialog : public FormDialog {
    Q_OBJECT
public:
    GroupFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::ItemGroup> group,
                    std::vector<rest::ItemGroup> groups, std::vector<rest::TaxGroup> taxGroups,
                    std::optional<AppSession> session = std::nullopt);

    QLineEdit *field(const std::string &key) const;
    QComboBox *parentChoice() const;
    QComboBox *taxChoice() const;
    QCheckBox *statusSwitch() const;
    QPushButton *saveButton() const { return page()->saveButton(); }
    QString fieldError(const std::string &key) const { return page()->form() ? page()->form()->refusal(key) : QString(); }
    // The body the save sends.
    Json payload() const;
    void submit() { page()->submit(); }
};

}  // namespace features::catalog

}  // namespace kelu
