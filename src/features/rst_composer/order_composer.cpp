/*
 * Runs the screen on which an order is put together: a search field, group chips and a product
 * grid next to a draft with its total and send button. An opening read supplies the groups,
 * settings and first products, and _open spreads them over the widgets. A tapped product goes
 * through price and options before it enters the draft, and a change of the draft redraws its rows
 * in _showDraft. Sending creates the order and, for a delivery, adds its details; what has
 * succeeded is remembered, so another press goes on from there. The coroutines hold a QPointer to
 * the screen and stop when it has gone during a wait.
 */
#include "features/rst_composer/order_composer.h"

#include "core/theme/app_tokens.h"
#include "features/rst_composer/rst_delivery_dialog.h"
#include "features/rst_composer/rst_line_editor.h"
#include "features/rst_composer/rst_menu_grid.h"
#include "features/rst_composer/rst_menu_model.h"
#include "features/rst_composer/rst_option_picker.h"
#include "features/rst_composer/rst_qty_button.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_text_label.h"
#include "rst_kit/rst_top_bar.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "data/repositories/product_repository.h"
#include "domain/pos/product_name.h"
#include "restaurant/domain/rst_format.h"
#include "features/rst_composer/rst_choice_chip.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/rst_call_results.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// An absent text stays absent instead of becoming an empty string, so a missing translation can be
// told from a blank one.
std::optional<std::string> utf8(const std::optional<QString> &text) {
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

QString displayNameOf(const Product &p, const QString &lang) {
    return QString::fromStdString(productDisplayName(p.name.toStdString(), utf8(p.nameEn), utf8(p.nameHe), lang.toStdString()));
}

// The label has no parent yet; the layout it is put in gives it one. It wraps by default, and the
// callers that need a single line, such as the total and the quantity, turn that off.
QLabel *textLabel(const QString &text, TextSize size, bool bold, const QColor &colour) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    setRstType(label, size, bold ? TextWeight::bold : TextWeight::regular, colour);
    return label;
}

// A draft line: the whole row is one tap target (the line editor); its buttons take their own taps.
class LineRow : public QAbstractButton {
public:
    explicit LineRow(QWidget *parent = nullptr) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    // The row is as large as the layout of texts and buttons put in it; the fixed sizes here and
    // below serve a row that has no layout.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 56); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(100, 48); }

protected:
    // Draws the background and the line below; the texts and buttons are child widgets that paint
    // themselves over it.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const AppPalette &palette = AppColors::paletteOf(this);
        if (underMouse() || hasFocus()) p.fillRect(rect(), palette.accentSoft);
        p.setPen(palette.border);
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
    }
};

// The products a search, a group or (with neither) the quick products list, with their prices
// in the price list.
struct ProductsRead {
    std::vector<Product> products;
    // Keyed by product id. A product without an entry is shown at its own sale price by
    // _showProducts.
    std::map<QString, double> prices;
};

// A text wins over a group, so a search is not narrowed to the chosen chip, and the quick products
// are read when neither is given. The text is taken by value because the coroutine goes on using
// its arguments after the call has returned to its caller.
QCoro::Task<ProductsRead> readProducts(ProductRepository *repository, QString text, std::optional<std::int64_t> group,
                                       std::optional<std::int64_t> list) {
    ProductsRead out;
    if (!text.isEmpty()) out.products = co_await repository->search(text, OrderComposer::kSearchLimit);
    else if (group) out.products = co_await repository->productsByGroup(*group);
    else out.products = co_await repository->quickProducts();
    // Parent products leave before the prices are read, so none is asked for them. A search that
    // finds some therefore shows fewer than its limit.
    std::erase_if(out.products, [](const Product &p) { return p.isParent; });
    out.prices = co_await repository->pricesFor(out.products, list);
    co_return out;
}

}  // namespace

// The groups, the products' options and availability, the restaurant's settings and the first
// group's products.
struct OrderComposer::Opening {
    std::vector<ProductGroup> groups;
    // Product ids. A tap asks for option groups only when the product is in this set.
    std::set<QString> withOptions;
    std::set<QString> unavailable;
    RstSettingsModel settings;
    ProductsRead first;
};

namespace {

// Works from its arguments alone and touches no widget; the result is applied later by _open. The
// products come last because their read needs two earlier answers: the first group's id, and the
// price list that the settings give for the order type.
QCoro::Task<OrderComposer::Opening> readOpening(ProductRepository *products, RstConfigRepository *config, QString orderType) {
    OrderComposer::Opening out;
    out.groups = co_await products->groups();
    out.withOptions = co_await config->productIdsWithOptions();
    out.unavailable = co_await config->unavailableProductIds();
    const Json settings = co_await config->allSettings();
    out.settings = RstSettingsModel::fromMap(settings);
    // Without any group this stays empty, and readProducts then falls back to the quick products.
    const std::optional<std::int64_t> group = out.groups.empty() ? std::nullopt : std::optional<std::int64_t>(out.groups.front().id);
    const std::optional<std::int64_t> list = out.settings.priceListFor(orderType.toStdString());
    QCoro::Task<ProductsRead> reading = readProducts(products, QString(), group, list);
    out.first = co_await std::move(reading);
    co_return out;
}

}  // namespace

// Builds the whole widget tree once; later reads only fill it. The end has an order to keep:
// _placePanes and _showDraft touch widgets from both panels, so they run after everything is made,
// and refresh() comes after setLoader so that there is a loader to run.
OrderComposer::OrderComposer(RstComposerDeps deps, RstComposerOrder order, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("rstOrderComposer")), std::nullopt, parent), _deps(std::move(deps)), _order(std::move(order)),
      _t(RstStrings::current()), _lang(currentLanguageCode()) {
    const AppPalette &palette = AppColors::paletteOf(this);
    top()->addWidget(rstScreenBar(this, title()));
    PageStateViews views;
    views.loading = rstLoadingLabel(_t[QStringLiteral("loading")], QStringLiteral("rstComposerLoading"));
    _failure = new RstLoadFailure(_t[QStringLiteral("menu_load_failed")], _t[QStringLiteral("retry")],
                                  QStringLiteral("rstComposer"), [this] { refresh(); });
    _failure->takeErrorOf(views);
    setStateViews(std::move(views));

    // The products panel.
    auto *products = new QWidget;
    products->setObjectName(QStringLiteral("rstComposerProducts"));
    auto *productColumn = new QVBoxLayout(products);
    productColumn->setContentsMargins(AppSpace::m, AppSpace::m, AppSpace::m, 0);
    productColumn->setSpacing(AppSpace::s);
    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("rstComposerSearch"));
    _search->setPlaceholderText(_t[QStringLiteral("search")]);
    _search->setAccessibleName(_t[QStringLiteral("search")]);
    _search->setClearButtonEnabled(true);
    _search->setMinimumHeight(44);
    productColumn->addWidget(_search);
    _groupStrip = new QScrollArea;
    _groupStrip->setObjectName(QStringLiteral("rstComposerGroups"));
    _groupStrip->setFixedHeight(56);
    _groupStrip->setFrameShape(QFrame::NoFrame);
    _groupStrip->setWidgetResizable(true);
    _groupStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _groupStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *strip = new QWidget;
    _groupRow = new QHBoxLayout(strip);
    _groupRow->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
    _groupRow->setSpacing(AppSpace::s);
    // The stretch stays last. _buildGroups inserts its chips before it, which gathers them at the
    // leading edge.
    _groupRow->addStretch(1);
    _groupStrip->setWidget(strip);
    productColumn->addWidget(_groupStrip);
    _menu = new RstMenuGrid(_t[QStringLiteral("unavailable")], _deps.images);
    productColumn->addWidget(_menu, 1);

    // The draft panel.
    auto *draft = new QWidget;
    draft->setObjectName(QStringLiteral("rstComposerDraft"));
    auto *draftColumn = new QVBoxLayout(draft);
    draftColumn->setContentsMargins(AppSpace::m, AppSpace::m, AppSpace::m, AppSpace::m);
    draftColumn->setSpacing(AppSpace::s);
    _empty = new QLabel(_t[QStringLiteral("cart_empty")]);
    _empty->setObjectName(QStringLiteral("rstComposerEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    AppStyle::setSize(_empty, TextSize::subtitle);
    setRstInk(_empty, palette.textSecondary);
    // The empty text and the list of lines share this place with the same stretch. _showDraft
    // shows one of them at a time, so the total below keeps its position.
    draftColumn->addWidget(_empty, 1);
    _linesScroll = new QScrollArea;
    _linesScroll->setFrameShape(QFrame::NoFrame);
    _linesScroll->setWidgetResizable(true);
    _linesBox = new QWidget;
    _lines = new QVBoxLayout(_linesBox);
    _lines->setContentsMargins(0, 0, 0, 0);
    _lines->setSpacing(0);
    // Rows are inserted ahead of this stretch, so a short draft stays at the top instead of
    // spreading over the panel.
    _lines->addStretch(1);
    _linesScroll->setWidget(_linesBox);
    draftColumn->addWidget(_linesScroll, 1);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(textLabel(_t[QStringLiteral("total")], TextSize::heading, true, palette.text));
    totalRow->addStretch(1);
    _total = textLabel(_money(0), TextSize::titleLarge, true, palette.text);
    _total->setObjectName(QStringLiteral("rstComposerTotal"));
    _total->setWordWrap(false);
    totalRow->addWidget(_total);
    draftColumn->addLayout(totalRow);
    _send = new RstBigButton(_t[QStringLiteral("send_to_kitchen")], [this] { tasks()->start(send(), [] {}); }, RstIcon::restaurantMenu,
                             QColor(AppColor::successStrong));
    _send->setObjectName(QStringLiteral("rstComposerSend"));
    draftColumn->addWidget(_send);

    auto *body = new QWidget;
    _panes = new QBoxLayout(QBoxLayout::LeftToRight, body);
    _panes->setContentsMargins(0, 0, 0, 0);
    _panes->setSpacing(0);
    _divider = new QFrame;
    _divider->setObjectName(QStringLiteral("rstComposerDivider"));
    // The products get three parts of the space and the draft two, along whichever direction the
    // panes have: of 1001 px, one goes to the divider and about 600 and 400 to the panels, as far
    // as their minimum sizes allow.
    _panes->addWidget(products, 3);
    _panes->addWidget(_divider);
    _panes->addWidget(draft, 2);
    setContent(body);

    _searchTimer = new QTimer(this);
    // A single shot that each keystroke starts again, so the products are read once typing has
    // paused for kSearchDebounceMs and not for every letter.
    _searchTimer->setSingleShot(true);
    _searchTimer->setInterval(kSearchDebounceMs);
    connect(_search, &QLineEdit::textChanged, this, [this] {
        _searchTimer->start();
        // No chip is lit while there is text, as a search ignores the group. _group itself is
        // kept, so emptying the field lights its chip again and the timer reads its products.
        for (const auto &[id, chip] : _groupChips) chip->setSelected(_search->text().isEmpty() && _group == id);
    });
    connect(_searchTimer, &QTimer::timeout, this, [this] { tasks()->start(_loadProducts(), [] {}, {}, QStringLiteral("products")); });
    connect(_menu, &RstMenuGrid::tapped, this, [this](int row) {
        // A row beyond the present tiles is ignored. tapProduct takes the product by value, so
        // tiles replaced during its waits do not change what was tapped.
        if (row < int(_menu->model()->tiles().size())) tasks()->start(tapProduct(_menu->model()->tile(row).product), [] {});
    });
    _placePanes();
    _showDraft();
    // The opening read, and the retry of a failed one, show "loading".
    setLoader([this] {
        run(readOpening(_deps.products, _deps.config, _order.orderType), [this](Opening opening) {
            _open(std::move(opening));
            return true;
        });
    });
    refresh();
}

bool OrderComposer::loaded() const { return state() == State::content && !loadRunning(); }

// The timer is a child, deleted only by the base class's destructor, after this class's members;
// it is stopped here so that it is not left running while they go.
OrderComposer::~OrderComposer() { _searchTimer->stop(); }

QString OrderComposer::title() const {
    return _t[QStringLiteral("new_order")] + QStringLiteral(" · ") + (_order.title ? *_order.title : _t.orderType(_order.orderType));
}

// Made at the first call and then kept, so every attempt to send from this screen names the same
// order.
const QString &OrderComposer::orderUuid() {
    if (!_orderUuid) _orderUuid = newUuid();
    return *_orderUuid;
}

// Kept like the order's uuid: a repeated CREATE_ORDER carries the same key as the first one.
// _sendDetails derives its own key from it.
const QString &OrderComposer::idempotencyKey() {
    if (!_key) _key = newUuid();
    return *_key;
}

bool OrderComposer::sideBySide() const { return width() >= kSideBySideFrom; }

RstChoiceChip *OrderComposer::groupChip(std::int64_t groupId) const {
    const auto it = _groupChips.find(groupId);
    return it == _groupChips.end() ? nullptr : it->second;
}

// An index out of range, a negative one included, gives null, and lineMinus and linePlus pass that
// null on.
QWidget *OrderComposer::lineRow(int index) const {
    return index >= 0 && index < int(_lineRows.size()) ? _lineRows[std::size_t(index)] : nullptr;
}

QToolButton *OrderComposer::lineMinus(int index) const {
    QWidget *row = lineRow(index);
    // The object name repeats in every row, so the search starts at the row and not at the screen.
    // It must match the name given in _lineRowOf.
    return row ? row->findChild<QToolButton *>(QStringLiteral("rstLineMinus")) : nullptr;
}

QToolButton *OrderComposer::linePlus(int index) const {
    QWidget *row = lineRow(index);
    return row ? row->findChild<QToolButton *>(QStringLiteral("rstLinePlus")) : nullptr;
}

// The currency is asked for at each call instead of being stored, and without a provider the
// symbol is empty.
QString OrderComposer::_money(double amount) const {
    const QString symbol = _deps.currency ? _deps.currency() : QString();
    return QString::fromStdString(rstMoney(Json(amount), symbol.toStdString()));
}

void OrderComposer::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    _placePanes();
}

void OrderComposer::_placePanes() {
    const bool wide = sideBySide();
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout begins left to right, so on a wide screen the direction already fits at the first
    // call. The property makes that call go on regardless; without it the divider would not get
    // its width of 1.
    if (_panes->direction() == direction && _divider->property("placed").isValid()) return;
    _panes->setDirection(direction);
    _divider->setProperty("placed", true);
    // A fixed width or height sets both the minimum and the maximum of its axis. Both are released
    // first, or a divider turned from upright to flat would stay 1 px wide as well as 1 px high.
    _divider->setMinimumSize(0, 0);
    _divider->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (wide) _divider->setFixedWidth(1);
    else _divider->setFixedHeight(1);
}

// Applies a finished opening read, the first one or that of a later refresh. The lines already in
// the draft are kept. The lists and _group must be set before the builders below, which read them.
void OrderComposer::_open(Opening opening) {
    _groups = std::move(opening.groups);
    _withOptions = std::move(opening.withOptions);
    _unavailable = std::move(opening.unavailable);
    const std::string type = _order.orderType.toStdString();
    _priceList = opening.settings.priceListFor(type);
    const std::optional<std::int64_t> takeaway = opening.settings.priceListFor("TAKEAWAY");
    // Without a takeaway list of its own, a takeaway line is priced from the order's list.
    _takeawayList = takeaway ? takeaway : _priceList;
    // An order that belongs to a session does not pay first, whatever the settings say. send()
    // passes the opposite of this flag when it builds the new order.
    _payFirst = !_order.sessionUuid && opening.settings.payBeforeKitchen(type);
    _group = _groups.empty() ? std::nullopt : std::optional<std::int64_t>(_groups.front().id);
    // The property marks the replacement, so a later refresh does not swap the button again. The
    // new button takes the old one's place in the draft column, and _showDraft below sets whether
    // it is enabled.
    if (_payFirst && !_send->property("payFirst").isValid()) {
        auto *button = new RstBigButton(_t[QStringLiteral("checkout")], [this] { tasks()->start(send(), [] {}); }, RstIcon::payments,
                                        QColor(AppColor::successStrong));
        button->setObjectName(QStringLiteral("rstComposerSend"));
        button->setProperty("payFirst", true);
        _send->parentWidget()->layout()->replaceWidget(_send, button);
        // replaceWidget takes the old button out of the layout but does not delete it.
        _send->deleteLater();
        _send = button;
    }
    _buildGroups();
    _showDraft();
    _showProducts(std::move(opening.first.products), std::move(opening.first.prices));
}

void OrderComposer::_buildGroups() {
    // The old chips are deleted once control is back in the event loop. New ones go in from
    // position 0, so until then they stand before the old chips and the stretch.
    for (const auto &[id, chip] : _groupChips) chip->deleteLater();
    _groupChips.clear();
    int at = 0;
    for (const ProductGroup &group : _groups) {
        QString name = group.name;
        // Only English and Hebrew have a name of their own here. In another language, or when the
        // translation is missing or blank, the group's plain name is used.
        const std::optional<QString> local = _lang == QLatin1String("en") ? group.nameEn
                                             : _lang == QLatin1String("he") ? group.nameHe
                                                                            : std::nullopt;
        if (local && !local->trimmed().isEmpty()) name = *local;
        auto *chip = new RstChoiceChip(name);
        chip->setObjectName(QStringLiteral("rstGroupChip_%1").arg(group.id));
        chip->setSelected(_search->text().isEmpty() && _group == group.id);
        // The id is copied for the click handler, because the group it comes from lives in
        // _groups, which the next opening read replaces.
        const std::int64_t id = group.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { chooseGroup(id); });
        _groupRow->insertWidget(at++, chip);
        _groupChips[id] = chip;
    }
}

void OrderComposer::chooseGroup(std::int64_t groupId) {
    _group = groupId;
    {
        // With its signals on, clearing the field would run the textChanged handler and start the
        // timer, which would read the same products a second time.
        const QSignalBlocker quiet(_search);
        _search->clear();
    }
    // A letter typed just before the tap may have left the timer running; this method starts the
    // read itself.
    _searchTimer->stop();
    for (const auto &[id, chip] : _groupChips) chip->setSelected(id == groupId);
    tasks()->start(_loadProducts(), [] {}, {}, QStringLiteral("products"));
}

// Remembers the text it asked for and compares it with the field after the wait. Both are trimmed,
// so a space typed at the end meanwhile does not discard the answer.
QCoro::Task<void> OrderComposer::_loadProducts() {
    QPointer<OrderComposer> self = this;
    const QString text = _search->text().trimmed();
    QCoro::Task<ProductsRead> reading = readProducts(_deps.products, text, _group, _priceList);
    ProductsRead read = co_await std::move(reading);
    // A later keystroke or chip has asked for other products: this answer is dropped.
    if (!self || _search->text().trimmed() != text) co_return;
    _showProducts(std::move(read.products), std::move(read.prices));
}

// Turns products into tiles with everything the grid needs worked out beforehand: the name in the
// screen's language, the formatted price, and the marks for unavailable products and those with
// options. Both the opening read and later searches end here.
void OrderComposer::_showProducts(std::vector<Product> products, std::map<QString, double> prices) {
    _products = std::move(products);
    _prices = std::move(prices);
    std::vector<RstMenuTile> tiles;
    tiles.reserve(_products.size());
    for (const Product &p : _products) {
        RstMenuTile tile;
        tile.product = p;
        tile.name = displayNameOf(p, _lang);
        const auto price = _prices.find(p.id);
        // A product the price map does not hold falls back to its own sale price: with 12.00 in
        // the map and 10.00 as sale price the tile shows 12.00, and without the entry 10.00.
        tile.price = _money(price != _prices.end() ? price->second : p.salePrice);
        tile.unavailable = _unavailable.count(p.id) != 0;
        tile.hasOptions = _withOptions.count(p.id) != 0;
        tile.imageUrl = RstMenuModel::tileImageUrl(p.thumbnail);
        tiles.push_back(std::move(tile));
    }
    _menu->model()->setTiles(std::move(tiles));
    ++_productLoads;
}

// Reads the price, asks for the options where there are any, and changes the draft only at the
// end. Closing the picker, or the screen going away during a wait, therefore leaves the draft as
// it was.
QCoro::Task<void> OrderComposer::tapProduct(Product product) {
    QPointer<OrderComposer> self = this;
    if (_unavailable.count(product.id)) {
        showRstMessage(this, _t[QStringLiteral("unavailable")], true);
        co_return;
    }
    ProductRepository *repository = _deps.products;
    const std::optional<std::int64_t> list = _priceList;
    const EffectivePrice price = co_await repository->priceFor(product, list);
    if (!self) co_return;
    std::optional<double> takeawayPrice;
    // Only a dine-in order reads this second price. For the other types it stays empty, and the
    // line keeps the price of the order's own list.
    if (_order.type() == RstOrderType::dineIn) {
        const std::optional<std::int64_t> takeawayList = _takeawayList;
        const EffectivePrice takeaway = co_await repository->priceFor(product, takeawayList);
        if (!self) co_return;
        takeawayPrice = takeaway.price;
    }
    const QString name = displayNameOf(product, _lang);
    RstDraftLine line;
    line.productId = product.id.toStdString();
    line.name = name.toStdString();
    line.unitPrice = price.price;
    // The set only says that options are expected. When the groups then read turn out empty, the
    // product is added as a plain line without a picker.
    if (_withOptions.count(product.id)) {
        const QString productId = product.id;
        std::vector<OptionGroupWithValues> groups = co_await _deps.config->optionGroupsOf(productId);
        if (!self) co_return;
        if (!groups.empty()) {
            RstPickerInput input;
            input.lang = _lang;
            input.symbol = _deps.currency ? _deps.currency() : QString();
            input.title = name;
            input.price = price.price;
            input.takeawayPrice = takeawayPrice;
            input.groups = std::move(groups);
            input.seats = _order.seats;
            QCoro::Task<std::optional<RstPickResult>> picking = askOptions(this, _t, std::move(input));
            const std::optional<RstPickResult> picked = co_await std::move(picking);
            if (!self || !picked) co_return;
            line.valueIds = picked->valueIds;
            line.valueLabels = picked->valueLabels;
            line.optionsTotal = picked->optionsTotal;
            line.qty = picked->qty;
            line.note = picked->note;
            line.seatNo = picked->seatNo;
            line.takeaway = picked->takeaway;
            // The takeaway price replaces the unit price and leaves the options' total alone: a
            // dish at 10.00 with 9.00 for takeaway and 2.00 of options keeps the 2.00 and gets
            // 9.00 as unit price.
            if (line.takeaway && takeawayPrice) line.unitPrice = *takeawayPrice;
        }
    }
    line.uuid = newUuid().toStdString();
    // add() gives the index of the line to show. The rows are redrawn before that index is looked
    // up, since the row widgets from before the change are on their way out.
    const std::size_t shown = _draft.add(std::move(line));
    _showDraft();
    // The line that took the tap comes into view once the list has been laid out.
    QPointer<QWidget> row = lineRow(int(shown));
    // The row is held weakly: another change of the draft may have replaced and deleted it by the
    // time the timer fires, and then nothing scrolls.
    QTimer::singleShot(0, this, [this, row] {
        if (row) _linesScroll->ensureWidgetVisible(row, 0, 0);
    });
}

// Redraws the whole draft from its lines. The rows' handlers hold the index they were made with,
// so after a line is removed or added all rows are made anew rather than patched. Call it after
// every change of _draft or _busy, since the total and the send button are set here too.
void OrderComposer::_showDraft() {
    for (QWidget *row : _lineRows) {
        // This often runs from a click on a button inside the row, so the row cannot be deleted on
        // the spot: its button is still delivering the signal. Hiding it keeps it from showing
        // beside its replacement until the deletion.
        row->hide();
        row->deleteLater();
    }
    _lineRows.clear();
    const std::vector<RstDraftLine> &lines = _draft.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QWidget *row = _lineRowOf(int(i), lines[i]);
        // Inserted at its own index, a new row stands before the stretch and before any old row
        // still waiting to be deleted.
        _lines->insertWidget(int(i), row);
        _lineRows.push_back(row);
    }
    _empty->setVisible(lines.empty());
    _linesScroll->setVisible(!lines.empty());
    _total->setText(_money(_draft.total()));
    // Disabled while sending as well as on an empty draft; send() calls this method after it
    // changes _busy for that reason.
    _send->setEnabled(!lines.empty() && !_busy);
    _send->update();
}

// Builds one row: the texts on the leading side, then minus, quantity and plus. The object names
// set here are the ones lineMinus and linePlus look for.
QWidget *OrderComposer::_lineRowOf(int index, const RstDraftLine &line) {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *row = new LineRow;
    row->setObjectName(QStringLiteral("rstLine_%1").arg(index));
    row->setAccessibleName(QString::fromStdString(line.name));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(AppSpace::s, AppSpace::s, AppSpace::s, AppSpace::s);
    layout->setSpacing(AppSpace::s);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    auto *name = textLabel(QString::fromStdString(line.name), TextSize::subtitle, true, palette.text);
    // The mouse goes through the texts to the row beneath, so a tap on the name opens the line
    // editor like a tap beside it.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    // One small label for each detail the line has; a plain line adds none and stays low.
    QStringList extras;
    for (const std::string &label : line.valueLabels) extras << QStringLiteral("+ ") + QString::fromStdString(label);
    if (line.note) extras << _t[QStringLiteral("note")] + QStringLiteral(": ") + QString::fromStdString(*line.note);
    if (line.seatNo) extras << _t[QStringLiteral("seat")] + QLatin1Char(' ') + QString::number(*line.seatNo);
    if (line.takeaway) extras << QStringLiteral("🛍 ") + _t.orderType(QStringLiteral("TAKEAWAY"));
    for (const QString &extra : extras) {
        auto *label = textLabel(extra, TextSize::note, false, palette.textSecondary);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    auto *amount = textLabel(_money(line.amount()), TextSize::body, false, palette.accent);
    amount->setObjectName(QStringLiteral("rstLineAmount"));
    amount->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(amount);
    layout->addLayout(texts, 1);
    auto *minus = rstQtyButton(QStringLiteral("−"), QStringLiteral("rstLineMinus"));
    // At a quantity of 1 or less the button gets the cancel icon in the error colour; from 2 on it
    // keeps the minus sign.
    if (line.qty <= 1) setRstQtyIcon(minus, RstIcon::cancel, palette.error);
    auto *qty = textLabel(QString::fromStdString(rstQtyText(Json(line.qty))), TextSize::heading, true, palette.text);
    qty->setObjectName(QStringLiteral("rstLineQty"));
    qty->setWordWrap(false);
    qty->setAlignment(Qt::AlignCenter);
    qty->setMinimumWidth(28);
    auto *plus = rstQtyButton(QStringLiteral("+"), QStringLiteral("rstLinePlus"));
    layout->addWidget(minus);
    layout->addWidget(qty);
    layout->addWidget(plus);
    // The captured index holds because _showDraft replaces this row, handler included, right after
    // the change.
    connect(minus, &QToolButton::clicked, this, [this, index] {
        _draft.minus(std::size_t(index));
        _showDraft();
    });
    connect(plus, &QToolButton::clicked, this, [this, index] {
        _draft.plus(std::size_t(index));
        _showDraft();
    });
    connect(row, &QAbstractButton::clicked, this, [this, index] { tasks()->start(editLine(index), [] {}); });
    return row;
}

// Asks for note, seat and takeaway in a dialog and writes them back to the line. The draft stays
// open to change during the waits, so the line is known by its uuid afterwards and not by its
// index alone.
QCoro::Task<void> OrderComposer::editLine(int index) {
    QPointer<OrderComposer> self = this;
    if (index < 0 || index >= int(_draft.lines().size())) co_return;
    // A copy and not a reference: the draft's list may change while the dialog is open, which
    // could leave a reference dangling.
    const RstDraftLine before = _draft.lines()[std::size_t(index)];
    RstLineEdit current{before.note, before.seatNo, before.takeaway};
    const bool dineIn = _order.type() == RstOrderType::dineIn;
    QCoro::Task<std::optional<RstLineEdit>> asking =
        askLineEdit(this, _t, QString::fromStdString(before.name), current, _order.seats, dineIn);
    const std::optional<RstLineEdit> edit = co_await std::move(asking);
    if (!self || !edit) co_return;
    std::optional<double> price;
    // The price is read again only when the takeaway choice was switched, since that changes the
    // price list. Otherwise, or when the product is no longer found, the line keeps its unit
    // price.
    if (edit->takeaway != before.takeaway) {
        const QString productId = QString::fromStdString(before.productId);
        std::optional<Product> product = co_await _deps.products->byId(productId);
        if (!self) co_return;
        if (product) {
            const std::optional<std::int64_t> list = edit->takeaway ? _takeawayList : _priceList;
            const EffectivePrice read = co_await _deps.products->priceFor(*product, list);
            if (!self) co_return;
            price = read.price;
        }
    }
    // The line may have moved or gone while the dialog was open.
    if (index >= int(_draft.lines().size()) || _draft.lines()[std::size_t(index)].uuid != before.uuid) co_return;
    // Taken afresh from the draft and not from the earlier copy, so a quantity changed during the
    // waits survives; only the edited fields and a newly read price are overwritten.
    RstDraftLine line = _draft.lines()[std::size_t(index)];
    line.note = edit->note;
    line.seatNo = edit->seatNo;
    line.takeaway = edit->takeaway;
    if (price) line.unitPrice = *price;
    _draft.replace(std::size_t(index), std::move(line));
    _showDraft();
}

// Sends the address part of a delivery for an order that already exists and tells whether a result
// came back. Nothing of the screen is used after the wait, so the caller does the check that it is
// still there.
QCoro::Task<bool> OrderComposer::_sendDetails(QString orderUuid, RstDeliveryDetails details) {
    ApprovingGateway *gateway = _deps.gateway;
    const Json payload = rstDeliveryDetailsPayload(orderUuid.toStdString(), details);
    // The action captures the gateway and the finished payload but not the screen, and gets its
    // key from whoever runs it.
    RstAction action = [gateway, payload](QString key) -> QCoro::Task<RstJson> {
        QCoro::Task<Json> sending = gateway->send(QStringLiteral("SET_DELIVERY_DETAILS"), payload, std::nullopt, key);
        Json result = co_await std::move(sending);
        co_return result;
    };
    // Derived from the order's key, so it is the same at each retry yet differs from the one
    // CREATE_ORDER went out with: key k gives k:delivery.
    const QString key = idempotencyKey() + QStringLiteral(":delivery");
    QCoro::Task<std::optional<RstJson>> running = runRst(this, _t, std::move(action), key);
    const std::optional<RstJson> done = co_await std::move(running);
    co_return done.has_value();
}

// Sends in up to two steps: creating the order and, for a delivery, its details. _created records
// the first step. When only the second fails, the screen stays open, and the next press skips both
// the dialog and the creation and sends the kept details again.
QCoro::Task<void> OrderComposer::send() {
    QPointer<OrderComposer> self = this;
    // An empty draft, or a send already under way, makes this a call without effect.
    if (_draft.empty() || _busy) co_return;
    const bool delivery = _order.type() == RstOrderType::delivery;
    if (delivery && !_created) {
        // Without the right to manage deliveries, and nobody who could approve it, the details
        // could never follow: nothing is sent.
        const RstActor actor = _deps.actor ? _deps.actor() : RstActor{};
        if (!actor.can("manage_delivery") && !_deps.gateway->hasApprover()) {
            showRstMessage(this, _t.error(QStringLiteral("NOT_AUTHORIZED")), true);
            co_return;
        }
        QCoro::Task<std::optional<RstDeliveryDetails>> asking = askDelivery(this, LanStrings::of(_lang));
        std::optional<RstDeliveryDetails> details = co_await std::move(asking);
        if (!self || !details) co_return;
        // Kept on the screen and not only in this call, because a retry after the order was
        // created does not ask again. Until then each attempt opens the dialog anew.
        _delivery = std::move(details);
    }
    // Set after the dialog, so cancelling it leaves nothing to undo. The redraw disables the send
    // button while the requests run.
    _busy = true;
    _showDraft();
    if (!_created) {
        const std::optional<QString> session = _order.sessionUuid;
        // Built before the wait, so the request carries the lines as they were at the press,
        // whatever happens to the draft meanwhile. The details of a delivery go along here as well
        // as in the second step.
        const Json payload =
            rstCreateOrderPayload(orderUuid().toStdString(), session ? std::optional<std::string>(session->toStdString()) : std::nullopt,
                                  _order.orderType.toStdString(), !_payFirst, _draft.lines(), delivery ? _delivery : std::nullopt);
        ApprovingGateway *gateway = _deps.gateway;
        RstAction action = [gateway, payload](QString key) -> QCoro::Task<RstJson> {
            QCoro::Task<Json> sending = gateway->send(QStringLiteral("CREATE_ORDER"), payload, std::nullopt, key);
            Json result = co_await std::move(sending);
            co_return result;
        };
        const QString key = idempotencyKey();
        QCoro::Task<std::optional<RstJson>> running = runRst(this, _t, std::move(action), key);
        const std::optional<RstJson> result = co_await std::move(running);
        if (!self) co_return;
        if (result) {
            const Json &made = *result;
            // A reply that is no object gives end(), so the test below treats it like one without
            // the field.
            const auto found = made.is_object() ? made.find("order_uuid") : made.end();
            // The uuid in the reply wins. When it is missing or no string, the one this screen
            // proposed in the payload is taken.
            _created = found != made.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : orderUuid();
        }
    }
    // For an order without delivery, having been created is enough; for a delivery the outcome of
    // the second step replaces this value.
    bool complete = _created.has_value();
    if (_created && delivery && _delivery) {
        const QString created = *_created;
        const RstDeliveryDetails details = *_delivery;
        QCoro::Task<bool> detailing = _sendDetails(created, details);
        complete = co_await std::move(detailing);
        if (!self) co_return;
    }
    // Cleared after success and failure alike, and the redraw enables the button again for another
    // try.
    _busy = false;
    _showDraft();
    // An unfinished order keeps the screen open with its draft, so the user can press send again.
    if (!complete) co_return;
    // The uuid is put on the screen before it closes, so it can be read from there once the
    // closing begins.
    setProperty("rstOrderUuid", *_created);
    closeRstScreen(this);
}

}  // namespace kelu
