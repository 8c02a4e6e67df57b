// The define-product form of the till: for a code that found no product, the cashier gives a
// name and, optionally, a product number, a sale price and a group; the product is created on
// the server, stored in the local catalogue and answered. Only the name is checked here; the
// server judges the rest and its refusals show in the form, which stays open with what was
// typed. Closing it answers nothing.
#pragma once

#include "data/db/tables/product_groups.h"
#include "data/db/tables/products.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <exception>
#include <memory>
#include <optional>
#include <vector>
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelu {

class ProductRepository;
class ProductService;

// The typed price: trimmed, "," read as ".", none for a text that is no number.
std::optional<double> definePriceOf(const QString &text);
// The form's text for a failed save.
QString defineProductError(std::exception_ptr error);

class DefineProductSheet : public QDialog {
    Q_OBJECT
public:
    DefineProductSheet(QWidget *parent, QString barcode, const std::vector<ProductGroup> &groups, const QString &languageCode,
                       std::shared_ptr<ProductRepository> products, std::shared_ptr<ProductService> service);

    std::optional<Product> product() const { return _product; }
    QLineEdit *nameField() const { return _name; }
    QLineEdit *numberField() const { return _number; }
    QLineEdit *priceField() const { return _price; }
    QLineEdit *barcodeField() const { return _barcode; }
    QComboBox *groupBox() const { return _group; }  // null without groups
    QPushButton *saveButton() const { return _save; }
    QLabel *errorLabel() const { return _error; }
    bool busy() const { return _busy; }

private:
    QCoro::Task<void> _saveProduct();
    void _setBusy(bool busy);
    void _showError(const QString &text);

    std::shared_ptr<ProductRepository> _products;
    std::shared_ptr<ProductService> _service;
    std::vector<ProductGroup> _groups;
    QString _code;
    QLineEdit *_number;
    QLineEdit *_name;
    QLineEdit *_barcode;
    QLineEdit *_price;
    QComboBox *_group = nullptr;
    QLabel *_error;
    QPushButton *_cancel;
    QPushButton *_save;
    bool _busy = false;
    std::optional<Product> _product;
};

QCoro::Task<std::optional<Product>> showDefineProductSheet(QWidget *context, QString barcode, std::vector<ProductGroup> groups,
                                                           QString languageCode, std::shared_ptr<ProductRepository> products,
                                                           std::shared_ptr<ProductService> service);

}  // namespace kelu
