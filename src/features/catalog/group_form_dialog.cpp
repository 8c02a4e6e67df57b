#include "features/catalog/group_form_dialog.h"

#include "base/text/trimmed.h"
#include "core/l10n/catalog_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "data/network/api_exception.h"
#include "features/catalog/labelled_field.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

Json optionalText(const std::optional<std::string> &text) { return text ? Json(*text) : Json(); }
Json optionalId(const std::optional<std::int64_t> &id) { return id ? Json(*id) : Json(); }

// Shows the entry of the id, or the first entry when it is not among them.
void showId(QComboBox *box, const std::optional<std::int64_t> &id) {
    const int at = id ? box->findData(qlonglong(*id)) : 0;
    box->setCurrentIndex(at < 0 ? 0 : at);
}

std::optional<std::int64_t> chosenId(const QComboBox *box) {
    const QVariant value = box->currentData();
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toLongLong();
}

}  // namespace

Json groupPayload(const rest::ItemGroup &group) {
    Json body = Json::object();
    body["name"] = group.name;
    body["name_en"] = optionalText(group.nameEn);
    body["code"] = optionalText(group.code);
    body["parent_id"] = optionalId(group.parentId);
    body["sort"] = group.sort;
    body["default_tax_group_id"] = optionalId(group.defaultTaxGroupId);
    body["is_active"] = group.isActive;
    return body;
}

GroupFormDialog::GroupFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::ItemGroup> group,
                                 std::vector<rest::ItemGroup> groups, std::vector<rest::TaxGroup> taxGroups)
    : QDialog(parent), _api(std::move(api)), _group(std::move(group)), _tasks(new TaskLauncher(this, QStringLiteral("groupForm"))) {
    setObjectName(QStringLiteral("groupForm"));
    setWindowTitle(_group ? CatalogTexts::editGroup() : CatalogTexts::newGroup());
    setMinimumWidth(380);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    auto *title = new QLabel(windowTitle());
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    column->addWidget(title);
    const struct {
        const char *key;
        QString label;
        int max;
        QString value;
    } lines[] = {
        {"name", CatalogTexts::name(), 100, _group ? QString::fromStdString(_group->name) : QString()},
        {"name_en", CatalogTexts::nameEn(), 100, _group ? QString::fromStdString(_group->nameEn.value_or("")) : QString()},
        {"code", CatalogTexts::code(), 20, _group ? QString::fromStdString(_group->code.value_or("")) : QString()},
    };
    for (const auto &line : lines) {
        auto *field = LabelledField::line(line.label, line.max);
        field->lineEdit()->setObjectName(QString::fromLatin1(line.key));
        field->lineEdit()->setText(line.value);
        _fields[line.key] = field;
        column->addWidget(field);
    }
    _parent = new QComboBox;
    _parent->setObjectName(QStringLiteral("parentGroup"));
    _parent->addItem(CatalogTexts::mainGroup(), QVariant());
    for (const rest::ItemGroup &other : groups) {
        if (_group && other.id == _group->id) continue;
        _parent->addItem(QString::fromStdString(other.name), qlonglong(other.id));
    }
    if (_group) _parentId = _group->parentId;
    showId(_parent, _parentId);
    connect(_parent, &QComboBox::activated, this, [this] { _parentId = chosenId(_parent); });
    _fields["parent_id"] = new LabelledField(CatalogTexts::parentGroup(), _parent);
    column->addWidget(_fields["parent_id"]);
    _tax = new QComboBox;
    _tax->setObjectName(QStringLiteral("defaultTax"));
    _tax->addItem(CatalogTexts::none(), QVariant());
    for (const rest::TaxGroup &tax : taxGroups) _tax->addItem(QString::fromStdString(tax.name), qlonglong(tax.id));
    if (_group) _taxId = _group->defaultTaxGroupId;
    showId(_tax, _taxId);
    connect(_tax, &QComboBox::activated, this, [this] { _taxId = chosenId(_tax); });
    column->addWidget(new LabelledField(CatalogTexts::defaultTax(), _tax, CatalogTexts::defaultTaxHelper()));
    auto *sort = LabelledField::line(CatalogTexts::order(), 0);
    sort->lineEdit()->setObjectName(QStringLiteral("sort"));
    sort->lineEdit()->setText(_group ? QString::number(_group->sort) : QStringLiteral("0"));
    sort->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    _fields["sort"] = sort;
    column->addWidget(sort);
    _status = new QCheckBox;
    _status->setObjectName(QStringLiteral("status"));
    _status->setChecked(_group ? _group->isActive : true);
    const auto statusText = [this] {
        _status->setText(CatalogTexts::status() + QStringLiteral(" — ") + (_status->isChecked() ? CatalogTexts::active() : CatalogTexts::inactive()));
    };
    statusText();
    connect(_status, &QCheckBox::toggled, this, statusText);
    column->addWidget(_status);
    _cancelButton = DialogActionButton::cancel();
    _saveButton = new DialogActionButton(CatalogTexts::catalogSave(), [this] { submit(); });
    _saveButton->setObjectName(QStringLiteral("saveGroup"));
    column->addWidget(new DialogActionsRow({_cancelButton, _saveButton}));
}

QLineEdit *GroupFormDialog::field(const std::string &key) const {
    return _fields.contains(key) ? _fields.at(key)->lineEdit() : nullptr;
}

QString GroupFormDialog::fieldError(const std::string &key) const {
    return _fields.contains(key) ? _fields.at(key)->error() : QString();
}

Json GroupFormDialog::payload() const {
    const auto textOrNull = [this](const char *key) {
        const std::string text = trimmed(_fields.at(key)->text().toStdString());
        return text.empty() ? Json() : Json(text);
    };
    Json body = Json::object();
    body["name"] = trimmed(_fields.at("name")->text().toStdString());
    body["name_en"] = textOrNull("name_en");
    body["code"] = textOrNull("code");
    body["parent_id"] = optionalId(_parentId);
    body["sort"] = parseIntegerText(trimmed(_fields.at("sort")->text().toStdString())).value_or(0);
    body["default_tax_group_id"] = optionalId(_taxId);
    body["is_active"] = _status->isChecked();
    return body;
}

void GroupFormDialog::submit() {
    if (_saving) return;
    for (auto &[key, field] : _fields) field->setError({});
    if (trimmed(_fields["name"]->text().toStdString()).empty()) {
        _fields["name"]->setError(CatalogTexts::enterName());
        return;
    }
    _saving = true;
    _saveButton->setEnabled(false);
    _cancelButton->setEnabled(false);
    _saveButton->setBusy(true);
    std::optional<std::int64_t> id;
    if (_group) id = _group->id;
    QPointer<GroupFormDialog> self = this;
    _tasks->start(
        _api->saveGroup(payload(), id),
        [self] {
            if (!self) return;
            showSuccess(self->parentWidget(), CatalogTexts::saved());
            self->accept();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            self->_saving = false;
            self->_saveButton->setEnabled(true);
            self->_cancelButton->setEnabled(true);
            self->_saveButton->setBusy(false);
            try {
                std::rethrow_exception(error);
            } catch (const ApiException &api) {
                if (api.statusCode() == 422) {
                    for (const char *key : {"name", "name_en", "code", "parent_id"}) {
                        if (const std::optional<QString> message = api.fieldError(QString::fromLatin1(key))) self->_fields[key]->setError(*message);
                    }
                }
                showError(self, api.message());
            } catch (...) {
                showError(self, CatalogTexts::groupSaveFailed());
            }
        });
}

}  // namespace kelu::features::catalog
