/*
 * Collects a new product's details in a modal form and saves them in two steps, first through the
 * service and then into the repository. _saveProduct builds the draft, locks the form while it
 * waits, and either keeps the stored product and accepts the dialog or shows the failure in the
 * banner. showDefineProductSheet wraps this in one awaitable call, which picks the product up from
 * the accepted signal.
 */
#include "features/till/define_product_sheet.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/product_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "data/network/api_exception.h"
#include "data/repositories/domain_rows.h"
#include "data/repositories/product_repository.h"
#include "data/services/product_define_exception.h"
#include "data/services/product_service.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace kelu {

// " 12,5 " gives 12.5. An empty field gives none, which leaves the draft without a price.
std::optional<double> definePriceOf(const QString &text) {
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Rethrows the error to sort it by type: a ProductDefineException brings its own text, an
// ApiException becomes the connection hint, anything else the generic text. The pointer must hold
// an exception, as rethrowing a null one is undefined.
QString defineProductError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProductDefineException &e) {
        return e.message();
    } catch (const ApiException &) {
        return ProductTexts::defineNeedsConnection();
    } catch (...) {
        return ConnectionTexts::genericError();
    }
}

// _code has to stay declared before _barcode in the class: members are initialised in declaration
// order, and the barcode field is filled from _code after the argument was moved into it.
DefineProductSheet::DefineProductSheet(QWidget *parent, QString barcode, const std::vector<ProductGroup> &groups,
                                       const QString &languageCode, std::shared_ptr<ProductRepository> products,
                                       std::shared_ptr<ProductService> service)
    : QDialog(parent), _products(std::move(products)), _service(std::move(service)), _groups(groups), _code(std::move(barcode)),
      _number(new QLineEdit), _name(new QLineEdit), _barcode(new QLineEdit(_code)), _price(new QLineEdit), _error(new QLabel),
      _cancel(new QPushButton(HomeTexts::cancel())), _save(new QPushButton(ProductTexts::save())) {
    setObjectName(QStringLiteral("defineProductSheet"));
    setWindowTitle(ProductTexts::defineProduct());
    setModal(true);
    setMaximumWidth(480);
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::sm, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    addSheetHandle(layout);
    auto *title = new QLabel(ProductTexts::defineProduct());
    title->setObjectName(QStringLiteral("dialogTitle"));
    AppStyle::setLook(title, {.size = TextSize::subtitle, .weight = TextWeight::bold, .tone = TextTone::accent});
    layout->addWidget(title);
    auto *form = new QFormLayout;
    _number->setLayoutDirection(Qt::LeftToRight);
    _barcode->setReadOnly(true);
    _barcode->setLayoutDirection(Qt::LeftToRight);
    _barcode->setObjectName(QStringLiteral("defineBarcode"));
    _price->setLayoutDirection(Qt::LeftToRight);
    _price->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), _price));
    _price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    form->addRow(ProductTexts::productNumber(), _number);
    form->addRow(ProductTexts::productName(), _name);
    form->addRow(ProductTexts::productBarcode(), _barcode);
    form->addRow(ProductTexts::productSalePrice(), _price);
    if (!_groups.empty()) {
        _group = new QComboBox;
        _group->setObjectName(QStringLiteral("defineGroup"));
        // The first entry is blank and carries an invalid QVariant. It is selected from the start
        // and means "no group"; _saveProduct recognises it by isValid().
        _group->addItem(QString(), QVariant());
        for (const ProductGroup &group : _groups) _group->addItem(displayNameOf(group, languageCode), QVariant::fromValue(group.id));
        form->addRow(ProductTexts::productGroup(), _group);
    }
    layout->addLayout(form);
    _error->setObjectName(QStringLiteral("error"));
    _error->setWordWrap(true);
    _error->setProperty("role", QStringLiteral("errorBanner"));
    _error->hide();
    layout->addWidget(_error);
    auto *actions = new QHBoxLayout;
    _cancel->setMinimumHeight(50);
    _save->setMinimumHeight(50);
    _save->setObjectName(QStringLiteral("defineSave"));
    _save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    actions->addWidget(_cancel, 1);
    actions->addWidget(_save, 2);
    layout->addLayout(actions);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_save, &QPushButton::clicked, this, [this] {
        // One save at a time, so a repeated click cannot create the product twice.
        if (_busy) return;
        auto task = _saveProduct();
        Q_UNUSED(task);
    });
    connect(_name, &QLineEdit::textChanged, this, [this] {
        if (_error->isVisible()) _showError(QString());
    });
    shapeSheet(this, opensWideSheet(parent));
    // The name gets the focus although the number is the first row, because it is the one required
    // field.
    _name->setFocus();
}

// The barcode field is left out because it is read-only anyway, and _group is null when there are
// no groups.
void DefineProductSheet::_setBusy(bool busy) {
    _busy = busy;
    for (QWidget *w : std::initializer_list<QWidget *>{_number, _name, _price, _cancel, _save}) w->setEnabled(!busy);
    if (_group) _group->setEnabled(!busy);
}

void DefineProductSheet::_showError(const QString &text) {
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
}

QCoro::Task<void> DefineProductSheet::_saveProduct() {
    QPointer<DefineProductSheet> self = this;
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        _showError(ProductTexts::productNameRequired());
        co_return;
    }
    ProductDraft draft;
    // Taken from _code and not from the field, so the product gets exactly the code the sheet was
    // opened with.
    draft.barcode = _code;
    draft.name = name;
    draft.price = definePriceOf(_price->text());
    const QString number = _number->text().trimmed();
    if (!number.isEmpty()) draft.sku = number;
    if (_group && _group->currentData().isValid()) draft.groupId = _group->currentData().value<std::int64_t>();
    _setBusy(true);
    _showError(QString());
    // Local copies keep both objects alive across the awaits even if the sheet, which owns the
    // members, is destroyed meanwhile.
    std::shared_ptr<ProductService> service = _service;
    std::shared_ptr<ProductRepository> products = _products;
    std::optional<Product> stored;
    // Holds the exception until after the try block, so that the check of self and the unlocking
    // of the form are written once for success and failure.
    std::exception_ptr failure;
    try {
        Json item = co_await service->createProduct(std::move(draft));
        // The local row is made from the server's reply, so a failed createProduct leaves the
        // local catalogue untouched.
        stored = co_await products->upsertFromApi(std::move(item));
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet can be gone after the awaits; from here on members are used, so this check has to
    // come first.
    if (!self) co_return;
    _setBusy(false);
    if (stored) {
        // Must be set before accept(), whose accepted signal makes showDefineProductSheet read
        // product().
        _product = stored;
        accept();
        co_return;
    }
    _showError(defineProductError(failure));
}

QCoro::Task<std::optional<Product>> showDefineProductSheet(QWidget *context, QString barcode, std::vector<ProductGroup> groups,
                                                           QString languageCode, std::shared_ptr<ProductRepository> products,
                                                           std::shared_ptr<ProductService> service) {
    auto *sheet = new DefineProductSheet(context, std::move(barcode), groups, languageCode, std::move(products), std::move(service));
    std::optional<Product> answer;
    // The capture by reference holds because answer lives in this coroutine's frame, which stays
    // suspended while the sheet is open. A rejected sheet never runs the handler, so answer stays
    // empty.
    QObject::connect(sheet, &QDialog::accepted, sheet, [sheet, &answer] { answer = sheet->product(); });
    co_await runModal(sheet);
    co_return answer;
}

}  // namespace kelu
