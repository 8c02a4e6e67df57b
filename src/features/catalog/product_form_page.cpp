/*
 * Shows the form for creating or editing a catalogue item, checks what was typed and stores the
 * item together with its picture. ProductCards joins the generic FormPage frame to the page: it
 * answers the frame's questions about value, changes and checks through callbacks that the page's
 * constructor installs. Loading fetches the lists and the item, passes them through
 * ProductCards::deliver to _build, and _build makes the widgets and records the body they give as
 * the clean state. From then on draft() reads the widgets back over the loaded start values, and
 * that draft feeds the comparison, the check and the save. _store sends the item first and the
 * picture second, and _finish, given to the frame as its saved step, leaves the page.
 */
#include "features/catalog/product_form_page.h"

#include "base/text/trimmed.h"
#include "core/theme/app_tokens.h"
#include "features/catalog/product_form_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/utils/image_picker.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/option_texts.h"
#include "features/catalog/item_options_page.h"
#include "features/catalog/labelled_field.h"
#include "presentation/kit/barcode_scanner.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/image_loader.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/form_part.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace kelu::features::catalog {

namespace {

// Side of the square thumbnail in pixels. The page's own image loader is created with twice this,
// 192, so both sizes follow from this one number.
constexpr int kThumbSide = 96;
// Counted in QString units (UTF-16), the measure that text.size() and left() use in the
// description's handler.
constexpr int kDescriptionMax = 4000;

// The requests run one after another, and an exception from one of them ends the coroutine, so a
// half-filled form is not delivered. The api pointer is taken by value because the coroutine's
// frame has to keep the client alive while it is suspended.
QCoro::Task<ProductFormData> loadProductForm(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> id) {
    ProductFormData data;
    data.groups = co_await api->groups();
    data.brands = co_await api->brands();
    data.units = co_await api->units();
    const rest::TaxCatalog taxes = co_await api->taxes();
    data.taxGroups = taxes.groups;
    const std::vector<rest::PriceList> lists = co_await api->priceLists();
    // What qualifyingLists leaves out gets no price field on the form.
    data.priceLists = qualifyingLists(lists);
    // Without an id data.item stays empty, and that is how _build tells a new item from an
    // existing one.
    if (id) data.item = co_await api->item(*id);
    co_return data;
}

QString textOf(const std::string &text) { return QString::fromStdString(text); }

// A choice whose value is a record id (none: the first entry when it stands for none). An id
// that is not among the entries shows as "#id" at the end, so it is kept and sent back.
void selectId(QComboBox *box, const std::optional<std::int64_t> &id) {
    // An invalid QVariant matches the "none" entry, which is added with QVariant() as its data. A
    // box without such an entry, like the base unit's, then gets index -1 and shows no selection.
    // The cast to qlonglong keeps the variant's type the same as in the addItem calls.
    const QVariant wanted = id ? QVariant(qlonglong(*id)) : QVariant();
    int at = box->findData(wanted);
    if (at < 0 && id) {
        box->addItem(QStringLiteral("#") + QString::number(*id), wanted);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

// The reverse of selectId: the "none" entry and a box with no selection both read as no id, and an
// appended "#id" entry gives its number back.
std::optional<std::int64_t> idOf(const QComboBox *box) {
    const QVariant value = box->currentData();
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toLongLong();
}

QComboBox *choiceBox(const QString &objectName) {
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    box->setMinimumHeight(36);
    return box;
}

QFrame *divider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// The check of a number field: empty passes; "invalid value"; "zero or more".
QString numberRefusal(const QString &text) {
    // Empty text passes because these fields are optional, and 0 passes because the refusal starts
    // below zero. Refusals come back as text, so an empty result means the value is accepted.
    const std::string value = trimmed(text.toStdString());
    if (value.empty()) return {};
    const std::optional<double> number = draftNumber(value);
    if (!number) return ProductFormTexts::productFormInvalidValue();
    if (*number < 0) return ProductFormTexts::zeroOrMore();
    return {};
}

QToolButton *iconButton(QStyle::StandardPixmap icon, const QString &tip, const QString &objectName, QStyle *style) {
    auto *button = new QToolButton;
    button->setIcon(style->standardIcon(icon));
    button->setToolTip(tip);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// The form's cards as the one part of its frame: the screen makes them in the part's column once
// the lists (and the item) loaded, and answers for what they hold.
class ProductCards : public FormPart {
public:
    // Makes the widget on the first call and returns the same one afterwards. column() is null
    // until this has run, and the page reads it once, right after the frame's constructor, so the
    // frame has to have asked for the widget by then.
    QWidget *widget() override {
        if (_widget) return _widget;
        _widget = new QWidget;
        _column = new QVBoxLayout(_widget);
        _column->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::l);
        _column->setSpacing(AppSpace::m);
        return _widget;
    }
    // The callbacks read widgets that exist only after _build, so until built is set the part
    // answers neutrally: an empty value, no changes, a check that passes.
    Json value() const override { return built ? body() : Json(); }
    bool dirty() const override { return built && changed(); }
    bool check() override { return !built || passes(); }
    void showServerErrors(const ApiFieldErrors &errors) override {
        if (built) showErrors(errors);
    }
    // Hands the loaded lists and item to the screen (nothing once the form is gone).
    void deliver(ProductFormData data) {
        // A load can finish after the form is closed, since its coroutine shares ownership of this
        // object. The loaded callback holds a plain pointer to the page, so it must not run once
        // the widget is gone. The second test covers a load that finishes before the page's
        // constructor has installed the callback.
        if (_widget && loaded) loaded(std::move(data));
    }
    QVBoxLayout *column() const { return _column; }

    // Set by the page's _build once all cards stand. It gates the frame's questions, the savable
    // test and draft().
    bool built = false;
    // These five are installed in the page's constructor and capture the page as a plain pointer,
    // so they may run only while the page lives.
    std::function<void(ProductFormData)> loaded;
    std::function<Json()> body;
    std::function<bool()> changed;
    std::function<bool()> passes;
    std::function<void(const ApiFieldErrors &)> showErrors;

private:
    // Turns null by itself when Qt deletes the widget along with the frame, which is what
    // deliver() relies on.
    QPointer<QWidget> _widget;
    // Owned by _widget, so it is valid only as long as that widget is.
    QVBoxLayout *_column = nullptr;
};

namespace {

// The loaded data travels through the cards and not through the result; the empty object just
// satisfies the Json result that the frame's load has to give. All parameters are by value, so
// they outlive the suspension.
QCoro::Task<Json> loadProductInto(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> id, std::shared_ptr<ProductCards> cards) {
    ProductFormData data = co_await loadProductForm(api, id);
    cards->deliver(std::move(data));
    co_return Json::object();
}

}  // namespace

// Creates the cards here and delegates, because the same object is needed twice: by the
// declaration given to the base class, which is built before any member, and by the _cards member.
ProductFormPage::ProductFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                     std::optional<std::int64_t> id, ProductFormHooks hooks, QWidget *parent)
    : ProductFormPage(std::move(api), std::move(session), id, std::move(hooks), std::make_shared<ProductCards>(), parent) {}

// The declaration is put together while the base class is being initialised, before _api, _id and
// _cards exist. It therefore uses the constructor's parameters, and the lambdas copy api, id and
// cards before the member initialisers below move from them. Lambdas that capture this and use
// members must not be called until construction is over.
ProductFormPage::ProductFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                     std::optional<std::int64_t> id, ProductFormHooks hooks, std::shared_ptr<ProductCards> cards,
                                     QWidget *parent)
    : FormPage(
          [&] {
              FormPageDecl decl;
              // Tests the id parameter and not editing(), since the member behind it is not set
              // yet.
              decl.page = PageDecl{.title = id ? ProductFormTexts::editTitle() : ProductFormTexts::newTitle(),
                                   .objectName = QStringLiteral("productForm")};
              decl.sections = {FormSection{{}, {}, cards, false}};
              // The lists load for a new item too.
              decl.load = [api, id, cards] { return loadProductInto(api, id, cards); };
              // The frame supplies the submission key; _store passes it on unchanged with the
              // create or update request.
              decl.save = [this](Json body, QString key) { return _store(std::move(body), std::move(key)); };
              decl.saveLabel = ProductFormTexts::productFormSave();
              decl.wideSave = true;
              // A picture that failed after the item was stored is told instead.
              decl.savedText = [this](const Json &) { return _pictureFailed ? QString() : ProductFormTexts::productFormSaved(); };
              decl.saveFailedText = ProductFormTexts::saveFailed();
              // Asked while the frame is built, before this screen's members are.
              decl.savable = [this, cards, right = id ? "catalog.items.update" : "catalog.items.create"] { return cards->built && can(right); };
              decl.saved = [this] { _finish(); };
              return decl;
          }(),
          std::move(session), parent),
      _api(std::move(api)), _id(id), _hooks(std::move(hooks)), _cards(std::move(cards)) {
    // A loader from the hooks is used as it is, without taking ownership. Otherwise the page makes
    // its own as its child, and it goes with the page.
    _images = _hooks.images ? _hooks.images : new ImageLoader(nullptr, 2 * kThumbSide, this);
    _column = _cards->column();
    // A stored picture arrives later than the first drawing of the thumbnail, so success and
    // failure both lead to a redraw from the current state.
    connect(_images, &ImageLoader::loaded, this, [this] { _updateImage(); });
    connect(_images, &ImageLoader::failedToLoad, this, [this] { _updateImage(); });
    _cards->loaded = [this](ProductFormData data) { _build(std::move(data)); };
    // The one place that turns the form into a request body. The clean state, the comparison for
    // changes and the value handed to the frame all come from it, so they stay comparable. The
    // first barcode is marked primary here on a copy; the check boxes follow in _check().
    _cards->body = [this] {
        ItemDraft current = draft();
        markFirstPrimary(current);
        return itemBody(current);
    };
    // The picture is sent apart from the body, so a picked file or a pending removal has to be
    // tested on its own. All else is compared by content: text that is changed and then restored
    // to the same body counts as unchanged.
    _cards->changed = [this] { return _picked || _removeFlag || _cards->body() != _clean; };
    _cards->passes = [this] { return _check(); };
    _cards->showErrors = [this](const ApiFieldErrors &errors) { _showServerErrors(errors); };
    // A locked page stops here, before the save button is touched.
    if (locked()) return;
    QPushButton *save = saveButton();
    save->setObjectName(QStringLiteral("saveItem"));
    save->setMinimumHeight(44);
}

// Must name the same rights as the savable lambda in the constructor. That one repeats the choice
// because it can be asked before _id is set.
bool ProductFormPage::mayStore() const { return can(editing() ? "catalog.items.update" : "catalog.items.create"); }

// ---- building ----

void ProductFormPage::_build(ProductFormData data) {
    if (_cards->built) return;  // built once; a later load changes nothing already typed
    // Kept for the page's lifetime: _fillUnitChoices and _updateUnitsNote go through the units
    // again at each change.
    _data = std::move(data);
    // The start values under the form. draft() begins with a copy of them, so whatever has no
    // widget goes back as it was loaded.
    _start = ItemDraft{};
    // One empty entry per list, in list order. _pricesBlock pairs _start.prices[i] with
    // _data.priceLists[i] by index, so applyItem has to keep the size and the order.
    for (const rest::PriceList &list : _data.priceLists) _start.prices.push_back(ItemPriceField{list.id, {}});
    if (_data.item) {
        applyItem(_start, *_data.item);
        _lastPurchaseCost = _data.item->lastPurchaseCost;
        if (_data.item->imageUrl) _imageUrl = textOf(*_data.item->imageUrl);
    } else {
        // A new item starts with the unit whose code is "PCS", else with the first unit. With
        // units KG and PCS it gets PCS; with KG and L it gets KG; with no units it has no base
        // unit.
        for (const rest::Unit &unit : _data.units) {
            if (unit.code == "PCS") {
                _start.baseUnitId = unit.id;
                break;
            }
        }
        if (!_start.baseUnitId && !_data.units.empty()) _start.baseUnitId = _data.units.front().id;
        // The first group marked as default wins; when none is marked the item starts without a
        // tax group.
        for (const rest::TaxGroup &tax : _data.taxGroups) {
            if (tax.isDefault) {
                _start.taxGroupId = tax.id;
                break;
            }
        }
        if (!_data.groups.empty()) _start.groupId = _data.groups.front().id;
        // A new item opens with one blank barcode row already marked primary, ready for typing or
        // scanning.
        _start.barcodes = {ItemBarcodeRow{{}, std::nullopt, true}};
    }

    // The order is also a dependency: a barcode row fills its unit choices through
    // _fillUnitChoices, which reads the base unit box, so the units card has to be made before the
    // barcodes card.
    _column->addWidget(_basicCard());
    _column->addWidget(_imageCard());
    _column->addWidget(_classificationCard());
    _column->addWidget(_unitsCard());
    _column->addWidget(_barcodesCard());
    _column->addWidget(_stockCard());

    // Has to follow the cards, since draft() reads their widgets as soon as this is set, and
    // precede the clean state below, since draft() returns the bare start values until then.
    _cards->built = true;
    // Under the save the frame hides without the right.
    if (!mayStore()) {
        auto *denied = new QLabel(ProductFormTexts::noSaveRight());
        denied->setObjectName(QStringLiteral("noSaveRight"));
        denied->setAlignment(Qt::AlignCenter);
        bottom()->addWidget(denied);
    }
    _column->addStretch(1);
    // Filling the widgets does not run the handlers that react to the user, so the dependent
    // states are brought up to date once by hand.
    _updateImage();
    _updateStock();
    _updateUnitsNote();
    // Taken last and read back from the widgets, not from _start. If a widget alters a loaded
    // value slightly, both sides of the later comparison carry that alteration and an untouched
    // form is not reported as changed.
    _clean = _cards->body();
}

// The keys put into _fields are used again by draft(), _check() and _showServerErrors(), where
// they are matched with the server's field names. Renaming one means renaming it in all of them.
QWidget *ProductFormPage::_basicCard() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    auto *name = LabelledField::line(ProductFormTexts::productFormName(), 200);
    name->lineEdit()->setObjectName(QStringLiteral("itemName"));
    name->lineEdit()->setText(textOf(_start.name));
    _fields["name"] = name;
    column->addWidget(name);
    auto *nameEn = LabelledField::line(ProductFormTexts::productFormNameEn(), 200);
    nameEn->lineEdit()->setObjectName(QStringLiteral("itemNameEn"));
    nameEn->lineEdit()->setText(textOf(_start.nameEn));
    _fields["name_en"] = nameEn;
    column->addWidget(nameEn);
    column->addWidget(_pricesBlock());
    auto *sku = LabelledField::line(ProductFormTexts::sku(), 40, editing() ? QString() : ProductFormTexts::skuHelper());
    sku->lineEdit()->setObjectName(QStringLiteral("itemSku"));
    sku->lineEdit()->setText(textOf(_start.sku));
    _fields["sku"] = sku;
    column->addWidget(sku);
    _description = new QPlainTextEdit(textOf(_start.description));
    _description->setObjectName(QStringLiteral("itemDescription"));
    // Room for three lines plus 16 pixels for frame and margins: with a line spacing of 17 that
    // makes 67.
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 3 + 16);
    // QPlainTextEdit has no length limit of its own, so longer text is cut here. setPlainText
    // fires textChanged again, but the second run finds exactly 4000 units, not more than the
    // limit, and stops.
    connect(_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = _description->toPlainText();
        if (text.size() > kDescriptionMax) _description->setPlainText(text.left(kDescriptionMax));
    });
    auto *description = new LabelledField(ProductFormTexts::description(), _description);
    _fields["description"] = description;
    column->addWidget(description);
    return new SectionCard(ProductFormTexts::basicTitle(), nullptr, box);
}

// Shows one of two forms: a single sale price when there are no price lists, otherwise a field for
// each list. Whether _fields holds "sale_price" tells draft() and _check() which form is in use.
QWidget *ProductFormPage::_pricesBlock() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    // Limits typing to digits and dots, so a minus sign cannot be entered. The pattern still lets
    // "1.2.3" through, which is why the text is parsed again in _check(). The validator is a child
    // of the field and is freed with it.
    const auto numberFilter = [](QLineEdit *edit) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
    };
    if (_data.priceLists.empty()) {
        auto *sale = LabelledField::line(ProductFormTexts::salePrice(), 0, ProductFormTexts::salePriceHelper());
        sale->lineEdit()->setObjectName(QStringLiteral("salePrice"));
        numberFilter(sale->lineEdit());
        _fields["sale_price"] = sale;
        column->addWidget(sale);
        return box;
    }
    for (std::size_t i = 0; i < _data.priceLists.size(); ++i) {
        const rest::PriceList &list = _data.priceLists[i];
        QString label = ProductFormTexts::priceOf() + textOf(list.name);
        if (list.isDefault) label += ProductFormTexts::defaultList();
        auto *field = LabelledField::line(label, 0);
        QLineEdit *edit = field->lineEdit();
        edit->setObjectName(QStringLiteral("price_%1").arg(list.id));
        edit->setText(textOf(_start.prices[i].text));
        // The currency after the value.
        auto *currency = new QLabel(textOf(list.currency));
        currency->setObjectName(QStringLiteral("priceCurrency"));
        // The layout sits on the line edit itself, so the currency label lies inside the field.
        // The stretch before it pushes it to the end of the reading direction: right normally,
        // left in a right-to-left layout.
        auto *row = new QHBoxLayout(edit);
        row->setContentsMargins(AppSpace::xs, 0, AppSpace::xs, 0);
        row->addStretch(1);
        row->addWidget(currency);
        // Keeps typed text from running under the currency label, on whichever side it stands. A
        // label 24 pixels wide reserves 32, on the left for right-to-left and on the right
        // otherwise.
        edit->setTextMargins(edit->layoutDirection() == Qt::RightToLeft ? currency->sizeHint().width() + 8 : 0, 0,
                             edit->layoutDirection() == Qt::RightToLeft ? 0 : currency->sizeHint().width() + 8, 0);
        const std::int64_t id = list.id;
        // textEdited fires for typing and not for setText, so filling in the loaded prices marks
        // nothing. A list is noted once, however many keys are pressed, and stays noted even when
        // the old price is typed back.
        connect(edit, &QLineEdit::textEdited, this, [this, id] {
            if (std::find(_changedLists.begin(), _changedLists.end(), id) == _changedLists.end()) _changedLists.push_back(id);
        });
        _priceFields[list.id] = field;
        column->addWidget(field);
    }
    return box;
}

QWidget *ProductFormPage::_imageCard() {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::m);
    _thumb = new QLabel;
    _thumb->setObjectName(QStringLiteral("itemThumb"));
    _thumb->setFixedSize(kThumbSide, kThumbSide);
    _thumb->setAlignment(Qt::AlignCenter);
    row->addWidget(_thumb);
    auto *buttons = new QVBoxLayout;
    _pick = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString());
    _pick->setObjectName(QStringLiteral("pickImage"));
    connect(_pick, &QPushButton::clicked, this, [this] { _pickImage(); });
    _removeImage = new QPushButton(ProductFormTexts::removeImage());
    _removeImage->setObjectName(QStringLiteral("removeImage"));
    _removeImage->setFlat(true);
    // Drops a picked file and also marks the stored picture for deletion, if the item has one. On
    // a new item the flag stays false, since there is nothing on the server to delete; the
    // deletion itself waits for the save.
    connect(_removeImage, &QPushButton::clicked, this, [this] {
        _picked.reset();
        _removeFlag = _imageUrl.has_value();
        _updateImage();
    });
    buttons->addWidget(_pick);
    buttons->addWidget(_removeImage);
    buttons->addStretch(1);
    row->addLayout(buttons);
    row->addStretch(1);
    return new SectionCard(ProductFormTexts::imageTitle(), nullptr, box);
}

void ProductFormPage::_updateImage() {
    // The loader's signals are connected in the constructor, so they can arrive before the image
    // card exists.
    if (!_thumb) return;
    // A picked file takes precedence over the stored picture, and the stored one counts only while
    // it is not marked for removal.
    const bool hasPicture = _picked || (_imageUrl && !_removeFlag);
    _pick->setText(hasPicture ? ProductFormTexts::productFormChangeImage() : ProductFormTexts::chooseImage());
    _removeImage->setVisible(hasPicture);
    std::optional<QImage> picture;
    bool broken = false;
    if (_picked) {
        // Reads the file from disk; a file that Qt cannot decode gives a null image and shows the
        // warning icon.
        QImage file(*_picked);
        if (!file.isNull()) picture = file;
        else broken = true;
    } else if (_imageUrl && !_removeFlag) {
        // No image can mean still loading or failed, and only failed() separates the two. While
        // loading, the plain placeholder is shown until a loader signal leads back here.
        picture = _images->image(*_imageUrl);
        broken = !picture && _images->failed(*_imageUrl);
    }
    if (picture) {
        // Expanding fills the whole square and the copy cuts off the surplus, measured from the
        // top left. A 400 by 200 picture becomes 192 by 96, of which the left 96 by 96 stays.
        _thumb->setPixmap(QPixmap::fromImage(picture->scaled(_thumb->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                                 .copy(QRect(QPoint(0, 0), _thumb->size()))));
    } else {
        const QStyle::StandardPixmap icon = broken ? QStyle::SP_MessageBoxWarning : QStyle::SP_FileDialogContentsView;
        _thumb->setPixmap(style()->standardIcon(icon).pixmap(36, 36));
    }
    // The state is also kept as a word in a dynamic property, so it can be read without comparing
    // pixmaps.
    _thumb->setProperty("shows", picture ? QStringLiteral("picture") : broken ? QStringLiteral("broken") : QStringLiteral("placeholder"));
}

void ProductFormPage::_pickImage() {
    auto pick = _hooks.pickImage ? _hooks.pickImage() : pickImageWithSource();
    // The page can be closed while the picker is open, so the callback has to notice that it is
    // gone.
    QPointer<ProductFormPage> self = this;
    // A failure of the picker itself shows in an error snackbar (the launcher's own).
    tasks()->start(std::move(pick), [self](std::optional<QString> path) {
        // No path means nothing was chosen, and the present picture stays. A new choice also
        // cancels a pending removal.
        if (!self || !path) return;
        self->_picked = *path;
        self->_removeFlag = false;
        self->_updateImage();
    });
}

QWidget *ProductFormPage::_classificationCard() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    _type = choiceBox(QStringLiteral("itemType"));
    // The entry's data is the value that goes into the draft; the label is for display alone.
    _type->addItem(ProductFormTexts::typeStock(), QStringLiteral("stock"));
    _type->addItem(ProductFormTexts::typeService(), QStringLiteral("service"));
    _type->addItem(ProductFormTexts::typeBundle(), QStringLiteral("bundle"));
    // A type outside the three known ones is added as its own raw text, so opening and saving such
    // an item does not change its type.
    int typeAt = _type->findData(textOf(_start.type));
    if (typeAt < 0) {
        _type->addItem(textOf(_start.type), textOf(_start.type));
        typeAt = _type->count() - 1;
    }
    _type->setCurrentIndex(typeAt);
    // activated answers to the user's choice and not to setCurrentIndex, so loading an item leaves
    // its tracking alone. The explicit _updateStock is needed as well: when tracking was already
    // off, setChecked(false) fires no signal, yet the check box still has to be enabled or
    // disabled.
    connect(_type, &QComboBox::activated, this, [this] {
        if (_type->currentData().toString() != QStringLiteral("stock")) _track->setChecked(false);
        _updateStock();
    });
    column->addWidget(new LabelledField(ProductFormTexts::itemType(), _type));

    _group = choiceBox(QStringLiteral("itemGroup"));
    _group->addItem(ProductFormTexts::productFormNone(), QVariant());
    for (const rest::ItemGroup &group : _data.groups) _group->addItem(textOf(group.name), qlonglong(group.id));
    selectId(_group, _start.groupId);
    // Unlike brand and tax group, this field is kept in _fields, because _showServerErrors can
    // place a message under it.
    _fields["group_id"] = new LabelledField(ProductFormTexts::itemGroup(), _group);
    column->addWidget(_fields["group_id"]);

    _brand = choiceBox(QStringLiteral("itemBrand"));
    _brand->addItem(ProductFormTexts::productFormNone(), QVariant());
    for (const rest::Brand &brand : _data.brands) _brand->addItem(textOf(brand.name), qlonglong(brand.id));
    selectId(_brand, _start.brandId);
    column->addWidget(new LabelledField(ProductFormTexts::brand(), _brand));

    _tax = choiceBox(QStringLiteral("itemTax"));
    _tax->addItem(ProductFormTexts::productFormNone(), QVariant());
    for (const rest::TaxGroup &tax : _data.taxGroups) {
        _tax->addItem(textOf(tax.name) + QStringLiteral(" (") + textOf(draftNumberText(tax.totalRate)) + QStringLiteral("%)"), qlonglong(tax.id));
    }
    selectId(_tax, _start.taxGroupId);
    column->addWidget(new LabelledField(ProductFormTexts::taxGroup(), _tax));

    _sellable = new QCheckBox(ProductFormTexts::sellable());
    _sellable->setChecked(_start.isSellable);
    _purchasable = new QCheckBox(ProductFormTexts::purchasable());
    _purchasable->setChecked(_start.isPurchasable);
    _active = new QCheckBox(ProductFormTexts::productFormActive());
    _active->setObjectName(QStringLiteral("itemActive"));
    _active->setChecked(_start.isActive);
    column->addWidget(_sellable);
    column->addWidget(_purchasable);
    column->addWidget(_active);
    return new SectionCard(ProductFormTexts::classificationTitle(), nullptr, box);
}

QWidget *ProductFormPage::_unitsCard() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    // This box has no "none" entry, so an item without a base unit shows an empty selection.
    _baseUnit = choiceBox(QStringLiteral("baseUnit"));
    for (const rest::Unit &unit : _data.units) {
        _baseUnit->addItem(textOf(unit.name) + QStringLiteral(" (") + textOf(unit.code) + QLatin1Char(')'), qlonglong(unit.id));
    }
    selectId(_baseUnit, _start.baseUnitId);
    // The unit rows and barcode rows do not offer the base unit, so their choices have to be
    // filled again whenever it changes.
    connect(_baseUnit, &QComboBox::activated, this, [this] {
        _fillUnitChoices();
        _updateUnitsNote();
    });
    _fields["base_unit_id"] = new LabelledField(ProductFormTexts::baseUnit(), _baseUnit, ProductFormTexts::baseUnitHelper());
    column->addWidget(_fields["base_unit_id"]);
    _unitsNote = new QLabel;
    _unitsNote->setObjectName(QStringLiteral("unitsNote"));
    AppStyle::setTone(_unitsNote, TextTone::secondary);
    column->addWidget(_unitsNote);
    _unitRowsBox = new QVBoxLayout;
    _unitRowsBox->setSpacing(AppSpace::s);
    column->addLayout(_unitRowsBox);
    for (const ItemUnitRow &row : _start.units) _addUnitRow(row);
    _addUnit = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QString());
    _addUnit->setObjectName(QStringLiteral("addUnit"));
    _addUnit->setToolTip(ProductFormTexts::addUnit());
    _addUnit->setFlat(true);
    connect(_addUnit, &QPushButton::clicked, this, [this] {
        _addUnitRow(ItemUnitRow{});
        _updateUnitsNote();
    });
    return new SectionCard(ProductFormTexts::productFormUnitsTitle(), _addUnit, box);
}

// Adds the widgets of one further unit and records them in _unitRows, which draft() reads in
// order. It needs the base unit box and _unitRowsBox to exist already.
void ProductFormPage::_addUnitRow(const ItemUnitRow &row) {
    UnitRowWidgets widgets;
    widgets.box = new QWidget;
    widgets.box->setObjectName(QStringLiteral("unitRow"));
    auto *column = new QVBoxLayout(widgets.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(divider());
    auto *line = new QHBoxLayout;
    widgets.unit = choiceBox(QStringLiteral("unitChoice"));
    // The id is kept beside the box because _fillUnitChoices clears and refills the box; reading
    // the choice from the box alone would lose it there.
    widgets.unitId = row.unitId;
    line->addWidget(new LabelledField(ProductFormTexts::unit(), widgets.unit), 2);
    widgets.factor = LabelledField::line(ProductFormTexts::factor(), 0);
    widgets.factor->lineEdit()->setObjectName(QStringLiteral("unitFactor"));
    widgets.factor->lineEdit()->setText(textOf(row.factor));
    widgets.factor->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), widgets.factor->lineEdit()));
    line->addWidget(widgets.factor, 1);
    widgets.remove = iconButton(QStyle::SP_TrashIcon, ProductFormTexts::productFormRemove(), QStringLiteral("removeUnit"), style());
    line->addWidget(widgets.remove, 0, Qt::AlignVCenter);
    column->addLayout(line);
    auto *flags = new QHBoxLayout;
    widgets.sales = new QCheckBox(ProductFormTexts::defaultSales());
    widgets.sales->setObjectName(QStringLiteral("defaultSales"));
    widgets.sales->setChecked(row.defaultSales);
    widgets.purchase = new QCheckBox(ProductFormTexts::defaultPurchase());
    widgets.purchase->setObjectName(QStringLiteral("defaultPurchase"));
    widgets.purchase->setChecked(row.defaultPurchase);
    flags->addWidget(widgets.sales);
    flags->addWidget(widgets.purchase);
    flags->addStretch(1);
    column->addLayout(flags);
    // The row is identified by its box widget and not by index or address: adding and removing
    // rows moves the entries of _unitRows, while the widget's pointer stays the same.
    QWidget *key = widgets.box;
    const auto rowOf = [this, key]() -> UnitRowWidgets * {
        for (UnitRowWidgets &each : _unitRows) {
            if (each.box == key) return &each;
        }
        return nullptr;
    };
    // Only a choice made by the user is written to unitId; the refill in _fillUnitChoices does not
    // fire activated and so cannot overwrite it.
    connect(widgets.unit, &QComboBox::activated, this, [rowOf] {
        if (UnitRowWidgets *self = rowOf()) self->unitId = idOf(self->unit);
    });
    // At most one row is the default unit for sale, and one for purchase.
    connect(widgets.sales, &QCheckBox::clicked, this, [this, key](bool on) {
        for (UnitRowWidgets &each : _unitRows) each.sales->setChecked(each.box == key && on);
    });
    connect(widgets.purchase, &QCheckBox::clicked, this, [this, key](bool on) {
        for (UnitRowWidgets &each : _unitRows) each.purchase->setChecked(each.box == key && on);
    });
    connect(widgets.remove, &QToolButton::clicked, this, [this, key] {
        // The entry leaves the list first, so no later loop reaches widgets about to go. The box
        // is deleted later because this code runs inside a signal of the button that sits in that
        // box.
        std::erase_if(_unitRows, [key](const UnitRowWidgets &each) { return each.box == key; });
        key->deleteLater();
        _updateUnitsNote();
    });
    _unitRowsBox->addWidget(widgets.box);
    // The row has to be in the list before the refill, which goes through _unitRows and would
    // otherwise leave the new box empty.
    _unitRows.push_back(widgets);
    _fillUnitChoices();
}

void ProductFormPage::_fillUnitChoices() {
    // Refills the choices of all unit and barcode rows without the base unit, then selects again
    // from the remembered ids. If a row holds unit 7 and the base unit becomes 7, the row shows
    // nothing but keeps 7; once the base unit is changed back, 7 appears again.
    const std::optional<std::int64_t> base = idOf(_baseUnit);
    for (UnitRowWidgets &row : _unitRows) {
        row.unit->clear();
        for (const rest::Unit &unit : _data.units) {
            if (base && unit.id == *base) continue;
            row.unit->addItem(textOf(unit.name), qlonglong(unit.id));
        }
        // A unit that has since become the base unit shows no entry; the row keeps it.
        row.unit->setCurrentIndex(row.unitId ? row.unit->findData(qlonglong(*row.unitId)) : -1);
    }
    for (BarcodeRowWidgets &row : _barcodeRows) {
        row.unit->clear();
        // Here "none" is a real choice: a barcode without a unit id belongs to the base unit. A
        // row without an id therefore selects entry 0, whereas a unit row without one shows no
        // selection.
        row.unit->addItem(ProductFormTexts::baseOne(), QVariant());
        for (const rest::Unit &unit : _data.units) {
            if (base && unit.id == *base) continue;
            row.unit->addItem(textOf(unit.name), qlonglong(unit.id));
        }
        row.unit->setCurrentIndex(row.unitId ? row.unit->findData(qlonglong(*row.unitId)) : 0);
    }
}

void ProductFormPage::_updateUnitsNote() {
    // The note is visible only while there are no extra units. It starts as the general text and
    // names the base unit when that unit is among the loaded ones.
    if (!_unitsNote) return;
    QString text;
    if (_unitRows.empty()) {
        text = ProductFormTexts::noUnits();
        const std::optional<std::int64_t> base = idOf(_baseUnit);
        for (const rest::Unit &unit : _data.units) {
            if (base && unit.id == *base) text = ProductFormTexts::noUnitsSellIn() + textOf(unit.name) + QStringLiteral("»");
        }
    }
    _unitsNote->setText(text);
    _unitsNote->setVisible(!text.isEmpty());
}

QWidget *ProductFormPage::_barcodesCard() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::s);
    // Barcode errors are shown once for the whole card: the server's messages are looked up under
    // the single key "barcodes", not per row.
    _barcodesError = new QLabel;
    _barcodesError->setObjectName(QStringLiteral("barcodesError"));
    _barcodesError->setWordWrap(true);
    AppStyle::setTone(_barcodesError, TextTone::error);
    _barcodesError->hide();
    column->addWidget(_barcodesError);
    _barcodeRowsBox = new QVBoxLayout;
    _barcodeRowsBox->setSpacing(AppSpace::s);
    column->addLayout(_barcodeRowsBox);
    for (const ItemBarcodeRow &row : _start.barcodes) _addBarcodeRow(row);
    _addBarcode = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QString());
    _addBarcode->setObjectName(QStringLiteral("addBarcode"));
    _addBarcode->setToolTip(ProductFormTexts::addBarcode());
    _addBarcode->setFlat(true);
    connect(_addBarcode, &QPushButton::clicked, this, [this] { _addBarcodeRow(ItemBarcodeRow{}); });
    return new SectionCard(ProductFormTexts::barcodesTitle(), _addBarcode, box);
}

// Works like _addUnitRow: the row is found by its box, the unit id is remembered apart from the
// combo box, and the choices are filled after the row has joined the list.
void ProductFormPage::_addBarcodeRow(const ItemBarcodeRow &row) {
    BarcodeRowWidgets widgets;
    widgets.box = new QWidget;
    widgets.box->setObjectName(QStringLiteral("barcodeRow"));
    auto *column = new QVBoxLayout(widgets.box);
    column->setContentsMargins(0, 0, 0, 0);
    // The first row needs no line above it; a row added after others is set off from them.
    if (!_barcodeRows.empty()) column->addWidget(divider());
    auto *line = new QHBoxLayout;
    auto *code = LabelledField::line(ProductFormTexts::barcode(), 64);
    widgets.code = code->lineEdit();
    widgets.code->setObjectName(QStringLiteral("barcodeText"));
    widgets.code->setText(textOf(row.barcode));
    line->addWidget(code, 1);
    widgets.scan = iconButton(QStyle::SP_ComputerIcon, ProductFormTexts::scan(), QStringLiteral("scanBarcode"), style());
    line->addWidget(widgets.scan, 0, Qt::AlignVCenter);
    widgets.remove = iconButton(QStyle::SP_TrashIcon, ProductFormTexts::productFormRemove(), QStringLiteral("removeBarcode"), style());
    line->addWidget(widgets.remove, 0, Qt::AlignVCenter);
    column->addLayout(line);
    auto *second = new QHBoxLayout;
    widgets.unit = choiceBox(QStringLiteral("barcodeUnit"));
    widgets.unitId = row.unitId;
    second->addWidget(new LabelledField(ProductFormTexts::unit(), widgets.unit), 1);
    widgets.primary = new QCheckBox(ProductFormTexts::primary());
    widgets.primary->setObjectName(QStringLiteral("barcodePrimary"));
    widgets.primary->setChecked(row.isPrimary);
    second->addWidget(widgets.primary, 0, Qt::AlignVCenter);
    column->addLayout(second);
    QWidget *key = widgets.box;
    QLineEdit *field = widgets.code;
    connect(widgets.unit, &QComboBox::activated, this, [this, key] {
        for (BarcodeRowWidgets &each : _barcodeRows) {
            if (each.box == key) each.unitId = idOf(each.unit);
        }
    });
    // At most one row is primary. Unticking it leaves none, and then the first row is marked when
    // the body is made and in _check().
    connect(widgets.primary, &QCheckBox::clicked, this, [this, key](bool on) {
        for (BarcodeRowWidgets &each : _barcodeRows) each.primary->setChecked(each.box == key && on);
    });
    connect(widgets.scan, &QToolButton::clicked, this, [this, field] { _scanInto(field); });
    connect(widgets.remove, &QToolButton::clicked, this, [this, key] {
        // Removing the primary row does not move the mark at once; that also waits until the body
        // is made.
        std::erase_if(_barcodeRows, [key](const BarcodeRowWidgets &each) { return each.box == key; });
        key->deleteLater();
    });
    _barcodeRowsBox->addWidget(widgets.box);
    _barcodeRows.push_back(widgets);
    _fillUnitChoices();
}

void ProductFormPage::_scanInto(QLineEdit *field) {
    auto scan = _hooks.scan ? _hooks.scan(this) : scanBarcode(this);
    // The row can be removed while the scanner is open, so the field itself is watched and not
    // just the page. Without a code the typed text stays as it is.
    QPointer<QLineEdit> target = field;
    tasks()->start(std::move(scan), [target](std::optional<QString> code) {
        if (target && code) target->setText(*code);
    });
}

QWidget *ProductFormPage::_stockCard() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    _track = new QCheckBox(ProductFormTexts::trackStock());
    _track->setObjectName(QStringLiteral("trackStock"));
    _track->setChecked(_start.trackStock);
    // toggled also fires when the item type's handler unticks the box, so the dependent state
    // follows in that case too.
    connect(_track, &QCheckBox::toggled, this, [this] { _updateStock(); });
    column->addWidget(_track);
    _trackNote = new QLabel(ProductFormTexts::notTracked());
    AppStyle::setTone(_trackNote, TextTone::secondary);
    column->addWidget(_trackNote);
    _negative = choiceBox(QStringLiteral("negativeStock"));
    // Three answers in one box: no value leaves the decision to the setting, true and false
    // override it. The index below follows this order, so an item with false selects entry 2, and
    // draft() reads the value back from the entry's data.
    _negative->addItem(ProductFormTexts::perSetting(), QVariant());
    _negative->addItem(ProductFormTexts::productFormYes(), true);
    _negative->addItem(ProductFormTexts::productFormNo(), false);
    _negative->setCurrentIndex(!_start.allowNegativeStock ? 0 : *_start.allowNegativeStock ? 1 : 2);
    column->addWidget(new LabelledField(ProductFormTexts::negative(), _negative, ProductFormTexts::negativeHelper()));
    _costMethod = choiceBox(QStringLiteral("costMethod"));
    _costMethod->addItem(ProductFormTexts::average(), QStringLiteral("average"));
    _costMethod->addItem(ProductFormTexts::fifo(), QStringLiteral("fifo"));
    _costMethod->setCurrentIndex(_start.costMethod == "fifo" ? 1 : 0);
    column->addWidget(new LabelledField(ProductFormTexts::costMethod(), _costMethod));
    // The text is held by reference into _start, which outlives this local array. The key serves
    // twice, as the widget's object name and as the key in _fields.
    const struct {
        const char *key;
        QString label;
        const std::string &value;
    } limits[] = {{"min_stock", ProductFormTexts::minStock(), _start.minStock},
                  {"max_stock", ProductFormTexts::maxStock(), _start.maxStock},
                  {"reorder_qty", ProductFormTexts::reorderQty(), _start.reorderQty}};
    for (const auto &limit : limits) {
        auto *field = LabelledField::line(limit.label, 0);
        field->lineEdit()->setObjectName(QString::fromLatin1(limit.key));
        field->lineEdit()->setText(textOf(limit.value));
        field->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field->lineEdit()));
        _fields[limit.key] = field;
        column->addWidget(field);
    }
    // Needs an existing item, since a new one has no purchase behind it, and the right to see
    // costs.
    if (editing() && can("reports.cost.view")) {
        auto *cost = new DetailRow(ProductFormTexts::lastCost(), textOf(draftNumberText(_lastPurchaseCost)));
        cost->setObjectName(QStringLiteral("lastCost"));
        cost->setToolTip(ProductFormTexts::lastCostNote());
        column->addWidget(cost);
    }
    if (editing()) {
        _movements = new QPushButton(ProductFormTexts::movements());
        _movements->setObjectName(QStringLiteral("movementsLink"));
        _movements->setFlat(true);
        const std::int64_t id = *_id;
        connect(_movements, &QPushButton::clicked, this, [this, id] {
            // Without a push hook the link does nothing.
            if (_hooks.push) _hooks.push(Routes::movementsFor(id));
        });
        auto *end = new QHBoxLayout;
        end->addStretch(1);
        if (session() && session()->hasFeature("restaurant")) {
            _options = new QPushButton(OptionTexts::optionsItemLink());
            _options->setObjectName(QStringLiteral("itemOptionsLink"));
            _options->setFlat(true);
            connect(_options, &QPushButton::clicked, this, [this] { _openOptions(); });
            end->addWidget(_options);
        }
        end->addWidget(_movements);
        column->addLayout(end);
    }
    return new SectionCard(ProductFormTexts::stockTitle(), nullptr, box);
}

void ProductFormPage::_openOptions() {
    if (!_id) return;
    // The title is the name as loaded, not what may have been typed into the form since.
    const QString name = _data.item ? textOf(_data.item->name) : QString();
    PageStack *stack = PageStack::around(this);
    // The options page is pushed only when this page is the top of its stack; in other cases the
    // code below opens a window.
    if (stack && stack->top() == stack->pageOf(this)) {
        stack->push(new ItemOptionsPage(_api, session(), *_id, name));
        return;
    }
    // Not on a stack (shown alone): the options open as a window of their own.
    auto *page = new ItemOptionsPage(_api, session(), *_id, name);
    // The window has no parent that would free it, so it deletes itself on closing.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowTitle(name);
    page->resize(size());
    page->show();
}

void ProductFormPage::_updateStock() {
    // The stock card is the last one made, so a call before that has nothing to update.
    if (!_track) return;
    const bool stockItem = _type->currentData().toString() == QStringLiteral("stock");
    // Two steps of dependency: only a stock item may be tracked, and the negative stock choice is
    // open only while tracking is ticked. For a service the box is disabled, the note appears and,
    // once tracking is unticked, the choice is closed too.
    _track->setEnabled(stockItem);
    _trackNote->setVisible(!stockItem);
    _negative->setEnabled(_track->isChecked());
}

// ---- the draft, the checks and the save ----

ItemDraft ProductFormPage::draft() const {
    // Starts from the loaded values and overwrites what the form shows. Before the cards are built
    // it returns those values untouched.
    ItemDraft out = _start;
    if (!_cards->built) return out;
    // at() throws for a missing key, so this helper is meant for fields that _build makes in every
    // case; "sale_price" is tested before it is read.
    const auto text = [this](const char *key) { return _fields.at(key)->text().toStdString(); };
    out.name = text("name");
    out.nameEn = text("name_en");
    out.sku = text("sku");
    out.description = _description->toPlainText().toStdString();
    if (_fields.contains("sale_price")) out.salePrice = text("sale_price");
    out.minStock = text("min_stock");
    out.maxStock = text("max_stock");
    out.reorderQty = text("reorder_qty");
    out.type = _type->currentData().toString().toStdString();
    out.costMethod = _costMethod->currentData().toString().toStdString();
    out.groupId = idOf(_group);
    out.brandId = idOf(_brand);
    out.taxGroupId = idOf(_tax);
    out.baseUnitId = idOf(_baseUnit);
    out.trackStock = _track->isChecked();
    const QVariant negative = _negative->currentData();
    // Validity separates "per setting" from "no": toBool alone would give false for both.
    out.allowNegativeStock = negative.isValid() ? std::optional<bool>(negative.toBool()) : std::nullopt;
    out.isActive = _active->isChecked();
    out.isSellable = _sellable->isChecked();
    out.isPurchasable = _purchasable->isChecked();
    // Every price in the start values needs a field for its list, as at() throws otherwise. Prices
    // are matched by list id here, not by position.
    for (ItemPriceField &field : out.prices) field.text = _priceFields.at(field.listId)->text().toStdString();
    out.changedLists = _changedLists;
    // The copy still holds the loaded rows, so they are cleared before the rows on screen are
    // added. The unit comes from the remembered id, because the box can be empty when that unit
    // has become the base unit.
    out.units.clear();
    for (const UnitRowWidgets &row : _unitRows) {
        out.units.push_back(ItemUnitRow{row.unitId, row.factor->text().toStdString(), row.sales->isChecked(), row.purchase->isChecked()});
    }
    out.barcodes.clear();
    for (const BarcodeRowWidgets &row : _barcodeRows) {
        out.barcodes.push_back(ItemBarcodeRow{row.code->text().toStdString(), row.unitId, row.primary->isChecked()});
    }
    return out;
}

// This and the getters below return null until the form is built, and also when the form in use
// has no such field.
QLineEdit *ProductFormPage::nameField() const { return _fields.contains("name") ? _fields.at("name")->lineEdit() : nullptr; }
QLineEdit *ProductFormPage::skuField() const { return _fields.contains("sku") ? _fields.at("sku")->lineEdit() : nullptr; }
QLineEdit *ProductFormPage::saleField() const {
    return _fields.contains("sale_price") ? _fields.at("sale_price")->lineEdit() : nullptr;
}
QLineEdit *ProductFormPage::priceField(std::int64_t listId) const {
    return _priceFields.contains(listId) ? _priceFields.at(listId)->lineEdit() : nullptr;
}

QString ProductFormPage::fieldError(const std::string &key) const {
    // isVisible is true only when the label and all widgets around it are shown, so on a page not
    // yet shown this gives an empty text.
    if (key == "barcodes") return _barcodesError && _barcodesError->isVisible() ? _barcodesError->text() : QString();
    if (key.rfind("price_", 0) == 0) {
        // "price_12" is read as list 12. What follows the prefix has to be a number, because stoll
        // throws on anything else.
        const std::int64_t id = std::stoll(key.substr(6));
        return _priceFields.contains(id) ? _priceFields.at(id)->error() : QString();
    }
    return _fields.contains(key) ? _fields.at(key)->error() : QString();
}

// Runs through all fields without stopping at the first refusal, so that every wrong field is
// marked in one go. Nothing here clears an earlier error; _showServerErrors does that.
bool ProductFormPage::_check() {
    bool ok = true;
    const auto refuse = [&ok](LabelledField *field, const QString &refusal) {
        if (!refusal.isEmpty()) {
            field->setError(refusal);
            ok = false;
        }
    };
    // A name made of blanks alone counts as missing.
    if (trimmed(_fields["name"]->text().toStdString()).empty()) refuse(_fields["name"], ProductFormTexts::productFormEnterName());
    for (const char *key : {"sale_price", "min_stock", "max_stock", "reorder_qty"}) {
        if (_fields.contains(key)) refuse(_fields[key], numberRefusal(_fields[key]->text()));
    }
    for (const auto &[id, field] : _priceFields) {
        const std::string text = trimmed(field->text().toStdString());
        // A list may go without a price, so an empty field is skipped; 0 is accepted as a price.
        if (text.empty()) continue;
        const std::optional<double> price = draftNumber(text);
        if (!price || *price < 0) refuse(field, ProductFormTexts::enterPrice());
    }
    for (const UnitRowWidgets &row : _unitRows) {
        const std::optional<double> factor = draftNumber(row.factor->text().toStdString());
        // Stricter than the prices: a factor of 0 is refused as well, and there is no exception
        // for an empty field.
        if (!factor || *factor <= 0) refuse(row.factor, ProductFormTexts::positive());
    }
    if (!ok) return false;
    // The body marks the first barcode primary when none is: the switches show it.
    ItemDraft current = draft();
    markFirstPrimary(current);
    // Matching by index works because draft() adds the barcodes in the order of _barcodeRows;
    // markFirstPrimary must therefore not reorder or drop any. Setting the boxes does not fire
    // clicked, so the handler for a single primary stays out of it.
    for (std::size_t i = 0; i < _barcodeRows.size(); ++i) _barcodeRows[i].primary->setChecked(current.barcodes[i].isPrimary);
    return true;
}

// Each field's own refusal and the server's field errors of the last save go; then the
// server's, when it refused a body, stand under their fields.
void ProductFormPage::_showServerErrors(const ApiFieldErrors &errors) {
    for (auto &[key, field] : _fields) field->setError({});
    for (auto &[id, field] : _priceFields) field->setError({});
    // The factor fields of the unit rows are not in _fields and need their own loop.
    for (UnitRowWidgets &row : _unitRows) row.factor->setError({});
    static const char *const kShown[] = {"name", "name_en", "sku", "description", "sale_price", "min_stock",
                                         "max_stock", "reorder_qty", "base_unit_id", "group_id"};
    const std::map<std::string, QString> first = firstFieldMessages(errors);
    for (const char *key : kShown) {
        const auto found = first.find(key);
        // Takes one message for each key. "sale_price" is missing from _fields when price lists
        // are shown, so its message is passed over.
        if (_fields.contains(key) && found != first.end()) _fields[key]->setError(found->second);
    }
    const auto barcodes = first.find("barcodes");
    _barcodesError->setText(barcodes == first.end() ? QString() : barcodes->second);
    _barcodesError->setVisible(barcodes != first.end());
}

// Under the submission's key: an item whose answer was lost is made once when saved again.
QCoro::Task<void> ProductFormPage::_store(Json body, QString key) {
    // Everything needed later is copied into the coroutine before the first wait, because the page
    // may be closed while a request runs and its members must not be read after that. The save
    // still goes through to the end in that case.
    QPointer<ProductFormPage> self = this;
    // Cleared for each attempt; otherwise an earlier picture failure would suppress the success
    // text of this save.
    _pictureFailed = false;
    std::shared_ptr<CatalogApi> api = _api;
    const std::optional<std::int64_t> id = _id;
    const std::optional<QString> picked = _picked;
    const bool remove = _removeFlag;
    rest::Item stored;
    // An exception from here is not caught in this method and leaves it before the picture is
    // touched, so the caller sees a failed save.
    if (id) stored = co_await api->updateItem(*id, std::move(body), key);
    else stored = co_await api->createItem(std::move(body), key);
    // The item is stored from here on: a failing picture is told, never a failed save.
    QString pictureFailure;
    bool failed = false;
    try {
        // The picture goes second because its request needs the stored item's id, which a new item
        // gets only from the answer. A picked file comes before a removal: replacing a picture
        // needs no deletion first.
        if (picked) {
            QString path = *picked;
            co_await api->uploadItemImage(stored.id, std::move(path));
        } else if (remove) {
            co_await api->deleteItemImage(stored.id);
        }
    } catch (const ApiException &refusal) {
        // A refusal by the service carries its own message; other failures, such as a file that
        // cannot be read, are worded by the launcher with a fallback text.
        failed = true;
        pictureFailure = refusal.message();
    } catch (...) {
        failed = true;
        pictureFailure = TaskLauncher::messageOf(std::current_exception(), ProductFormTexts::pictureUnreadable());
    }
    // The last wait is over, so one test is enough before the page is used again.
    if (!self) co_return;
    // Read by the savedText lambda, which returns no success text when this is set, so the error
    // shown here stands alone.
    _pictureFailed = failed;
    if (failed) showError(self, ProductFormTexts::pictureFailed() + pictureFailure);
}

void ProductFormPage::_finish() {
    // The ways of leaving are tried in order and the first that applies ends the method: the close
    // hook, then closeWithResult, then the go hook with the product list's route. If none applies,
    // the page stays open.
    if (_hooks.close) {
        _hooks.close();
        return;
    }
    if (closeWithResult(this)) return;
    if (_hooks.go) {
        _hooks.go("/erp/products");
    }
}

}  // namespace kelu::features::catalog
