// PriceListFormDialog: the dialog of a new or an edited price list, declared on the kit's form
// frame in its dialog: name, currency (sent in upper case), type, the parent it inherits from
// (any loaded list but the edited one) with the adjustment percent (editable only with a
// parent, sent either way), the maximum discount percent and the three switches. The frame
// checks, saves (its button busy while the save runs), puts a 422's field errors under name,
// currency and the percents and tells the server's message in a snackbar, and asks before a
// changed dialog closes.
#pragma once

#include "data/models/catalog/price_list.h"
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

class PriceListFormDialog : public FormDialog {
    Q_OBJECT
public:
    PriceListFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::PriceList> list,
                        std::vector<rest::PriceList> lists, std::optional<AppSession> session);

    QLineEdit *field(const std::string &key) const;
    QComboBox *typeChoice() const;
    QComboBox *parentChoice() const;
    QCheckBox *taxInclusiveSwitch() const;
    QCheckBox *defaultSwitch() const;
    QCheckBox *statusSwitch() const;
    QPushButton *saveButton() const { return page()->saveButton(); }
    QString fieldError(const std::string &key) const { return page()->form()->refusal(key); }
    // The request body of what the dialog holds.
    Json payload() const;
    void submit() { page()->submit(); }
};

}  // namespace features::catalog

}  // namespace kelu
