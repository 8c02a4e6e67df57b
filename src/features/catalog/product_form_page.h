// ProductFormPage: the back office's form of one catalog item ("/erp/products/new",
// "/erp/products/{id}/edit"). It loads, one after the other, the item groups, brands, units,
// taxes and price lists and, for an existing item, the item; a failure of any shows the error
// view with its retry. The cards, in order: basic data (names, a price field per qualifying
// sales price list or the single sale price, the code, the description), the picture (shown,
// replaced by a file, removed; sent only on save), classification and tax (type, group, brand,
// tax group, the three flags), units (base unit, conversion units with their factors and the
// single default for sale and for purchase), barcodes (one primary; typed or read with the
// camera) and stock (tracking, negative balance, cost method, limits, the last purchase cost,
// the link to the item's movements and, for a restaurant account, to its options). Saving
// needs the create right for a new item and the update right for an existing one (without it the
// save hides and a note says so); the body is ItemDraft's. The form stands on the kit's form
// frame, the cards its one part: the frame loads, saves (busy while the save runs, never while
// the form loads), keeps a 422's field errors under their fields until the next save and asks
// before a changed form goes. After the item is stored the picture is uploaded or deleted (a
// failure of it is told, the save stands); the form then closes and the products list reloads.
#pragma once

#include "features/catalog/item_draft.h"
#include "presentation/kit/form_page.h"

#include "data/models/catalog/brand.h"
#include "data/models/catalog/item_group.h"
#include "data/models/catalog/tax_catalog.h"
#include "data/models/catalog/unit.h"
#include "data/network/api_exception.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class ImageLoader;

namespace features::catalog {

class LabelledField;

// What the form reaches outside itself.
struct ProductFormHooks {
    // Opens a route over the form (the item's movements), and in its place (the products list,
    // after a save of a form that lies over no page).
    std::function<void(const std::string &)> push;
    std::function<void(const std::string &)> go;
    // A picture file from the user (none: the desktop's file dialog).
    std::function<QCoro::Task<std::optional<QString>>()> pickImage;
    // A code read with the camera (none: the scanner page).
    std::function<QCoro::Task<std::optional<QString>>(QWidget *)> scan;
    ImageLoader *images = nullptr;
};

// What the form loads before it shows.
struct ProductFormData {
    std::vector<rest::ItemGroup> groups;
    std::vector<rest::Brand> brands;
    std::vector<rest::Unit> units;
    std::vector<rest::TaxGroup> taxGroups;
    std::vector<rest::PriceList> priceLists;  // the qualifying ones
    std::optional<rest::Item> item;
};

class ProductCards;

class ProductFormPage : public FormPage {
    Q_OBJECT
public:
    // A unit row and a barcode row of the form.
    struct UnitRowWidgets {
        QWidget *box = nullptr;
        QComboBox *unit = nullptr;
        LabelledField *factor = nullptr;
        QCheckBox *sales = nullptr;
        QCheckBox *purchase = nullptr;
        QToolButton *remove = nullptr;
        std::optional<std::int64_t> unitId;
    };
    struct BarcodeRowWidgets {
        QWidget *box = nullptr;
        QLineEdit *code = nullptr;
        QToolButton *scan = nullptr;
        QToolButton *remove = nullptr;
        QComboBox *unit = nullptr;
        QCheckBox *primary = nullptr;
        std::optional<std::int64_t> unitId;
    };

    ProductFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<std::int64_t> id,
                      ProductFormHooks hooks, QWidget *parent = nullptr);

    bool editing() const { return _id.has_value(); }
    bool mayStore() const;
    bool saving() const { return busy(); }
    // The form as it stands, as the body will be made from it.
    ItemDraft draft() const;

    // The controls, for tests (null until loaded).
    QLineEdit *nameField() const;
    QLineEdit *skuField() const;
    QLineEdit *saleField() const;
    QLineEdit *priceField(std::int64_t listId) const;
    QComboBox *typeChoice() const { return _type; }
    QComboBox *groupChoice() const { return _group; }
    QComboBox *brandChoice() const { return _brand; }
    QComboBox *taxChoice() const { return _tax; }
    QComboBox *baseUnitChoice() const { return _baseUnit; }
    QComboBox *negativeChoice() const { return _negative; }
    QCheckBox *trackStockSwitch() const { return _track; }
    QPushButton *addUnitButton() const { return _addUnit; }
    QPushButton *addBarcodeButton() const { return _addBarcode; }
    QPushButton *pickImageButton() const { return _pick; }
    QPushButton *removeImageButton() const { return _removeImage; }
    QPushButton *movementsLink() const { return _movements; }
    QPushButton *optionsLink() const { return _options; }  // a stored item, with the restaurant feature
    const std::vector<UnitRowWidgets> &unitRows() const { return _unitRows; }
    const std::vector<BarcodeRowWidgets> &barcodeRows() const { return _barcodeRows; }
    // The refusal or server error under a field by its body key (empty while none).
    QString fieldError(const std::string &key) const;
    QLabel *barcodesError() const { return _barcodesError; }
    // The picture's state: a picked file, the remove flag.
    const std::optional<QString> &pickedImage() const { return _picked; }
    bool removesImage() const { return _removeFlag; }

private:
    ProductFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<std::int64_t> id,
                      ProductFormHooks hooks, std::shared_ptr<ProductCards> cards, QWidget *parent);
    void _build(ProductFormData data);
    QWidget *_basicCard();
    QWidget *_pricesBlock();
    QWidget *_imageCard();
    QWidget *_classificationCard();
    QWidget *_unitsCard();
    QWidget *_barcodesCard();
    QWidget *_stockCard();
    void _addUnitRow(const ItemUnitRow &row);
    void _addBarcodeRow(const ItemBarcodeRow &row);
    void _fillUnitChoices();
    void _updateUnitsNote();
    void _updateImage();
    void _updateStock();
    void _pickImage();
    void _openOptions();
    void _scanInto(QLineEdit *field);
    bool _check();
    void _showServerErrors(const ApiFieldErrors &errors);
    QCoro::Task<void> _store(Json body, QString key);

    std::shared_ptr<CatalogApi> _api;
    std::optional<std::int64_t> _id;
    ProductFormHooks _hooks;
    ImageLoader *_images = nullptr;
    ProductFormData _data;
    ItemDraft _start;
    double _lastPurchaseCost = 0;
    std::optional<QString> _imageUrl;
    std::optional<QString> _picked;
    bool _removeFlag = false;
    // The body the form was made with, against which it is changed.
    Json _clean;
    bool _pictureFailed = false;
    std::shared_ptr<ProductCards> _cards;
    std::vector<std::int64_t> _changedLists;

    QVBoxLayout *_column = nullptr;
    std::map<std::string, LabelledField *> _fields;
    std::map<std::int64_t, LabelledField *> _priceFields;
    QPlainTextEdit *_description = nullptr;
    QLabel *_thumb = nullptr;
    QPushButton *_pick = nullptr;
    QPushButton *_removeImage = nullptr;
    QComboBox *_type = nullptr;
    QComboBox *_group = nullptr;
    QComboBox *_brand = nullptr;
    QComboBox *_tax = nullptr;
    QCheckBox *_sellable = nullptr;
    QCheckBox *_purchasable = nullptr;
    QCheckBox *_active = nullptr;
    QComboBox *_baseUnit = nullptr;
    QLabel *_baseUnitError = nullptr;
    QLabel *_unitsNote = nullptr;
    QVBoxLayout *_unitRowsBox = nullptr;
    QPushButton *_addUnit = nullptr;
    std::vector<UnitRowWidgets> _unitRows;
    QLabel *_barcodesError = nullptr;
    QVBoxLayout *_barcodeRowsBox = nullptr;
    QPushButton *_addBarcode = nullptr;
    std::vector<BarcodeRowWidgets> _barcodeRows;
    QCheckBox *_track = nullptr;
    QLabel *_trackNote = nullptr;
    QComboBox *_negative = nullptr;
    QComboBox *_costMethod = nullptr;
    QPushButton *_movements = nullptr;
    QPushButton *_options = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu
