#include "features/catalog/price_list_form_dialog.h"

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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

QString percentText(const std::optional<double> &value) {
    return value ? QString::fromStdString(shortestDoubleText(*value)) : QString();
}

std::optional<double> percentOf(const QString &text) {
    const std::string value = trimmed(text.toStdString());
    if (value.empty()) return std::nullopt;
    return parseDecimalText(value);
}

// An empty text passes; any other must read as a decimal number.
bool percentReads(const QString &text) {
    const std::string value = trimmed(text.toStdString());
    return value.empty() || (value.find_first_not_of("0123456789.-") == std::string::npos && parseDecimalText(value));
}

}  // namespace

PriceListFormDialog::PriceListFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::PriceList> list,
                                         std::vector<rest::PriceList> lists)
    : QDialog(parent), _api(std::move(api)), _list(std::move(list)), _tasks(new TaskLauncher(this, QStringLiteral("priceListForm"))) {
    setObjectName(QStringLiteral("priceListForm"));
    setWindowTitle(_list ? CatalogTexts::editPriceList() : CatalogTexts::newPriceList());
    setMinimumWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    auto *title = new QLabel(windowTitle());
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    column->addWidget(title);

    auto *name = LabelledField::line(CatalogTexts::name(), 100);
    name->lineEdit()->setObjectName(QStringLiteral("name"));
    name->lineEdit()->setText(_list ? QString::fromStdString(_list->name) : QString());
    _fields["name"] = name;
    column->addWidget(name);

    auto *pair = new QHBoxLayout;
    auto *currency = LabelledField::line(CatalogTexts::catalogCurrency(), 3);
    currency->lineEdit()->setObjectName(QStringLiteral("currency"));
    currency->lineEdit()->setText(_list ? QString::fromStdString(_list->currency) : QStringLiteral("ILS"));
    _fields["currency"] = currency;
    pair->addWidget(currency, 1);
    _type = new QComboBox;
    _type->setObjectName(QStringLiteral("listType"));
    _type->setMinimumHeight(36);
    _type->addItem(CatalogTexts::sale(), QStringLiteral("sales"));
    _type->addItem(CatalogTexts::purchase(), QStringLiteral("purchase"));
    _type->setCurrentIndex(_list && _list->type == "purchase" ? 1 : 0);
    pair->addWidget(new LabelledField(CatalogTexts::type(), _type), 1);
    column->addLayout(pair);

    _parent = new QComboBox;
    _parent->setObjectName(QStringLiteral("parentList"));
    _parent->setMinimumHeight(36);
    _parent->addItem(CatalogTexts::independent(), QVariant());
    for (const rest::PriceList &other : lists) {
        if (_list && other.id == _list->id) continue;
        _parent->addItem(QString::fromStdString(other.name), qlonglong(other.id));
    }
    if (_list) _parentId = _list->parentId;
    const int at = _parentId ? _parent->findData(qlonglong(*_parentId)) : 0;
    _parent->setCurrentIndex(at < 0 ? 0 : at);
    column->addWidget(new LabelledField(CatalogTexts::inheritsFrom(), _parent, CatalogTexts::inheritsHelper()));

    const auto percentField = [this, column](const char *key, const QString &label, const std::optional<double> &value) {
        auto *field = LabelledField::line(label, 0);
        field->lineEdit()->setObjectName(QString::fromLatin1(key));
        field->lineEdit()->setText(percentText(value));
        field->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), field->lineEdit()));
        _fields[key] = field;
        column->addWidget(field);
    };
    percentField("parent_adjustment_percent", CatalogTexts::adjustment(), _list ? _list->parentAdjustmentPercent : std::nullopt);
    percentField("max_discount_percent", CatalogTexts::maxDiscount(), _list ? _list->maxDiscountPercent : std::nullopt);
    const auto followParent = [this] { _fields["parent_adjustment_percent"]->lineEdit()->setEnabled(_parentId.has_value()); };
    followParent();
    connect(_parent, &QComboBox::activated, this, [this, followParent] {
        const QVariant value = _parent->currentData();
        _parentId = value.isValid() && !value.isNull() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
        followParent();
    });

    _taxInclusive = new QCheckBox(CatalogTexts::taxInclusivePrices());
    _taxInclusive->setObjectName(QStringLiteral("taxInclusive"));
    _taxInclusive->setChecked(_list && _list->taxInclusive);
    column->addWidget(_taxInclusive);
    _default = new QCheckBox(CatalogTexts::defaultListSwitch());
    _default->setObjectName(QStringLiteral("isDefault"));
    _default->setChecked(_list && _list->isDefault);
    column->addWidget(_default);
    _status = new QCheckBox;
    _status->setObjectName(QStringLiteral("status"));
    _status->setChecked(_list ? _list->isActive : true);
    const auto statusText = [this] {
        _status->setText(CatalogTexts::status() + QStringLiteral(" — ") +
                         (_status->isChecked() ? CatalogTexts::activeList() : CatalogTexts::inactiveList()));
    };
    statusText();
    connect(_status, &QCheckBox::toggled, this, statusText);
    column->addWidget(_status);

    _cancelButton = DialogActionButton::cancel();
    _saveButton = new DialogActionButton(CatalogTexts::catalogSave(), [this] { submit(); });
    _saveButton->setObjectName(QStringLiteral("savePriceList"));
    column->addWidget(new DialogActionsRow({_cancelButton, _saveButton}));
}

QLineEdit *PriceListFormDialog::field(const std::string &key) const {
    return _fields.contains(key) ? _fields.at(key)->lineEdit() : nullptr;
}

QString PriceListFormDialog::fieldError(const std::string &key) const {
    return _fields.contains(key) ? _fields.at(key)->error() : QString();
}

Json PriceListFormDialog::payload() const {
    const auto percent = [this](const char *key) {
        const std::optional<double> value = percentOf(_fields.at(key)->text());
        return value ? Json(*value) : Json();
    };
    Json body = Json::object();
    body["name"] = trimmed(_fields.at("name")->text().toStdString());
    body["currency"] = trimmed(_fields.at("currency")->text().toUpper().toStdString());
    body["tax_inclusive"] = _taxInclusive->isChecked();
    body["type"] = _type->currentData().toString().toStdString();
    body["parent_id"] = _parentId ? Json(*_parentId) : Json();
    body["parent_adjustment_percent"] = percent("parent_adjustment_percent");
    body["max_discount_percent"] = percent("max_discount_percent");
    body["is_default"] = _default->isChecked();
    body["is_active"] = _status->isChecked();
    return body;
}

void PriceListFormDialog::submit() {
    if (_saving) return;
    for (auto &[key, field] : _fields) field->setError({});
    bool ok = true;
    if (trimmed(_fields["name"]->text().toStdString()).empty()) {
        _fields["name"]->setError(CatalogTexts::enterName());
        ok = false;
    }
    for (const char *key : {"parent_adjustment_percent", "max_discount_percent"}) {
        if (!percentReads(_fields[key]->text())) {
            _fields[key]->setError(CatalogTexts::invalidValue());
            ok = false;
        }
    }
    if (!ok) return;
    _saving = true;
    _saveButton->setEnabled(false);
    _cancelButton->setEnabled(false);
    _saveButton->setBusy(true);
    std::optional<std::int64_t> id;
    if (_list) id = _list->id;
    QPointer<PriceListFormDialog> self = this;
    _tasks->start(
        _api->savePriceList(payload(), id),
        [self](rest::PriceList) {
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
                    for (const char *key : {"name", "currency", "parent_adjustment_percent", "max_discount_percent"}) {
                        if (const std::optional<QString> message = api.fieldError(QString::fromLatin1(key))) self->_fields[key]->setError(*message);
                    }
                }
                showError(self, api.message());
            } catch (...) {
                showError(self, CatalogTexts::listSaveFailed());
            }
        });
}

}  // namespace kelu::features::catalog
